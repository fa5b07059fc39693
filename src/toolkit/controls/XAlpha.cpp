/*
 * Turns vertical mouse travel into relative step commands and shows the running position as a dot
 * on a circle. A press stores the row and the position, and later moves work from these two, so
 * pixels short of a full step are not lost between moves.
 */
#include "toolkit/controls/XAlpha.h"

#include <algorithm>
#include <numbers>

namespace vorlane {
namespace {

constexpr XColor kDotColor{0, 0, 100};

}  // namespace

XAlpha::XAlpha(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {}

void XAlpha::SetPic(std::string_view picture, float x, float y, float radius) {
    picture_.Load(picture);
    dot_ = {x, y, radius};
}

void XAlpha::SetStep(int stepsPerTurn, int pixelsPerStep) {
    stepsPerTurn_ = std::max(1, stepsPerTurn);
    pixelsPerStep_ = std::max(1, pixelsPerStep);
}

void XAlpha::OnDraw(XDrawLib& lib) {
    lib.DrawPic(picture_, 0, 0);
    dot_.Draw(lib, 2.0 * std::numbers::pi * position_ / stepsPerTurn_, kDotColor);
}

bool XAlpha::OnMouseDown(int /*x*/, int y, int /*button*/, int /*modifiers*/) {
    pressY_ = y;
    positionAtPress_ = position_;
    Command(0, 0);
    return true;
}

void XAlpha::OnMouseMove(int /*x*/, int y, int /*modifiers*/) {
    // Rows grow downwards, so moving up counts as positive. At 2 pixels per step, dragging from
    // row 50 to 45 gives 5 / 2 = 2 steps.
    const int position = positionAtPress_ + (pressY_ - y) / pixelsPerStep_;
    if (position == position_) return;
    Command(position - position_, 0);
    position_ = position;
    Redraw();
}

}  // namespace vorlane
