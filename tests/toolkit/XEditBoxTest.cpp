/*
 * Types, pastes and selects in an edit box as a user would, and checks its label and the commands
 * and keys that reach the window. Formats decide which characters get in and how a finished text
 * is read. Retype and Enter replace the whole text, so cases in a loop do not affect one another.
 * An empty list from Enter means that nothing was committed.
 */
#include <climits>
#include <string>
#include <utility>

#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XEditBox.h"
#include "toolkit/controls/XTextBox.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;

class EditBox : public ToolkitTest {
protected:
    static constexpr int kId = 7;
    // Close to the right edge of the 200 pixel box, beyond the end of the short texts, so a click
    // here puts the caret last.
    static constexpr int kEnd = 195;

    EditBox() {
        box->SetJustify(XJustify::kLeft);
        window.Show();
    }

    /// Selects everything with the mouse and types over it.
    void Retype(std::string_view text) {
        DragMouse(*box, {0, 8}, {kEnd, 8});
        PressKey(window, kKeyDelete);
        Type(window, text);
    }
    SentList Enter(std::string_view text) {
        Retype(text);
        PressKey(window, kKeyEnter);
        return window.TakeCommands();
    }
    void Paste(std::string text) {
        desktop.clipboard = std::move(text);
        PressKey(window, 'v', kModifierControl);
    }

    XEditBox* box = window.Add<XEditBox>({10, 10, 209, 26}, kId);
};

TEST_F(EditBox, CommitsANumber) {
    box->SetFormat(XEditBox::Format::kInteger);
    for (const auto& [text, value] : {std::pair{"12", 12}, {"007", 7}, {"", 0}, {"2147483647", INT_MAX}}) {
        EXPECT_EQ(Enter(text), (SentList{{kId, value, 0}})) << text;
        EXPECT_EQ(box->GetValue(), value);
    }
}

TEST_F(EditBox, CommitsNothingElseAsANumberAndShowsItsValueAgain) {
    box->SetFormat(XEditBox::Format::kInteger);
    box->SetValue(250);
    // 2147483648 is INT_MAX + 1, and a sign, a blank or a trailing letter is refused too.
    for (const char* text : {"12a", "x", "-5", "1.5", " 1", "2147483648", "99999999999999999999"}) {
        EXPECT_EQ(Enter(text), SentList{}) << text;
        EXPECT_EQ(box->GetLabel(), "250");
    }
}

TEST_F(EditBox, CommitsANoteByItsName) {
    box->SetFormat(XEditBox::Format::kNote);
    // The key is (octave + 2) * 12 plus the step in the octave: C#3 gives 5 * 12 + 1 = 61, and b-1
    // gives 12 + 11 = 23. Case does not matter.
    for (const auto& [text, key] : {std::pair{"C#3", 61}, {"c-2", 0}, {"G8", 127}, {"E#3", 65}, {"b-1", 23}}) {
        EXPECT_EQ(Enter(text), (SentList{{kId, key, 0}})) << text;
    }
    // Unlike a bad number, a bad note is committed, as kNoNote, and its text stays. G#8 would be
    // key 128, one too high.
    for (const char* text : {"J3", "C9", "C#10", "G#8", "C-3", "C", "C#", " 3", ""}) {
        EXPECT_EQ(Enter(text), (SentList{{kId, XEditBox::kNoNote, 0}})) << text;
        EXPECT_EQ(box->GetLabel(), text);
    }
}

TEST_F(EditBox, CancelsOnEscapeAndOnAClickElsewhere) {
    XTextBox* other = window.Add<XTextBox>({10, 50, 209, 66});
    box->SetFormat(XEditBox::Format::kNote);
    box->SetValue(60);
    Retype("D4");
    PressKey(window, kKeyEscape);
    EXPECT_EQ(box->GetLabel(), "C3");

    box->SetFormat(XEditBox::Format::kName);
    Retype("Strings");
    Click(*other);
    EXPECT_EQ(box->GetLabel(), "C3");

    // A dialog reads a free text after its button has taken the focus.
    box->SetFormat(XEditBox::Format::kFree);
    Retype("Strings");
    Click(*other);
    EXPECT_EQ(box->GetLabel(), "Strings");
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

TEST_F(EditBox, LeavesTheKeysThatItRefusesToTheWindow) {
    box->SetFormat(XEditBox::Format::kName);
    box->ForceUpperCase();
    EXPECT_EQ(Enter("a:b/c\"'"), (SentList{{kId, 0, 0}}));
    Type(window, "d");  // the edit is over
    EXPECT_EQ(box->GetLabel(), "ABC");
    EXPECT_THAT(window.TakeKeys(), ElementsAre(':', '/', '"', '\'', 'd'));
}

TEST_F(EditBox, EditsAtTheCaretByWholeCharacters) {
    box->SetLabel("aé€b");
    Click(*box, kEnd, 8);
    // The first two keys do nothing at the end of the text. Backspace then removes the whole €,
    // three bytes, and x lands before the é.
    for (const int key : {kKeyDelete, kKeyRight, kKeyLeft, kKeyBackspace, kKeyLeft}) PressKey(window, key);
    Type(window, "x");
    EXPECT_EQ(box->GetLabel(), "axéb");

    for (const int key : {kKeyDelete, kKeyLeft, kKeyLeft, kKeyLeft, kKeyBackspace}) PressKey(window, key);
    Type(window, "y");
    EXPECT_EQ(box->GetLabel(), "yaxb");
}

TEST_F(EditBox, ReplacesWhatTheMouseSelected) {
    // Digits are equally wide, so the selection of the whole text gives their places.
    box->SetLabel("0123456789");
    DragMouse(*box, {0, 8}, {kEnd, 8});
    const XRect text = Screenshot(*box).BoundsOf({180, 180, 250}).value();
    // The middle of a digit: with a text 100 wide, digit 3 is at 35 and digit 7 at 75. The caret
    // goes before the digit hit, so dragging backwards selects 3456.
    const auto within = [&](int digit) { return XPoint{text.left + text.Width() * (2 * digit + 1) / 20, 8}; };

    DragMouse(*box, within(7), within(3));
    Type(window, "-");
    EXPECT_EQ(box->GetLabel(), "012-789");
}

TEST_F(EditBox, PastesOnlyWhatCouldBeInTheField) {
    box->SetLabel("old");
    box->SetFormat(XEditBox::Format::kName);
    Click(*box);
    Paste("../Flûte: 'alto'\n");
    EXPECT_EQ(box->GetLabel(), "..Flûte alto");

    box->SetFormat(XEditBox::Format::kPath);
    // A paste replaces the whole text, not just a selection, and an empty one changes nothing.
    // Paths keep the slash that names lose.
    Paste("/home/a:b");
    Paste("");
    Type(window, "/");
    EXPECT_EQ(box->GetLabel(), "/home/ab/");

    Paste(std::string(253, 'x') + "é and more");
    // The é needs two bytes that no longer fit, so the text ends before it rather than inside it.
    EXPECT_EQ(box->GetLabel(), std::string(253, 'x'));
}

TEST_F(EditBox, StaysWithinItsTextWhateverTheProgramSets) {
    box->SetLabel(std::string(1000, 'x'));
    Click(*box);
    Type(window, "y");
    EXPECT_EQ(box->GetLabel(), std::string(XEditBox::kMaxTextBytes, 'x'));

    DragMouse(*box, {50, 8}, {kEnd, 8});
    // The old selection lies beyond the new text. It must be dropped and the caret brought back to
    // the end, so that Backspace takes one letter.
    box->SetLabel("ab");
    PressKey(window, kKeyBackspace);
    EXPECT_EQ(box->GetLabel(), "a");
}

}  // namespace
}  // namespace vorlane::test
