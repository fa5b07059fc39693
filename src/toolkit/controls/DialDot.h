#pragma once

#include "toolkit/XDrawLib.h"

namespace vorlane {

/// The indicator of a rotary control: a dot on a circle.
struct DialDot {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;  ///< Up to 1, there is no dot.

    /// The angle is in radians, clockwise from the left.
    void Draw(XDrawLib& lib, double angle, XColor color) const;
};

}  // namespace vorlane
