#include "toolkit/controls/DialDot.h"

#include <cmath>

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {

void DialDot::Draw(XDrawLib& lib, double angle, XColor color) const {
    if (radius <= 1.0f) return;
    // A hair inside the circle, so that the dot does not jump out by a pixel where it crosses an axis.
    const double reach = radius - 0.0001;
    lib.DrawSpot(Truncate(x - reach * std::cos(angle)), Truncate(y - reach * std::sin(angle)), color);
}

}  // namespace vorlane
