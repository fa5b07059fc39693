/*
 * Draws two curves from one interleaved series, with a centre line beneath them and a cursor on
 * top. Only a view of the values is kept, and each draw reads them again. Without a single full
 * pair nothing is drawn, not even the cursor.
 */
#include "toolkit/controls/XCurve.h"

#include <algorithm>

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr XColor kCenterColor{160, 160, 160};
constexpr XColor kFirstColor{0, 0, 255};
constexpr XColor kSecondColor{255, 0, 0};
constexpr XColor kCursorColor{255, 255, 0};
/// Far outside the plot, but safe to draw a line to.
constexpr int kFarthestRow = 1 << 14;

}  // namespace

XCurve::XCurve(XContainer& owner, XRect rect) : XControl(owner, rect) {}

void XCurve::SetValue(std::span<const float> pairs, int cursorX) {
    pairs_ = pairs;
    cursorX_ = cursorX;
    Redraw();
}

void XCurve::OnDraw(XDrawLib& lib) {
    // An odd value at the end has no partner and is left out.
    const int count = static_cast<int>(pairs_.size() / 2);
    if (count == 0) return;
    const XRect rect = GetLocalRect();
    const int middle = rect.bottom / 2;
    lib.DrawLines({{0, middle}, {rect.right, middle}}, kCenterColor);

    for (const int curve : {0, 1}) {
        lib.SetPenColor(curve == 0 ? kFirstColor : kSecondColor);
        lib.MoveTo(0, middle);
        for (int x = 0; x < std::min(rect.right, count); ++x) {
            // Even indexes belong to the first curve, odd ones to the second. With a bottom of
            // 100, a value of 0.25 drops 200 * 0.25 = 50 pixels from the middle, onto the bottom
            // edge.
            const int drop = Truncate(static_cast<float>(2 * rect.bottom) * pairs_[2 * x + curve]);
            lib.LineTo(x, middle + std::clamp(drop, -kFarthestRow, kFarthestRow));
        }
    }
    if (cursorX_ < rect.right) lib.DrawLines({{cursorX_, 0}, {cursorX_, rect.bottom}}, kCursorColor);
}

}  // namespace vorlane
