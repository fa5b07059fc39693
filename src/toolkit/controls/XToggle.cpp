#include "toolkit/controls/XToggle.h"

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {

XToggle::XToggle(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetFramColor(kBlack);
}

void XToggle::AddItem(std::string_view text, XColor color) {
    states_.push_back({.text = std::string(text), .color = color});
}

void XToggle::AddItem(std::string_view picture) {
    states_.emplace_back().picture.Load(picture);
    showsPictures_ = true;
}

void XToggle::CreateSwitch(std::string_view off, std::string_view on, XColor color) {
    AddItem(off, color * 0.7f);
    AddItem(on, color);
}

void XToggle::Clear() {
    states_.clear();
    showsPictures_ = false;
    value_ = 0;
}

void XToggle::SetValue(int state) {
    if (state == value_) return;
    value_ = NearestIndex(state, states_.size());
    Redraw();
}

void XToggle::OnDraw(XDrawLib& lib) {
    if (states_.empty()) return;
    const State& state = states_[value_];
    if (showsPictures_) {
        lib.DrawPic(state.picture, 0, 0);
        return;
    }
    lib.Fill3dRect(GetLocalRect(), state.color);
    lib.SetTextColor(GetTextColor());
    lib.SetTextJustify(XJustify::kCenter);
    lib.DrawText(state.text, GetLocalRect());
}

bool XToggle::OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) {
    if (states_.empty()) return false;
    SetValue((value_ + 1) % static_cast<int>(states_.size()));
    Command(value_, 0);
    return true;
}

}  // namespace vorlane
