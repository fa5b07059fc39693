/*
 * Draws one of two outlined shapes in the middle of the control, depending on a flag, and redraws
 * only when the flag changes.
 */
#include "toolkit/controls/XCheckMark.h"

#include <utility>

namespace vorlane {
namespace {

constexpr XColor kCheckColor{50, 255, 50};
constexpr XColor kCrossColor{255, 50, 50};

// Both shapes are laid out around (0, 0) and end on their first point, which closes the outline.
XRegn MakeCheck() {
    return {{0, 0}, {8, -8}, {11, -5}, {0, 6}, {-6, 0}, {-3, -3}, {0, 0}};
}

XRegn MakeCross() {
    return {{2, -3}, {7, -8}, {10, -5}, {5, 0},   {10, 5},  {7, 8}, {2, 3},
            {-3, 8}, {-6, 5}, {-1, 0},  {-6, -5}, {-3, -8}, {2, -3}};
}

}  // namespace

XCheckMark::XCheckMark(XContainer& owner, XRect rect) : XControl(owner, rect) {
    SetTransparent();
}

void XCheckMark::SetValue(bool checked) {
    if (std::exchange(checked_, checked) != checked) Redraw();
}

void XCheckMark::OnDraw(XDrawLib& lib) {
    // Built anew for each drawing, because the offset is applied to the shape itself.
    XRegn shape = checked_ ? MakeCheck() : MakeCross();
    shape.Offset(GetLocalRect().Width() / 2, GetLocalRect().Height() / 2);
    lib.FillRegn(shape, checked_ ? kCheckColor : kCrossColor);
    lib.DrawRegn(shape, kBlack);
}

}  // namespace vorlane
