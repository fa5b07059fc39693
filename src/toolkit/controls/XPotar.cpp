/*
 * Turns vertical mouse movement into a limited value and shows it as the angle of a dot.
 * OnMouseDown records the starting height, OnMouseMove adds the change since the previous event,
 * and SetValue stores, redraws and sends a value that differs. The range serves both Limit and the
 * drawing, while held_ only picks the picture.
 */
#include "toolkit/controls/XPotar.h"

#include <algorithm>
#include <numbers>

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr double kStartAngle = -0.375 * std::numbers::pi;
constexpr double kSweepAngle = 1.75 * std::numbers::pi;
constexpr float kPixelsPerStep = 2.0f;
constexpr float kCommandScale = 1000.0f;
constexpr XColor kDotColor{0, 0, 30};

}  // namespace

XPotar::XPotar(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {}

void XPotar::SetRange(float minimum, float maximum, float step, float fineStep) {
    minimum_ = minimum;
    maximum_ = maximum;
    step_ = step;
    fineStep_ = fineStep == 0.0f ? step : fineStep;
}

void XPotar::SetPic(std::string_view picture, std::string_view pressed) {
    picture_.Load(picture);
    if (!pressed.empty()) pressedPicture_.Load(pressed);
}

float XPotar::Limit(float value) const {
    // In this order, what is not a number becomes the minimum.
    return std::max(minimum_, std::min(value, maximum_));
}

void XPotar::SetValue(float value) {
    if (value == value_) return;
    value_ = Limit(value);
    Redraw();
    Command(Truncate(*value_ * kCommandScale), 0);
}

void XPotar::OnDraw(XDrawLib& lib) {
    if (!IsTransparent()) lib.DrawPic(held_ && pressedPicture_.Exist() ? pressedPicture_ : picture_, 0, 0);
    // A fraction of 0.5 turns the dot to -0.375 pi + 0.875 pi = 0.5 pi.
    dot_.Draw(lib, kStartAngle + kSweepAngle * FractionOfRange(GetValue(), minimum_, maximum_), kDotColor);
}

bool XPotar::OnMouseDown(int /*x*/, int y, int /*button*/, int /*modifiers*/) {
    lastY_ = y;
    held_ = true;
    Redraw();
    return true;
}

void XPotar::OnMouseMove(int /*x*/, int y, int modifiers) {
    const float step = (modifiers & kModifierShift) != 0 ? fineStep_ : step_;
    // Ten pixels upwards with a step of 0.05 add 0.05 * 10 / 2 = 0.25.
    const float change = step * static_cast<float>(lastY_ - y) / kPixelsPerStep;
    lastY_ = y;
    // SetValue compares before it limits, so without Limit here a drag past the end of the range
    // would send the same command again and again.
    SetValue(Limit(GetValue() + change));
}

void XPotar::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    held_ = false;
    Redraw();
}

}  // namespace vorlane
