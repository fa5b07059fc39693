#include "toolkit/controls/XTitle.h"

#include "toolkit/XWindow.h"

namespace vorlane {
namespace {

constexpr XColor kBottomLineColor{100, 100, 100};

}  // namespace

XTitle::XTitle(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor({200, 200, 200});
}

void XTitle::SetLabel(std::string_view text) {
    XControl::SetLabel(text);
    Redraw();
}

void XTitle::OnDraw(XDrawLib& lib) {
    const XRect local = GetLocalRect();
    lib.SetTextColor(GetTextColor());
    lib.DrawText(GetLabel(), local);
    lib.DrawLines({{local.left, local.bottom}, {local.right, local.bottom}}, kBottomLineColor);
}

bool XTitle::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    grabbedAt_ = {x, y};
    return true;
}

void XTitle::OnMouseMove(int x, int y, int /*modifiers*/) {
    // The window follows the pointer, which thus stays over the point that it grabbed.
    if (XPoint{x, y} == grabbedAt_) return;
    const XPoint position = GetWindow().GetPosition();
    GetWindow().SetPosition(position.x + x - grabbedAt_.x, position.y + y - grabbedAt_.y);
}

}  // namespace vorlane
