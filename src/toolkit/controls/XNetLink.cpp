#include "toolkit/controls/XNetLink.h"

namespace vorlane {
namespace {

constexpr XColor kLinkColor{0, 0, 180};
constexpr XColor kPressedColor{255, 0, 0};
constexpr int kTextLeft = 2;

}  // namespace

XNetLink::XNetLink(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetTextColor(kLinkColor);
}

void XNetLink::OnDraw(XDrawLib& lib) {
    if (GetLabel().empty()) return;
    const XColor color = pressed_ ? kPressedColor : kLinkColor;
    lib.SetTextColor(color);
    lib.DrawText(GetLabel(), kTextLeft, 1);
    if (hovered_) {
        const int y = GetLocalRect().bottom - 1;
        lib.DrawLines({{kTextLeft, y}, {kTextLeft + lib.DrawTextSize(GetLabel()).right, y}}, color);
    }
}

bool XNetLink::OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) {
    pressed_ = true;
    Redraw();
    return true;
}

void XNetLink::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    pressed_ = false;
    Redraw();
    Command(0, 0);
}

void XNetLink::OnMouseEnter() {
    hovered_ = true;
    Redraw();
}

void XNetLink::OnMouseLeave() {
    hovered_ = false;
    Redraw();
}

}  // namespace vorlane
