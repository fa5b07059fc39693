#include "toolkit/controls/XKeyboard.h"

#include <algorithm>
#include <utility>

#include "toolkit/controls/KeyboardLayout.h"

namespace vorlane {
namespace {

constexpr XColor kBlackKeyColor{60, 60, 60};
constexpr XColor kSoundingBlackKeyColor{60, 60, 160};
constexpr XColor kUnplayableBlackKeyColor{100, 100, 100};
constexpr XColor kSoundingWhiteKeyColor{120, 120, 200};
constexpr XColor kUnplayableWhiteKeyColor{150, 150, 150};
constexpr XColor kKeyBorderColor{100, 100, 100};
constexpr XColor kOctaveNameColor{0, 0, 102};
constexpr XColor kMarkColor{255, 0, 0};
constexpr int kMarkHeight = 11;

void DrawMark(XDrawLib& lib, XRect area) {
    area.top = area.bottom - kMarkHeight + 1;
    lib.FillSolidRect(area, kMarkColor);
}

}  // namespace

XKeyboard::XKeyboard(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor(kWhite);
    SetFramColor(kBlack);
}

void XKeyboard::Play(int note, int velocity) {
    if (note >= 0 && note <= kHighestKey) sounding_[note] = velocity != 0;
}

KeyboardLayout XKeyboard::GetLayout() const {
    if (!zoom_) return {GetLocalRect(), 0, kHighestKey};
    return KeyboardLayout::OfOctaves(GetLocalRect(), OnGetLoKey(), OnGetHiKey());
}

bool XKeyboard::IsPlayable(int note) const {
    return note >= std::max(0, OnGetLoKey()) && note <= std::min(OnGetHiKey(), kHighestKey);
}

XKeyboard::KeyValue XKeyboard::GetKeyValue(int x, int y) const {
    const KeyboardLayout layout = GetLayout();
    const int note = layout.GetNoteAt(x, y);
    return {IsPlayable(note) ? note : kNoNote, layout.GetVelocityAt(note, y)};
}

void XKeyboard::OnDraw(XDrawLib& lib) {
    const KeyboardLayout layout = GetLayout();
    lib.SetTextFont(XFont::kSmall);
    lib.SetTextJustify(XJustify::kCenter);
    for (int note = layout.GetFirstNote(); note <= layout.GetLastNote(); ++note) {
        if (KeyboardLayout::IsBlack(note)) {
            DrawBlackKey(lib, layout, note);
        } else {
            DrawWhiteKey(lib, layout, note);
        }
    }
    // The names come last, since narrow keys make them reach over the next one.
    lib.SetTextColor(kOctaveNameColor);
    for (int note = layout.GetFirstNote(); note <= layout.GetLastNote(); note += kKeysPerOctave) {
        lib.DrawText(NoteName(note), layout.GetFront(note));
    }
}

void XKeyboard::DrawBlackKey(XDrawLib& lib, const KeyboardLayout& layout, int note) const {
    XColor color = IsSounding(note) ? kSoundingBlackKeyColor : kBlackKeyColor;
    if (mode_ == WorkingMode::kToggle && !IsPlayable(note)) color = kUnplayableBlackKeyColor;

    const XRect key = layout.GetBlackKey(note);
    lib.FillSolidRect(key, color);
    if (IsMarked(note)) DrawMark(lib, key.Expanded(-1));
}

void XKeyboard::DrawWhiteKey(XDrawLib& lib, const KeyboardLayout& layout, int note) const {
    const XRect front = layout.GetFront(note);
    if (IsSounding(note) || !IsPlayable(note)) {
        const XColor color = IsPlayable(note) ? kSoundingWhiteKeyColor : kUnplayableWhiteKeyColor;
        lib.FillSolidRect(layout.GetTail(note), color);
        lib.FillSolidRect(front, color);
    }
    if (IsMarked(note)) DrawMark(lib, front.Expanded(-2));
    lib.DrawLines({{front.right, 0}, {front.right, front.bottom}}, kKeyBorderColor);
}

bool XKeyboard::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    if (mode_ == WorkingMode::kInactive) return false;

    const KeyValue key = GetKeyValue(x, y);
    if (mode_ == WorkingMode::kPlay) {
        Hold(key);
    } else if (key.note != kNoNote) {
        const bool marked = !OnGetNote(key.note);
        OnSetNote(key.note, marked);
        Command(key.note, marked ? 1 : 0);
        Redraw();
    }
    return true;
}

void XKeyboard::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    Release();
}

void XKeyboard::Hold(KeyValue key) {
    if (key.note == heldNote_) return;
    Release();
    if (key.note == kNoNote) return;

    heldNote_ = key.note;
    sounding_[key.note] = true;
    Command(key.note, key.velocity);
    Redraw();
}

void XKeyboard::Release() {
    if (heldNote_ == kNoNote) return;
    const int note = std::exchange(heldNote_, kNoNote);
    sounding_[note] = false;
    Command(note, 0);
    Redraw();
}

}  // namespace vorlane
