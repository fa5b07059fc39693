#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/XControl.h"

namespace vorlane {

/// A one-line field for a text, a number or a note. GetLabel returns its text.
///
/// A click starts an edit. Enter commits it; Escape, another click or the loss of the focus cancels it, which brings
/// back what the field showed before. Ctrl+V replaces the text with the clipboard's.
class XEditBox : public XControl {
public:
    enum class Format {
        kFree = 0,     ///< Sends nothing, and keeps what was typed even when the edit is cancelled.
        kInteger = 2,  ///< Sends Command(value, 0). Empty is 0; anything but digits that fit an int cancels the edit.
        kName = 19,    ///< Sends Command(0, 0). Refuses colons, slashes and quotes.
        kNote = 39,    ///< Sends Command(key, 0), or Command(kNoNote, 0) for a text that names no key.
        kPath = 83,    ///< Sends Command(0, 0). Refuses colons and quotes.
    };

    static constexpr int kNoNote = -1;
    static constexpr std::size_t kMaxTextBytes = 399;

    XEditBox(XContainer& owner, XRect rect, int command);

    void SetFormat(Format format) { format_ = format; }
    void SetJustify(XJustify justify) { justify_ = justify; }
    /// Turns letters into capitals as they are typed.
    void ForceUpperCase() { upperCase_ = true; }
    /// From now on the loss of the focus commits an edit.
    void CommitOnLeave() { commitOnLeave_ = true; }

    /// Takes the focus and starts an edit, with the whole text selected.
    void StartEdit();

    /// Redraws.
    void SetLabel(std::string_view text) override;
    /// Shows the number, or in a note field the name of that key.
    void SetValue(int value);
    int GetValue() const { return value_; }

protected:
    void OnDraw(XDrawLib& lib) override;
    void OnRemoveFocus() override;
    bool OnKeyDown(int key, int modifiers) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseEnter() override { SetCursor(XCursor::kIBeam); }
    void OnMouseLeave() override { SetCursor(XCursor::kArrow); }

private:
    /// The mouse's way across the text. Only drawing can measure text, so that is where it becomes a selection.
    struct Sweep {
        int pressX = 0;
        int currentX = 0;
    };

    bool HoldsNumber() const { return format_ == Format::kInteger || format_ == Format::kNote; }
    void Commit();
    void Cancel();

    bool Allows(unsigned char character) const;
    bool Type(int key);
    void Paste();
    void ReplaceSelection(std::string_view text);
    void MoveCaret(std::size_t position);
    bool HasSelection() const { return selectionEnd_ > caret_; }

    void ScrollToCaret(const XDrawLib& lib);
    int GetTextLeft(const XDrawLib& lib) const;
    int GetOffset(const XDrawLib& lib, std::size_t position) const;
    std::size_t GetPositionAt(const XDrawLib& lib, int x) const;
    void DrawSelection(XDrawLib& lib) const;

    Format format_ = Format::kFree;
    XJustify justify_ = XJustify::kCenter;
    bool upperCase_ = false;
    bool commitOnLeave_ = false;
    int value_ = 0;

    bool editing_ = false;
    std::string undoText_;
    std::optional<Sweep> sweep_;
    /// Byte positions between characters. The selection runs from the one to the other.
    std::size_t caret_ = 0;
    std::size_t selectionEnd_ = 0;
    int shift_ = 0;  ///< How many pixels a text that is too long has moved to the left.
};

}  // namespace vorlane
