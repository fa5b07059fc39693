#pragma once

#include <deque>
#include <string>
#include <vector>

#include "project/CMapping.h"

namespace vorlane {

class VlpSamp;

/// A sample and the keys and velocities that play it. Both ends of a range are included.
struct AkZone {
    int keyLow = 0;
    int keyHigh = 0;
    int velocityLow = 0;
    int velocityHigh = 0;
    std::string path;
    int rootKey = 0;
    const VlpSamp* sample = nullptr;
};

/// Finds the zone of a note. It changes, and so do its samples, only while its player is stopped.
class AkZoneMap {
public:
    /// Where zones overlap, the later one plays.
    void AddZone(AkZone zone);
    /// Null where there is none.
    const AkZone* GetZone(int key, int velocity) const;
    void Clear();

private:
    std::deque<AkZone> zones_;
    std::vector<const AkZone*> cells_ = std::vector<const AkZone*>(CMapping::kKeys * CMapping::kVelocities);
};

}  // namespace vorlane
