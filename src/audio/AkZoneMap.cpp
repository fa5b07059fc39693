#include "audio/AkZoneMap.h"

#include <algorithm>
#include <utility>

namespace vorlane {
namespace {

constexpr int kLastKey = CMapping::kKeys - 1;
constexpr int kLastVelocity = CMapping::kVelocities - 1;

int Cell(int key, int velocity) {
    return key * CMapping::kVelocities + velocity;
}

}  // namespace

void AkZoneMap::AddZone(AkZone zone) {
    const AkZone& added = zones_.emplace_back(std::move(zone));
    for (int key = std::max(added.keyLow, 0); key <= std::min(added.keyHigh, kLastKey); ++key) {
        const int last = std::min(added.velocityHigh, kLastVelocity);
        for (int velocity = std::max(added.velocityLow, 0); velocity <= last; ++velocity) {
            cells_[Cell(key, velocity)] = &added;
        }
    }
}

const AkZone* AkZoneMap::GetZone(int key, int velocity) const {
    if (key < 0 || key > kLastKey || velocity < 0 || velocity > kLastVelocity) return nullptr;
    return cells_[Cell(key, velocity)];
}

void AkZoneMap::Clear() {
    std::ranges::fill(cells_, nullptr);
    zones_.clear();
}

}  // namespace vorlane
