#include "toolkit/controls/ControlSupport.h"

#include <cmath>
#include <limits>

namespace vorlane {

int Truncate(double value) {
    using Limits = std::numeric_limits<int>;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

float FractionOfRange(double value, double minimum, double maximum) {
    if (!(maximum > minimum && value > minimum)) return 0.0f;
    return value < maximum ? static_cast<float>((value - minimum) / (maximum - minimum)) : 1.0f;
}

bool HasSolidFrame(const XControl& control) {
    return control.GetFramColor().Alpha() > 0.5f;
}

void DrawSunkenEdge(XDrawLib& lib, const XControl& control, XRect rect) {
    constexpr float kLightBackground = 0.7f;
    if (!HasSolidFrame(control)) return;
    const XColor back = control.GetBackColor();
    lib.DrawShadow(rect, back.Light() > kLightBackground ? kShadowGrey : back * 1.4f);
}

}  // namespace vorlane
