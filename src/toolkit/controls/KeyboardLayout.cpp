#include "toolkit/controls/KeyboardLayout.h"

#include <algorithm>
#include <array>

#include "toolkit/controls/ControlSupport.h"
#include "util/NoteName.h"
#include "util/Units.h"

namespace vorlane {
namespace {

enum Semitone { kC = 0, kD = 2, kE = 4, kF = 5, kG = 7, kA = 9, kB = 11 };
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
    const int left = GetBorder(GetSlot(note)) + (HasBlackKeyOnTheLeft(note) ? GetOverlap() : 0);
    const int right = GetBorder(GetSlot(note) + 1) - (HasBlackKeyOnTheRight(note) ? GetOverlap() : 0);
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
    // The black key on the left is drawn first; its last column stays its own.
    if (HasBlackKeyOnTheLeft(note)) ++tail.left;
    return tail;
}

/// The key drawn at this pixel: the white key whose columns hold x, unless a black key covers them there.
int KeyboardLayout::GetNoteAt(int x, int y) const {
    const int slot = GetSlotAt(x);
    const int white = GetWhiteNote(slot);
    if (y > middle_) return white;
    if (HasBlackKeyOnTheRight(white) && x >= GetBorder(slot + 1) - GetOverlap()) return white + 1;
    if (HasBlackKeyOnTheLeft(white) && x <= GetBorder(slot) + GetOverlap()) return white - 1;
    return white;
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

/// The white key whose columns hold x. The last one also takes the columns that rounding leaves beyond it.
int KeyboardLayout::GetSlotAt(int x) const {
    const int last = (lastNote_ - firstNote_ + 1) / kKeysPerOctave * kWhiteKeysPerOctave - 1;
    int slot = std::clamp(Truncate(static_cast<float>(x) / keyWidth_), 0, last);
    while (slot > 0 && x < GetBorder(slot)) --slot;
    while (slot < last && x >= GetBorder(slot + 1)) ++slot;
    return slot;
}

int KeyboardLayout::GetWhiteNote(int slot) const {
    constexpr std::array<int, kWhiteKeysPerOctave> kWhiteSemitones{kC, kD, kE, kF, kG, kA, kB};
    return firstNote_ + slot / kWhiteKeysPerOctave * kKeysPerOctave + kWhiteSemitones[slot % kWhiteKeysPerOctave];
}

bool KeyboardLayout::HasBlackKeyOnTheLeft(int whiteNote) {
    const int semitone = whiteNote % kKeysPerOctave;
    return semitone != kC && semitone != kF;
}

bool KeyboardLayout::HasBlackKeyOnTheRight(int whiteNote) {
    const int semitone = whiteNote % kKeysPerOctave;
    return semitone != kE && semitone != kB;
}

}  // namespace vorlane
