/*
 * Draws a push button and tracks whether it is held down. A press sets the pressed state, moves
 * clear or restore it as the mouse leaves or re-enters the button, and a release sends the command
 * only if the state is still set. Drawing reads the same state to pick the face, the picture and a
 * small shift of the content.
 */
#include "toolkit/controls/XButton.h"

#include <utility>

namespace vorlane {
namespace {

constexpr XColor kDisabledTextColor{200, 200, 200};

}  // namespace

XButton::XButton(XContainer& owner, XRect rect, int command, std::string_view label) : XControl(owner, rect, command) {
    SetLabel(label);
    SetBackColor({180, 180, 200});
    SetFramColor({60, 60, 60});
    SetControlClass("XButton");
}

bool XButton::SetPic(std::string_view normal, std::string_view pressed) {
    const bool loaded = normalPicture_.Load(normal);
    return pressed.empty() ? loaded : pressedPicture_.Load(pressed);
}

void XButton::SetPressed(bool pressed) {
    // The exchange yields the old state, so a drag that stays inside does not redraw on each move.
    if (std::exchange(pressed_, pressed) != pressed) Redraw();
}

bool XButton::OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) {
    SetPressed(true);
    return true;
}

void XButton::OnMouseMove(int x, int y, int /*modifiers*/) {
    SetPressed(GetLocalRect().InsideRect(x, y));
}

void XButton::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    // The mouse was off the button at the last move, which calls the click off.
    if (!pressed_) return;
    // Cleared first, so the button is already up when the command goes out.
    SetPressed(false);
    Command(0, 0);
}

void XButton::OnDraw(XDrawLib& lib) {
    DrawFace(lib);
    normalPicture_.Exist() ? DrawPicture(lib) : DrawLabel(lib);
}

void XButton::DrawFace(XDrawLib& lib) const {
    const XRect face = GetLocalRect();
    const XColor color = GetBackColor();
    lib.Fill3dRect(face, color);
    if (pressed_) return lib.DrawRect(face.Expanded(-1), color * 0.6f);

    const auto [left, top, right, bottom] = face;
    // Dark lines along the bottom and right edges, the outer one darker, make the face look
    // raised.
    lib.DrawLines({{left + 1, bottom}, {right, bottom}, {right, top}}, color * 0.5f);
    lib.DrawLines({{left + 2, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top + 1}}, color * 0.7f);
}

void XButton::DrawPicture(XDrawLib& lib) const {
    const platform::Size size = normalPicture_.GetPicSize();
    const int x = (GetLocalRect().Width() - size.width) / 2;
    const int y = (GetLocalRect().Height() - size.height) / 2;
    if (pressed_) {
        // Compared with the released state, the content moves one pixel right and one down, from y
        // - 1 to y.
        lib.DrawPic(pressedPicture_.Exist() ? pressedPicture_ : normalPicture_, x + 1, y);
    } else {
        lib.DrawPic(normalPicture_, x, y - 1);
    }
}

void XButton::DrawLabel(XDrawLib& lib) const {
    const XRect size = lib.DrawTextSize(GetLabel());
    const int shift = pressed_ ? 1 : 0;
    lib.SetTextColor(IsEnabled() ? GetTextColor() : kDisabledTextColor);
    lib.DrawText(GetLabel(), (GetLocalRect().Width() - size.Width()) / 2 + shift,
                 (GetLocalRect().Height() - size.Height()) / 2 + shift);
}

}  // namespace vorlane
