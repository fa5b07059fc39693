#include "toolkit/controls/XMultiBtn.h"

#include <utility>

namespace vorlane {
namespace {

constexpr XColor kInactiveTextColor{100, 100, 100};

}  // namespace

XMultiBtn::XMultiBtn(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetTextColor(kWhite);
}

void XMultiBtn::SetPicSize(int width, int height, int gap) {
    pictureWidth_ = width;
    pictureHeight_ = height;
    gap_ = gap;
}

void XMultiBtn::AddButton(std::string_view offPicture, std::string_view onPicture, std::string_view caption) {
    t_btn& button = buttons_.emplace_back();
    button.offPicture.Load(offPicture);
    button.onPicture.Load(onPicture);
    button.caption = caption;
    AutoResize();
}

void XMultiBtn::AddToggle(std::string_view offPicture, std::string_view onPicture, std::string_view caption) {
    AddButton(offPicture, onPicture, caption);
    buttons_.back().toggle = true;
}

void XMultiBtn::SetValue(int index, bool on) {
    if (!HasButton(index) || buttons_[index].on == on) return;
    buttons_[index].on = on;
    Redraw();
}

void XMultiBtn::SetActive(int index, bool active) {
    if (HasButton(index)) buttons_[index].active = active;
}

void XMultiBtn::AutoResize() {
    const XRect last = GetPictureRect(GetCount() - 1);
    XRect rect = GetWindowRect();
    rect.right = rect.left + last.right + gap_;
    rect.bottom = rect.top + last.bottom + gap_;
    Resize(rect, false);
}

XRect XMultiBtn::GetPictureRect(int index) const {
    const XRect first{gap_, gap_, gap_ + pictureWidth_ - 1, gap_ + pictureHeight_ - 1};
    return vertical_ ? first.Moved(0, index * (pictureHeight_ + gap_)) : first.Moved(index * (pictureWidth_ + gap_), 0);
}

/// The picture's area, reaching over the gap after it.
XRect XMultiBtn::GetHitRect(int index) const {
    const XRect picture = GetPictureRect(index);
    const int right = picture.right + (vertical_ ? 1 : gap_);
    const int bottom = picture.bottom + (vertical_ ? gap_ : 1);
    return {right - pictureWidth_, bottom - pictureHeight_, right, bottom};
}

std::optional<int> XMultiBtn::FindButton(int x, int y) const {
    for (int index = 0; index < GetCount(); ++index) {
        const XRect rect = GetHitRect(index);
        if (vertical_ ? y < rect.bottom : x < rect.right) return index;
    }
    return std::nullopt;
}

void XMultiBtn::OnDraw(XDrawLib& lib) {
    lib.SetTextJustify(XJustify::kCenter);
    for (int index = 0; index < GetCount(); ++index) {
        const t_btn& button = buttons_[index];
        const XRect rect = GetPictureRect(index);
        lib.DrawPic(button.on ? button.onPicture : button.offPicture, rect.left, rect.top);
        lib.SetTextColor(button.active ? GetTextColor() : kInactiveTextColor);
        lib.DrawText(button.caption, rect);
    }
    lib.DrawRect(GetLocalRect(), GetBackColor());
}

bool XMultiBtn::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    const std::optional<int> hit = FindButton(x, y);
    if (!hit || !buttons_[*hit].active) return false;

    if (radio_) {
        ChooseRadio(*hit);
    } else if (buttons_[*hit].toggle) {
        SetValue(*hit, !IsOn(*hit));
        Command(*hit, IsOn(*hit) ? 1 : 0);
    } else {
        pressed_ = hit;
        SetValue(*hit, true);
    }
    return true;
}

void XMultiBtn::ChooseRadio(int index) {
    if (IsOn(index)) return;
    for (t_btn& button : buttons_) button.on = false;
    SetValue(index, true);
    Command(index, 0);
}

void XMultiBtn::OnMouseMove(int x, int y, int /*modifiers*/) {
    if (pressed_) SetValue(*pressed_, GetHitRect(*pressed_).InsideRect(x, y));
}

void XMultiBtn::OnMouseUp(int x, int y, int /*button*/) {
    const std::optional<int> index = std::exchange(pressed_, std::nullopt);
    if (!index) return;
    SetValue(*index, false);
    if (GetHitRect(*index).InsideRect(x, y)) Command(*index, 0);
}

}  // namespace vorlane
