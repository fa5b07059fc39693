#include "toolkit/controls/XKeyboard.h"

#include <algorithm>
#include <utility>

#include "toolkit/controls/ControlSupport.h"
#include "util/NoteName.h"

namespace vorlane {
namespace {

enum Semitone { kC = 0, kE = 4, kF = 5, kB = 11 };
constexpr int kWhiteKeysPerOctave = 7;

constexpr int kMaxVelocity = 127;
/// How much softer a key plays at its bottom edge than at its top.
constexpr float kVelocitySpan = 80.0f;

constexpr XColor kBlackKeyColor{60, 60, 60};
constexpr XColor kSoundingBlackKeyColor{60, 60, 160};
constexpr XColor kUnplayableBlackKeyColor{100, 100, 100};
constexpr XColor kSoundingWhiteKeyColor{120, 120, 200};
constexpr XColor kUnplayableWhiteKeyColor{150, 150, 150};
constexpr XColor kKeyBorderColor{100, 100, 100};
constexpr XColor kOctaveNameColor{0, 0, 102};
constexpr XColor kMarkColor{255, 0, 0};
constexpr int kMarkHeight = 11;

bool IsBlack(int note) {
    const int semitone = note % kKeysPerOctave;
    return semitone % 2 == (semitone <= kE ? 1 : 0);
}

void DrawMark(XDrawLib& lib, XRect area) {
    area.top = area.bottom - kMarkHeight + 1;
    lib.FillSolidRect(area, kMarkColor);
}

}  // namespace

/// Where the keys lie. The black ones take the upper half of the height, and are half as wide as the white ones.
class XKeyboard::Layout {
public:
    Layout(XRect rect, int firstNote, int lastNote)
        : firstNote_(firstNote),
          lastNote_(lastNote),
          middle_(rect.Height() / 2),
          bottom_(rect.bottom),
          keyWidth_(static_cast<float>(std::max(1, rect.Width())) /
                    static_cast<float>((lastNote - firstNote + 1) / kKeysPerOctave * kWhiteKeysPerOctave)) {}

    int GetFirstNote() const { return firstNote_; }
    int GetLastNote() const { return lastNote_; }

    XRect GetBlackKey(int note) const {
        const int border = GetBorder(GetSlot(note) + 1);
        return {border - GetOverlap(), 0, border + GetOverlap(), middle_};
    }

    /// The broad part of a white key.
    XRect GetFront(int note) const {
        const int slot = GetSlot(note);
        return {GetBorder(slot), middle_ + 1, GetBorder(slot + 1) - 1, bottom_};
    }

    /// The part of a white key between the black ones.
    XRect GetTail(int note) const {
        const int semitone = note % kKeysPerOctave;
        const XRect front = GetFront(note);
        const int left = semitone == kC || semitone == kF ? front.left : front.left + GetOverlap();
        const int right = semitone == kE || semitone == kB ? front.right : front.right + 1 - GetOverlap();
        return {left, 0, right, middle_};
    }

    int GetNoteAt(int x, int y) const {
        const float octaveWidth = kWhiteKeysPerOctave * keyWidth_;
        const int octave = Truncate(static_cast<float>(x) / octaveWidth);
        const auto offset = static_cast<float>(x - Truncate(octaveWidth * static_cast<float>(octave)));
        return firstNote_ + octave * kKeysPerOctave + (y > middle_ ? GetFrontAt(offset) : GetUpperKeyAt(offset));
    }

    int GetVelocityAt(int note, int y) const {
        const float length = static_cast<float>(std::max(1, bottom_)) / (IsBlack(note) ? 2.0f : 1.0f);
        const int softening = Truncate(static_cast<float>(y) / length * kVelocitySpan);
        return kMaxVelocity - std::clamp(softening, 0, kMaxVelocity - 1);
    }

private:
    /// Counts white keys from the left edge. A black key has the slot of the white one before it.
    int GetSlot(int note) const {
        const int semitone = note % kKeysPerOctave;
        const int octave = (note - firstNote_) / kKeysPerOctave;
        return octave * kWhiteKeysPerOctave + (semitone <= kE ? semitone : semitone + 1) / 2;
    }
    int GetBorder(int slot) const { return Truncate(static_cast<float>(slot) * keyWidth_); }
    /// How far a black key reaches over each of its neighbours.
    int GetOverlap() const { return Truncate(keyWidth_ / 4.0f); }

    // These two turn a distance from the left edge of an octave into a semitone.

    int GetFrontAt(float offset) const {
        const int semitone = 2 * Truncate(offset / keyWidth_);
        return semitone > kF ? semitone - 1 : semitone;
    }

    int GetUpperKeyAt(float offset) const {
        // Bands half a key wide, centred in turn on the borders and on the white keys. Where a border has no black key,
        // its band is shared between the white keys on either side.
        const int band = std::max(0, Truncate((offset + keyWidth_ / 4.0f) / (keyWidth_ / 2.0f)) - 1);
        if (band == kF) return offset < 3.0f * keyWidth_ ? kE : kF;
        return band < kF ? band : std::min<int>(band - 1, kB);
    }

    int firstNote_;
    int lastNote_;
    int middle_;
    int bottom_;
    float keyWidth_;
};

XKeyboard::XKeyboard(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor(kWhite);
    SetFramColor(kBlack);
}

void XKeyboard::Play(int note, int velocity) {
    if (note >= 0 && note < kNoteCount) sounding_[note] = velocity != 0;
}

XKeyboard::Layout XKeyboard::GetLayout() const {
    if (!zoom_) return {GetLocalRect(), 0, kNoteCount - 1};
    const int low = std::clamp(OnGetLoKey(), 0, kNoteCount - 1);
    const int high = std::clamp(OnGetHiKey(), low, kNoteCount - 1);
    return {GetLocalRect(), low - low % kKeysPerOctave, high - high % kKeysPerOctave + kB};
}

bool XKeyboard::IsPlayable(int note) const {
    return note >= std::max(0, OnGetLoKey()) && note <= std::min(OnGetHiKey(), kNoteCount - 1);
}

XKeyboard::KeyValue XKeyboard::GetKeyValue(int x, int y) const {
    const Layout layout = GetLayout();
    const int note = layout.GetNoteAt(x, y);
    return {IsPlayable(note) ? note : kNoNote, layout.GetVelocityAt(note, y)};
}

void XKeyboard::OnDraw(XDrawLib& lib) {
    const Layout layout = GetLayout();
    lib.SetTextFont(XFont::kSmall);
    lib.SetTextJustify(XJustify::kCenter);
    for (int note = layout.GetFirstNote(); note <= layout.GetLastNote(); ++note) {
        if (IsBlack(note)) {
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

void XKeyboard::DrawBlackKey(XDrawLib& lib, const Layout& layout, int note) const {
    XColor color = IsSounding(note) ? kSoundingBlackKeyColor : kBlackKeyColor;
    if (mode_ == WorkingMode::kToggle && !IsPlayable(note)) color = kUnplayableBlackKeyColor;

    const XRect key = layout.GetBlackKey(note);
    lib.FillSolidRect(key, color);
    if (IsMarked(note)) DrawMark(lib, key.Expanded(-1));
}

void XKeyboard::DrawWhiteKey(XDrawLib& lib, const Layout& layout, int note) const {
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
