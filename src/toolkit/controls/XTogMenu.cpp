#include "toolkit/controls/XTogMenu.h"

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr XColor kArrowColor{0, 0, 100};
constexpr int kArrowHeight = 4;

}  // namespace

XTogMenu::XTogMenu(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {}

void XTogMenu::AddItem(std::string_view picture, std::string_view text) {
    pictures_.emplace_back().Load(picture);
    menu_.AddItem(text);
}

void XTogMenu::SetValue(int state) {
    if (state == value_) return;
    value_ = NearestIndex(state, pictures_.size());
    Redraw();
}

void XTogMenu::OnDraw(XDrawLib& lib) {
    if (!pictures_.empty()) lib.DrawPic(pictures_[value_], 0, 0);

    const XRect rect = GetLocalRect();
    for (int row = 0; row < kArrowHeight; ++row) {
        const int y = rect.bottom - 7 + row;
        lib.DrawLines({{rect.right - 10 + row, y}, {rect.right - 4 - row, y}}, kArrowColor);
    }
}

bool XTogMenu::OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) {
    if (pictures_.empty()) return false;
    const XRect screen = GetScreenRect();
    const int chosen = MenuSelect(menu_, screen.left, screen.bottom + 1);
    if (chosen >= 0) {
        SetValue(chosen);
        Command(value_, 0);
    }
    return true;
}

}  // namespace vorlane
