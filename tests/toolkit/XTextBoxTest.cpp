/*
 * Tests a box that shows text or a number in a chosen form. SetValue turns the number into the
 * label, according to display mode and format string, and SetLabel replaces it with any text. The
 * last test lets a second thread set the box while this one handles events and takes screenshots.
 */
#include <thread>

#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XTextBox.h"

namespace vorlane::test {
namespace {

using Mode = XTextBox::DisplayMode;

class TextBox : public ToolkitTest {
protected:
    static constexpr int kId = 7;

    TextBox() { window.Show(); }

    XTextBox* box = window.Add<XTextBox>({10, 10, 109, 25}, kId);
};

TEST_F(TextBox, ShowsAWholeNumberInTheFormChosen) {
    // Note 60 is C3, so 61 is C#3. Durations turn into seconds from 1000 ms on. A %s would take
    // the number for a pointer and a second %d would read an argument that is not there, so such
    // formats are shown as they are.
    const struct {
        Mode mode;
        const char* format;
        int value;
        const char* text;
    } cases[] = {
        {Mode::kNoteName, "%d", 61, "C#3"},     {Mode::kNoteName, "%d", 127, "G8"},
        {Mode::kDuration, "%d", 999, "999 ms"}, {Mode::kDuration, "%d", 1000, "1.000 s"},
        {Mode::kFormat, "%d %%", 40, "40 %"},   {Mode::kFormat, "%.1f dB", 40, "40.0 dB"},
        {Mode::kFormat, "%s", 40, "%s"},        {Mode::kFormat, "%d of %d", 40, "%d of %d"},
    };
    for (const auto& [mode, format, value, text] : cases) {
        box->SetDisplayMode(mode);
        box->SetFormatString(format);
        box->SetValue(value);
        EXPECT_EQ(box->GetLabel(), text);
    }
}

TEST_F(TextBox, ShowsANumberAgainAfterAnythingElse) {
    box->SetValue(5);
    box->SetLabel("Auto");
    box->SetValue(5);
    // The number equals the one set before, but the label has changed since, so the call must not
    // be skipped as a repeat.
    EXPECT_EQ(box->GetLabel(), "5");

    box->SetValue(2.75f);
    EXPECT_EQ(box->GetLabel(), "2");
    box->SetValue(5);
    EXPECT_EQ(box->GetLabel(), "5");
}

TEST_F(TextBox, SendsItsCommandOnAClick) {
    Click(*box);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 0, 0}}));
}

TEST_F(TextBox, CanBeSetFromAnotherThreadWhileItIsDrawn) {
    box->SetLabel("Grand Piano");
    const Screenshot expected(*box);
    // Emptied so that the box differs from the expected picture until the thread has written its
    // last label.
    box->SetLabel("");
    box->SetSafeRedraw();

    // The jthread joins when the test ends, before the fixture and the box that it uses are gone.
    std::jthread midi([this] {
        for (int program = 0; program < 100; ++program) box->SetValue(program);
        box->SetLabel("Grand Piano");
    });
    EXPECT_TRUE(RunUntil([&] { return Screenshot(*box) == expected; }));
}

}  // namespace
}  // namespace vorlane::test
