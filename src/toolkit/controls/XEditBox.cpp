/*
 * Edits one line of text that may stand for a number, a note, a name or a path. Keys and pastes
 * change the text through ReplaceSelection, which works on the range from caret_ to selectionEnd_;
 * the two are equal when there is only a caret. An edit ends in Commit, which parses the text and
 * sends the command, or in Cancel, which mostly goes back to the earlier content. Mouse selection
 * is completed in OnDraw, where text can be measured.
 */
#include "toolkit/controls/XEditBox.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "toolkit/XWindow.h"
#include "toolkit/controls/ControlSupport.h"
#include "util/NoteName.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr std::size_t kMaxPasteBytes = 254;
constexpr int kAsciiDelete = 127;
constexpr int kTextMargin = 4;

constexpr XColor kEditingColor{255, 120, 120};
constexpr XColor kSelectionColor{180, 180, 250};

// Empty text counts as 0. A minus sign, a number too large for an int, or leftovers as in "12a"
// give no value.
std::optional<int> ParseInteger(std::string_view text) {
    if (text.empty()) return 0;
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.front() == '-') return std::nullopt;
    return value;
}

/// Reads a letter, perhaps a "#", perhaps a "-", and the digit of the octave.
std::optional<int> ParseNote(std::string_view text) {
    // A letter's index in this string is its semitone: C is at 0, E at 4, F at 5, B at 11.
    constexpr std::string_view kScale = "C D EF G A B";
    const auto take = [&text](char expected) {
        const bool found = text.starts_with(expected);
        if (found) text.remove_prefix(1);
        return found;
    };

    // A blank would be found in the scale string too, so it is ruled out first.
    if (text.empty() || text.front() == ' ') return std::nullopt;
    const std::size_t semitone = kScale.find(ToUpper(text.substr(0, 1)));
    if (semitone == kScale.npos) return std::nullopt;
    text.remove_prefix(1);

    const int sharp = take('#') ? 1 : 0;
    const int sign = take('-') ? -1 : 1;
    if (text.size() != 1 || text.front() < '0' || text.front() > '8') return std::nullopt;

    const int octave = sign * (text.front() - '0');
    // In the lowest octave, "D#" gives 0 + 2 + 1 = 3. "E#" is accepted and gives 5, the same as
    // "F".
    const int key = (octave - kLowestOctave) * kKeysPerOctave + static_cast<int>(semitone) + sharp;
    if (key < 0 || key > kHighestKey) return std::nullopt;
    return key;
}

// Steps by whole characters, not bytes. With bounds at 0, 1 and 3, position 3 goes back to 1,
// skipping both bytes of the second character.
std::size_t StepLeft(std::string_view text, std::size_t position) {
    const auto stops = FindCharacterBounds(text);
    return position == 0 ? 0 : *std::prev(std::ranges::lower_bound(stops, position));
}

// The end of the text is handled apart, because no bound lies beyond it.
std::size_t StepRight(std::string_view text, std::size_t position) {
    const auto stops = FindCharacterBounds(text);
    return position == text.size() ? position : *std::ranges::upper_bound(stops, position);
}

}  // namespace

XEditBox::XEditBox(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor(kFieldBackColor);
    SetTextColor(kFieldTextColor);
    SetControlClass("XEditBox");
}

// Besides replacing the text, this makes it the new undo text and puts the caret at its end, so
// edits in progress must not go through here.
void XEditBox::SetLabel(std::string_view text) {
    XControl::SetLabel(CutText(text, kMaxTextBytes));
    undoText_ = GetLabel();
    MoveCaret(GetLabel().size());
}

void XEditBox::SetValue(int value) {
    value_ = value;
    SetLabel(format_ == Format::kNote && value >= 0 ? NoteName(value) : std::to_string(value));
}

// Starting and ending an edit.

void XEditBox::StartEdit() {
    GetWindow().SetFocus(this);
    editing_ = true;
    undoText_ = GetLabel();
    caret_ = 0;
    // The whole text starts out selected, so the first character typed replaces it.
    selectionEnd_ = GetLabel().size();
    Redraw();
}

bool XEditBox::OnMouseDown(int x, int /*y*/, int /*button*/, int /*modifiers*/) {
    editing_ = true;
    undoText_ = GetLabel();
    // Only pixel columns are stored. Turning them into text positions needs the drawing library,
    // so OnDraw does that.
    sweep_ = {x, x};
    Redraw();
    return true;
}

void XEditBox::OnMouseMove(int x, int /*y*/, int /*modifiers*/) {
    if (!sweep_) return;
    sweep_->currentX = x;
    Redraw();
}

void XEditBox::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    // The selection stays as the last draw worked it out.
    sweep_.reset();
}

void XEditBox::OnRemoveFocus() {
    // After Enter or Escape no edit is open, so losing the focus later does not end it a second
    // time.
    if (editing_) commitOnLeave_ ? Commit() : Cancel();
}

// Bad input is treated by format: an invalid integer cancels the edit and brings back the old
// number, while an invalid note becomes kNoNote. Free text ends the edit without a command.
void XEditBox::Commit() {
    if (format_ == Format::kInteger) {
        const std::optional<int> number = ParseInteger(GetLabel());
        if (!number) return Cancel();
        value_ = *number;
    } else if (format_ == Format::kNote) {
        value_ = ParseNote(GetLabel()).value_or(kNoNote);
    }
    // Cleared before the command, so that a focus change caused by the receiver does not commit
    // again.
    editing_ = false;
    Redraw();
    if (format_ != Format::kFree) Command(HoldsNumber() ? value_ : 0, 0);
}

void XEditBox::Cancel() {
    editing_ = false;
    if (HoldsNumber()) {
        SetValue(value_);
    } else {
        // Free text is kept as typed; passing it through SetLabel makes it the new undo text.
        SetLabel(format_ == Format::kFree ? GetLabel() : undoText_);
    }
}

// Keys.

bool XEditBox::OnKeyDown(int key, int modifiers) {
    if (!editing_) return false;
    if ((modifiers & (kModifierControl | kModifierCommand)) != 0) {
        if (key == 'v' || key == 'V') Paste();
        // Other shortcuts are used up here too, so their letters are not typed into the text.
        return true;
    }
    const std::string& text = GetLabel();
    switch (key) {
        case kKeyEnter: Commit(); return true;
        case kKeyEscape: Cancel(); return true;
        // With a selection, the arrow keys only collapse it, to its start or its end, without a
        // further step.
        case kKeyLeft: MoveCaret(HasSelection() ? caret_ : StepLeft(text, caret_)); return true;
        case kKeyRight: MoveCaret(HasSelection() ? selectionEnd_ : StepRight(text, caret_)); return true;
        case kKeyBackspace:
            // Stretching the empty selection over the previous character turns deletion into a
            // replacement with nothing. At the start of the text it stays empty.
            if (!HasSelection()) caret_ = StepLeft(text, caret_);
            ReplaceSelection({});
            return true;
        case kKeyDelete:
            if (!HasSelection()) selectionEnd_ = StepRight(text, caret_);
            ReplaceSelection({});
            return true;
        default: return Type(key);
    }
}

// Bytes above 127 pass, which lets pasted text keep its multi-byte characters. Names refuse
// slashes, colons and quotes; paths refuse the same except the slash.
bool XEditBox::Allows(unsigned char character) const {
    if (character < ' ' || character == kAsciiDelete) return false;
    if (format_ != Format::kName && format_ != Format::kPath) return true;
    if (character == '/') return format_ == Format::kPath;
    return character != ':' && character != '"' && character != '\'';
}

bool XEditBox::Type(int key) {
    // The range is checked before the cast, which would otherwise turn a key code such as 321 into
    // 65, an "A".
    if (key < 0 || key > kAsciiDelete || !Allows(static_cast<unsigned char>(key))) return false;
    const std::string character(1, static_cast<char>(key));
    ReplaceSelection(upperCase_ ? ToUpper(character) : character);
    return true;
}

void XEditBox::Paste() {
    std::string text = GetClipboardText();
    std::erase_if(text, [this](char character) { return !Allows(static_cast<unsigned char>(character)); });
    if (text.empty()) return;
    // A paste replaces the whole text, whatever was selected, but one with no allowed characters
    // changes nothing.
    caret_ = 0;
    selectionEnd_ = GetLabel().size();
    ReplaceSelection(CutText(text, kMaxPasteBytes));
}

// An edit that would exceed kMaxTextBytes is dropped whole, leaving text and selection alone.
// Replacing positions 1 to 3 of "abcd" with "x" gives "axd" and puts the caret at 2.
void XEditBox::ReplaceSelection(std::string_view text) {
    std::string edited = GetLabel();
    edited.replace(caret_, selectionEnd_ - caret_, text);
    if (edited.size() > kMaxTextBytes) return;
    // Calls the base version, because this class's own would overwrite the undo text in the middle
    // of an edit.
    XControl::SetLabel(edited);
    MoveCaret(caret_ + text.size());
}

void XEditBox::MoveCaret(std::size_t position) {
    caret_ = position;
    selectionEnd_ = position;
    sweep_.reset();
    Redraw();
}

// Drawing.

/// Keeps the caret of a left-aligned text in view. A path that is not being edited shows its end.
void XEditBox::ScrollToCaret(const XDrawLib& lib) {
    const int room = std::max(GetLocalRect().Width() - 2 * kTextMargin, 0);
    const int overflow = std::max(GetOffset(lib, GetLabel().size()) - room, 0);
    if (!editing_) {
        shift_ = format_ == Format::kPath ? overflow : 0;
    } else if (!sweep_) {
        const int caret = GetOffset(lib, caret_);
        // The inner clamp moves the text just far enough to show the caret: with room for 100
        // pixels and the caret at 130, a shift of 0 becomes 30. The outer one avoids scrolling
        // past either end. During a sweep the shift stays put, so the text does not slide under
        // the mouse.
        shift_ = std::clamp(std::clamp(shift_, caret - room, caret), 0, overflow);
    }
}

int XEditBox::GetTextLeft(const XDrawLib& lib) const {
    const XRect rect = GetLocalRect();
    const int width = lib.DrawTextSize(GetLabel()).Width();
    switch (justify_) {
        case XJustify::kLeft: return kTextMargin - shift_;
        case XJustify::kRight: return rect.right - width - 2;
        default: return (rect.Width() - width) / 2;
    }
}

/// The distance from the start of the text to the last column before a position.
int XEditBox::GetOffset(const XDrawLib& lib, std::size_t position) const {
    return position == 0 ? 0 : lib.DrawTextSize(std::string_view(GetLabel()).substr(0, position)).Width() - 2;
}

std::size_t XEditBox::GetPositionAt(const XDrawLib& lib, int x) const {
    const int offset = x - GetTextLeft(lib);
    const auto stops = FindCharacterBounds(GetLabel());
    const auto isPassed = [&](std::size_t stop) { return GetOffset(lib, stop) < offset; };
    // Finds the last bound left of x. With bounds at pixels 0, 8 and 16, an offset of 10 gives the
    // second. The search skips the first bound, so a point left of the text still yields the
    // start.
    return *std::prev(std::partition_point(stops.begin() + 1, stops.end(), isPassed));
}

void XEditBox::OnDraw(XDrawLib& lib) {
    const XRect rect = GetLocalRect();
    lib.SetTextFont(XFont::kNormal);
    if (HasSolidFrame(*this)) lib.DrawShadow(rect, kShadowGrey);
    // Has to come before anything is placed, as the positions of a left-aligned text depend on the
    // shift.
    ScrollToCaret(lib);

    if (editing_) {
        if (sweep_) {
            // Ordering the columns keeps caret_ at or before selectionEnd_ when sweeping leftwards
            // too; ReplaceSelection subtracts the two as unsigned numbers.
            caret_ = GetPositionAt(lib, std::min(sweep_->pressX, sweep_->currentX));
            selectionEnd_ = GetPositionAt(lib, std::max(sweep_->pressX, sweep_->currentX));
        }
        lib.DrawRect(rect.Expanded(-1), kEditingColor);
        DrawSelection(lib);
    }
    lib.SetTextColor(GetTextColor());
    lib.DrawText(GetLabel(), GetTextLeft(lib), (rect.Height() - lib.DrawTextSize(GetLabel()).Height()) / 2);
}

void XEditBox::DrawSelection(XDrawLib& lib) const {
    const XRect rect = GetLocalRect();
    const int left = GetTextLeft(lib);
    const int start = left + GetOffset(lib, caret_);
    if (HasSelection()) {
        lib.FillSolidRect({start, rect.top, left + GetOffset(lib, selectionEnd_) + 1, rect.bottom}, kSelectionColor);
    } else {
        const int x = GetLabel().empty() ? left : start + 1;
        lib.DrawLines({{x, rect.top + 2}, {x, rect.bottom - 2}}, kBlack);
    }
}

}  // namespace vorlane
