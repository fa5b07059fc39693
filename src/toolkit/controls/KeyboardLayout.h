#pragma once

#include "toolkit/XRect.h"

namespace vorlane {

/// Where the keys of a piano keyboard lie, also for views that must line up with one. The black keys take the upper
/// half of the height, and are half as wide as the white ones.
class KeyboardLayout {
public:
    /// The first note must be a C.
    KeyboardLayout(XRect rect, int firstNote, int lastNote);
    /// The whole octaves around these notes.
    static KeyboardLayout OfOctaves(XRect rect, int lowNote, int highNote);

    static bool IsBlack(int note);

    int GetFirstNote() const { return firstNote_; }
    int GetLastNote() const { return lastNote_; }

    /// A key's share of the upper half. Neighbours have the border between them in common.
    XRect GetUpperPart(int note) const;
    XRect GetBlackKey(int note) const;
    /// The broad part of a white key.
    XRect GetFront(int note) const;
    /// The part of a white key between the black ones.
    XRect GetTail(int note) const;

    int GetNoteAt(int x, int y) const;
    int GetVelocityAt(int note, int y) const;

private:
    int GetSlot(int note) const;
    int GetBorder(int slot) const;
    int GetOverlap() const;
    int GetSlotAt(int x) const;
    int GetWhiteNote(int slot) const;
    static bool HasBlackKeyOnTheLeft(int whiteNote);
    static bool HasBlackKeyOnTheRight(int whiteNote);

    int firstNote_;
    int lastNote_;
    int middle_;
    int bottom_;
    float keyWidth_;
};

}  // namespace vorlane
