#pragma once

#include <algorithm>

#include "toolkit/XRect.h"

namespace vorlane {

/// Spreads the velocities over the height of a view, the same way in the key map and in the fader beside it.
class VelocityScale {
public:
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 127;
    /// Each velocity has a strip of this height, which overlaps those of its neighbours.
    static constexpr int kStripHeight = 9;

    explicit VelocityScale(XRect view)
        : height_(view.Height()), unit_(static_cast<float>(std::max(height_ - kHeadroom, 1)) / (kHighest - kLowest)) {}

    /// The first row of the velocity's strip.
    int GetTop(int velocity) const {
        return height_ - kStripHeight - static_cast<int>(static_cast<float>(velocity - kLowest) * unit_);
    }

    /// The velocity whose strip has its middle nearest to the row.
    int GetVelocityAt(int y) const {
        const auto rise = static_cast<float>(height_ - 1 - kStripHeight / 2 - y);
        return std::clamp(static_cast<int>(rise / unit_) + kLowest, kLowest, kHighest);
    }

private:
    static constexpr int kHeadroom = kStripHeight + 2;

    int height_;
    float unit_;
};

}  // namespace vorlane
