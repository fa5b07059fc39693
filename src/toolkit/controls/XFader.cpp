#include "toolkit/controls/XFader.h"

#include <algorithm>

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr int kThumbLength = 13;
constexpr XColor kThumbColor{160, 160, 220};
constexpr XColor kGripColor{140, 140, 220};
constexpr XColor kHeldGripColor{255, 140, 200};

}  // namespace

XFader::XFader(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetControlClass("XFader");
}

void XFader::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    value_ = std::max(value_, minimum);
}

void XFader::SetValue(int value) {
    if (value == value_) return;
    value_ = value;
    Redraw();
}

void XFader::SetValue(float fraction) {
    value_ = Truncate(static_cast<float>(maximum_) * fraction);
    Redraw();
}

float XFader::GetValueNorm() const {
    return maximum_ == 0 ? 0.0f : static_cast<float>(value_) / static_cast<float>(maximum_);
}

XRect XFader::GetThumbRect() const {
    XRect thumb = GetLocalRect().Expanded(-1);
    const int travel = (IsVertical() ? thumb.Height() : thumb.Width()) - kThumbLength;
    const int offset = Truncate(FractionOfRange(value_, minimum_, maximum_) * static_cast<float>(travel));
    if (IsVertical()) {
        thumb.bottom -= offset;
        thumb.top = thumb.bottom - kThumbLength + 1;
    } else {
        thumb.left += offset;
        thumb.SetWidth(kThumbLength);
    }
    return thumb;
}

void XFader::OnDraw(XDrawLib& lib) {
    if (!IsTransparent()) DrawGroove(lib);
    DrawThumb(lib);
}

void XFader::DrawGroove(XDrawLib& lib) const {
    const XRect rect = GetLocalRect();
    int y = rect.Height() / 2 - 2;
    for (const XColor color : {GetBackColor() * 0.6f, kBlack, kBlack, GetBackColor() * 1.3f}) {
        lib.DrawLines({{rect.left + 1, y}, {rect.right - 1, y}}, color);
        ++y;
    }
}

void XFader::DrawThumb(XDrawLib& lib) const {
    const XRect thumb = GetThumbRect();
    if (thumbPicture_.Exist()) {
        lib.DrawPic(thumbPicture_, thumb.left, thumb.top);
        return;
    }
    lib.FillSolidRect(thumb, kThumbColor, 2);
    const XColor color = dragging_ ? kHeldGripColor : kGripColor;
    for (const int grip : {3, 6, 9}) {
        if (IsVertical()) {
            lib.DrawLines({{thumb.left + 2, thumb.top + grip}, {thumb.right - 2, thumb.top + grip}}, color);
        } else {
            lib.DrawLines({{thumb.left + grip, thumb.top + 2}, {thumb.left + grip, thumb.bottom - 2}}, color);
        }
    }
}

bool XFader::OnMouseDown(int x, int y, int /*button*/, int modifiers) {
    dragging_ = true;
    OnMouseMove(x, y, modifiers);
    return true;
}

void XFader::OnMouseMove(int x, int y, int /*modifiers*/) {
    const XRect track = GetLocalRect();
    const int distance = IsVertical() ? track.bottom - y : x;
    const int length = std::max(1, IsVertical() ? track.Height() : track.Width());
    const float position = static_cast<float>(distance) / static_cast<float>(length);
    const double steps = Truncate(position * (static_cast<float>(maximum_) + 1.0f));
    const int value = std::clamp(Truncate(minimum_ + steps), minimum_, maximum_);
    if (value == value_) return;

    value_ = value;
    Command(value, 0);
    Redraw();
}

void XFader::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    dragging_ = false;
    Redraw();
}

}  // namespace vorlane
