/*
 * Looks up a note's zone through a table with one cell per key and velocity, which AddZone fills
 * and GetZone reads in one step.
 */
#include "audio/AkZoneMap.h"

#include <algorithm>
#include <utility>

#include "util/NoteName.h"
#include "util/Units.h"

namespace vorlane {
namespace {

int Cell(int key, int velocity) {
    return key * CMapping::kVelocities + velocity;
}

}  // namespace

void AkZoneMap::AddZone(AkZone zone) {
    // The cells point into zones_, a deque, because appending to it leaves earlier elements where
    // they are.
    const AkZone& added = zones_.emplace_back(std::move(zone));
    for (int key = std::max(added.keyLow, 0); key <= std::min(added.keyHigh, kHighestKey); ++key) {
        const int last = std::min(added.velocityHigh, kHighestVelocity);
        for (int velocity = std::max(added.velocityLow, 0); velocity <= last; ++velocity) {
            cells_[Cell(key, velocity)] = &added;
        }
    }
}

const AkZone* AkZoneMap::GetZone(int key, int velocity) const {
    if (key < 0 || key > kHighestKey || velocity < 0 || velocity > kHighestVelocity) return nullptr;
    return cells_[Cell(key, velocity)];
}

void AkZoneMap::Clear() {
    // The cells go first, so none is left pointing to a destroyed zone.
    std::ranges::fill(cells_, nullptr);
    zones_.clear();
}

}  // namespace vorlane
