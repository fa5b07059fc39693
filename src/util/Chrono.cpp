#include "util/Chrono.h"

#include <algorithm>
#include <utility>

namespace vorlane {
namespace {

Chrono::Viewer& TheViewer() {
    static Chrono::Viewer viewer;
    return viewer;
}

}  // namespace

void Chrono::SetViewer(Viewer viewer) {
    TheViewer() = std::move(viewer);
}

void Chrono::ChronoSet(int capacity) {
    capacity_ = std::max(capacity, 0);
    pairs_.clear();
    pairs_.reserve(capacity_);
    shown_ = false;
}

void Chrono::ChronoStart() {
    start_ = std::chrono::steady_clock::now();
}

void Chrono::ChronoStop(std::int32_t value) {
    if (ChronoSize() < capacity_) {
        const std::chrono::duration<float, std::micro> elapsed = std::chrono::steady_clock::now() - start_;
        pairs_.push_back({elapsed.count(), value});
    }
    if (ChronoSize() == capacity_ && !std::exchange(shown_, true) && TheViewer()) TheViewer()(*this);
}

float Chrono::GetMaxTime() const {
    float longest = 0;
    for (const Pair& pair : pairs_) longest = std::max(longest, pair.microseconds);
    return longest;
}

std::int32_t Chrono::GetMaxData() const {
    std::int32_t largest = 0;
    for (const Pair& pair : pairs_) largest = std::max(largest, pair.value);
    return largest;
}

}  // namespace vorlane
