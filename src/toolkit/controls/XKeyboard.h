#pragma once

#include <bitset>

#include "toolkit/XControl.h"
#include "util/NoteName.h"

namespace vorlane {

class KeyboardLayout;

/// A piano keyboard. A derived class says which keys can be played and which are marked; it is asked at every drawing
/// and click, so after a change a Redraw is enough.
class XKeyboard : public XControl {
public:
    enum class WorkingMode {
        kPlay = 0,    ///< A press sends Command(note, velocity), harder towards the top; the release Command(note, 0).
        kToggle = 1,  ///< A click flips the key's mark and sends Command(note, mark).
        kInactive = 2,  ///< The mouse does nothing.
    };

    static constexpr int kNoNote = -1;

    struct KeyValue {
        int note = kNoNote;
        int velocity = 0;
    };

    XKeyboard(XContainer& owner, XRect rect, int command);

    // None of these redraws or sends a command.

    void SetWorkingMode(WorkingMode mode) { mode_ = mode; }
    /// Zoomed, as it is at first, the keyboard shows only the octaves that have playable keys.
    void SetZoom(bool zoom) { zoom_ = zoom; }
    /// Shows a key as sounding, or with velocity 0 as silent.
    void Play(int note, int velocity);
    void AllNoteOff() { sounding_.reset(); }

    /// What a press at the point would play.
    KeyValue GetKeyValue(int x, int y) const;

protected:
    /// The lowest and the highest key that can be played or marked.
    virtual int OnGetLoKey() const = 0;
    virtual int OnGetHiKey() const = 0;
    /// A key's mark. Called for playable keys from 0 to 127 only.
    virtual bool OnGetNote(int note) const = 0;
    virtual void OnSetNote(int note, bool marked) = 0;

    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;

private:
    KeyboardLayout GetLayout() const;
    bool IsPlayable(int note) const;
    bool IsSounding(int note) const { return note <= kHighestKey && sounding_[note]; }
    bool IsMarked(int note) const { return IsPlayable(note) && OnGetNote(note); }
    void DrawBlackKey(XDrawLib& lib, const KeyboardLayout& layout, int note) const;
    void DrawWhiteKey(XDrawLib& lib, const KeyboardLayout& layout, int note) const;
    void Hold(KeyValue key);
    void Release();

    WorkingMode mode_ = WorkingMode::kPlay;
    bool zoom_ = true;
    int heldNote_ = kNoNote;
    std::bitset<kHighestKey + 1> sounding_;
};

}  // namespace vorlane
