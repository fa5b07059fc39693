/*
 * Runs alerts and file dialogs against the fixture's desktop, which plays the user. A modal call
 * returns only when it has been answered, so each test lines up its keys or answers first and then
 * makes the call. Afterwards it checks the result, the requests the desktop recorded and the
 * alerts that were shown.
 */
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/CFileNav.h"
#include "toolkit/XAlert.h"
#include "toolkit/controls/XText.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Dialogs = ToolkitTest;

// Enter answers with code 1 where there is one, otherwise with the first button: {3, 2} gives 3.
// Escape answers with 0 where there is one, and {2, 1} gives 1. An alert without buttons answers
// 0.
TEST_F(Dialogs, AlertAnswersWithTheCodeOfItsButton) {
    const struct {
        std::vector<int> codes;
        int key;
        int answer;
    } cases[] = {
        {{2, 0, 1}, kKeyEnter, 1}, {{2, 0, 1}, kKeyEscape, 0}, {{2, 1}, kKeyEscape, 1},
        {{3, 2}, kKeyEnter, 3},    {{}, kKeyEnter, 0},
    };
    for (const auto& [codes, key, answer] : cases) {
        XAlert alert(460, 120);
        for (int left = 10; const int code : codes) {
            alert.AddButton("Button", left, left + 90, code);
            left += 100;
        }
        // Has to be set up before ShowModal, which blocks until the key closes the alert.
        desktop.CallLater([&, key = key] { PressKey(alert, key); });
        EXPECT_EQ(alert.ShowModal(WindowRef::kNone), answer);
    }
}

TEST_F(Dialogs, AlertGrowsOnlyForATextThatDoesNotFit) {
    const auto buttonRect = [](const std::string& text) {
        XAlert alert(460, 120);
        // Negative positions count from the right edge. The far edges of this alert are 459 and
        // 119, so the button spans 359 to 449 and, 10 above the bottom, ends at 109.
        alert.AddButton("Ok", -100, -10, XAlert::kDefault);
        alert.AddLabel(text);
        const XRect button = FindLabeled(alert, "Ok")->GetWindowRect();
        const auto* label = FindControl<XText>(alert, 0);
        // The text must end above the button, however many lines it takes.
        EXPECT_LE(label->GetWindowRect().top + label->GetTextHeight(), button.top);
        EXPECT_EQ(button.bottom, alert.GetWindowRect().bottom - 10);
        return button;
    };
    EXPECT_EQ(buttonRect("No compatible sound card"), XRect(359, 89, 449, 109));
    // The button keeps its distance from the bottom, so a larger top means that the alert itself
    // has grown.
    EXPECT_GT(buttonRect("Cannot write /" + std::string(300, 'x') + ": No space left on device").top, 89);
}

TEST_F(Dialogs, OpeningSplitsThePathsAndTheNextDialogStartsThere) {
    CFileNav dialog;
    dialog.AddExtension("Vorlane project", ".vlp");
    desktop.AnswerFileDialog({"/music/Piano.vlp", "/music/Organ.vlp"});
    ASSERT_TRUE(dialog.UserOpenFile("Open", true));
    EXPECT_EQ(dialog.GetFolderPath(), "/music/");
    EXPECT_EQ(dialog.GetFullPath(1), "/music/Organ.vlp");
    // An index past the last chosen file gives an empty string.
    EXPECT_EQ(dialog.GetFileName(2), "");
    // The extension was added as ".vlp", and the request carries it without the dot.
    EXPECT_EQ(desktop.fileRequests.back().filters.at(0).extension, "vlp");

    // An empty answer is a cancelled dialog: the earlier choice is cleared, but its folder is kept
    // for the next request.
    desktop.AnswerFileDialog({});
    EXPECT_FALSE(dialog.UserOpenFile("Open"));
    EXPECT_EQ(dialog.GetFullPath(0), "");
    EXPECT_EQ(desktop.fileRequests.back().folder, "/music/");

    // A folder path ends in exactly one slash: "/music" gains one and "/" stays as it is.
    for (const auto& [chosen, folder] : {std::pair{"/", "/"}, {"/music", "/music/"}}) {
        desktop.AnswerFileDialog({chosen});
        ASSERT_TRUE(dialog.UserSelectDir("Destination folder"));
        EXPECT_EQ(dialog.GetFolderPath(), folder);
    }
}

TEST_F(Dialogs, SavingConfirmsTheFileThatWillBeWritten) {
    const TempDir folder;
    WriteFile(folder / "Piano.vlp", "hours of work");
    CFileNav dialog;
    dialog.AddExtension("Vorlane project", "vlp");

    // Declining brings the dialog back. A project would drop ".old" and write Piano.vlp, were nothing added.
    desktop.AnswerFileDialog({folder / "Piano"});
    // Becomes Piano.old.vlp, which doesn't exist, so no second question comes. "Piano" did run
    // into the existing Piano.vlp, hence the single alert below.
    desktop.AnswerFileDialog({folder / "Piano.old"});
    ASSERT_TRUE(dialog.UserSaveFile("Save"));
    EXPECT_EQ(dialog.GetFullPath(0), folder / "Piano.old.vlp");
    EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(HasSubstr("\"Piano.vlp\""))) << "and Enter declines";

    // The name has its extension already and gets no second one. "Replace" lets the existing file
    // be chosen.
    desktop.AnswerFileDialog({folder / "Piano.vlp"});
    desktop.AnswerAlert("Replace");
    ASSERT_TRUE(dialog.UserSaveFile("Save"));
    EXPECT_EQ(dialog.GetFullPath(0), folder / "Piano.vlp");
}

}  // namespace
}  // namespace vorlane::test
