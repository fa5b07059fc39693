#include "toolkit/controls/KeyboardLayout.h"

#include <algorithm>

#include "toolkit/controls/ControlSupport.h"
#include "util/NoteName.h"
#include "util/Units.h"

namespace vorlane {
namespace {

enum Semitone { kC = 0, kE = 4, kF = 5, kB = 11 };
constexpr int kWhiteKeysPerOctave = 7;

/// How much softer a key plays at its bottom edge than at its top.
constexpr float kVelocitySpan = 80.0f;

}  // namespace

KeyboardLayout::KeyboardLayout(XRect rect, int firstNote, int lastNote)
    : firstNote_(firstNote),
      lastNote_(lastNote),
      middle_(rect.Height() / 2),
      bottom_(rect.bottom),
      keyWidth_(static_cast<float>(std::max(1, rect.Width())) /
                static_cast<float>((lastNote - firstNote + 1) / kKeysPerOctave * kWhiteKeysPerOctave)) {}

KeyboardLayout KeyboardLayout::OfOctaves(XRect rect, int lowNote, int highNote) {
    const int low = std::clamp(lowNote, 0, kHighestKey);
    const int high = std::clamp(highNote, low, kHighestKey);
    return {rect, low - low % kKeysPerOctave, high - high % kKeysPerOctave + kB};
}

bool KeyboardLayout::IsBlack(int note) {
    const int semitone = note % kKeysPerOctave;
    return semitone % 2 == (semitone <= kE ? 1 : 0);
}

XRect KeyboardLayout::GetUpperPart(int note) const {
    if (IsBlack(note)) return GetBlackKey(note);
    const int semitone = note % kKeysPerOctave;
    const int left = GetBorder(GetSlot(note)) + (semitone == kC || semitone == kF ? 0 : GetOverlap());
    const int right = GetBorder(GetSlot(note) + 1) - (semitone == kE || semitone == kB ? 0 : GetOverlap());
    return {left, 0, right, middle_};
}

XRect KeyboardLayout::GetBlackKey(int note) const {
    const int border = GetBorder(GetSlot(note) + 1);
    return {border - GetOverlap(), 0, border + GetOverlap(), middle_};
}

XRect KeyboardLayout::GetFront(int note) const {
    const int slot = GetSlot(note);
    return {GetBorder(slot), middle_ + 1, GetBorder(slot + 1) - 1, bottom_};
}

XRect KeyboardLayout::GetTail(int note) const {
    XRect tail = GetUpperPart(note);
    tail.right = std::min(tail.right, GetFront(note).right);
    return tail;
}

int KeyboardLayout::GetNoteAt(int x, int y) const {
    const float octaveWidth = kWhiteKeysPerOctave * keyWidth_;
    const int octave = Truncate(static_cast<float>(x) / octaveWidth);
    const auto offset = static_cast<float>(x - Truncate(octaveWidth * static_cast<float>(octave)));
    return firstNote_ + octave * kKeysPerOctave + (y > middle_ ? GetFrontAt(offset) : GetUpperKeyAt(offset));
}

int KeyboardLayout::GetVelocityAt(int note, int y) const {
    const float length = static_cast<float>(std::max(1, bottom_)) / (IsBlack(note) ? 2.0f : 1.0f);
    const int softening = Truncate(static_cast<float>(y) / length * kVelocitySpan);
    return kHighestVelocity - std::clamp(softening, 0, kHighestVelocity - 1);
}

/// Counts white keys from the left edge. A black key has the slot of the white one before it.
int KeyboardLayout::GetSlot(int note) const {
    const int semitone = note % kKeysPerOctave;
    const int octave = (note - firstNote_) / kKeysPerOctave;
    return octave * kWhiteKeysPerOctave + (semitone <= kE ? semitone : semitone + 1) / 2;
}

int KeyboardLayout::GetBorder(int slot) const {
    return Truncate(static_cast<float>(slot) * keyWidth_);
}

/// How far a black key reaches over each of its neighbours.
int KeyboardLayout::GetOverlap() const {
    return Truncate(keyWidth_ / 4.0f);
}

// These two turn a distance from the left edge of an octave into a semitone.

int KeyboardLayout::GetFrontAt(float offset) const {
    // The octave's left edge was rounded down, so its last column can seem to lie beyond its last key.
    const int semitone = 2 * std::min(Truncate(offset / keyWidth_), kWhiteKeysPerOctave - 1);
    return semitone > kF ? semitone - 1 : semitone;
}

int KeyboardLayout::GetUpperKeyAt(float offset) const {
    // Bands half a key wide, centred in turn on the borders and on the white keys. Where a border has no black key,
    // its band is shared between the white keys on either side.
    const int band = std::max(0, Truncate((offset + keyWidth_ / 4.0f) / (keyWidth_ / 2.0f)) - 1);
    if (band == kF) return offset < 3.0f * keyWidth_ ? kE : kF;
    return band < kF ? band : std::min<int>(band - 1, kB);
}

}  // namespace vorlane
