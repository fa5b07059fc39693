/*
 * Opens the conversion dialog on a project and works it by mouse and keyboard. Work() runs a
 * script while the dialog is modal and returns the dialog's result: true after an export, false
 * after leaving it otherwise. The exports themselves are judged by the names of the files in
 * `out`. The scripts reach the dialog through `window`, which is valid only inside Work().
 */
#include <filesystem>

#include "app/views/XProgramRows.h"
#include "app/windows/WConvert.h"
#include "support/Files.h"
#include "support/app/AppTest.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XTabs.h"

namespace vorlane::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Three programs that are recorded, and a fourth that is not. All are marked.
class WConvertTest : public AppTest {
protected:
    // CreateProgram() adds to the program the project starts with, so index 0 is that one, 1 is
    // Pluck, 2 is Bow and 3 is Empty. The project is opened before g_vlp is used, as the marks
    // belong to the opened project.
    WConvertTest() {
        project.settings.audio.sampleRate = 48000;
        project.Map({60, 64}, {127});
        for (const char* name : {"Pluck", "Bow", "Empty"}) project.CreateProgram(name);
        for (int index = 0; index < 3; ++index) project.RecordTones(project.Program(index), 4000);
        OpenProject();
        g_vlp->MarkToConvert(MyProject::kAllPrograms);
        g_prefs->SetOutPath(out);
    }

    bool Work(const std::function<void()>& script) {
        WConvert dialog;
        window = &dialog;
        desktop.WhenModal([&](XWindow&) { script(); });
        return dialog.ShowModal(parent.GetHandle());
    }

    XControl& Control(int command) { return *FindControl(*window, command); }

    // The click at the right edge puts the caret behind the last character, from where one
    // backspace for each character empties the field. No Enter follows; a caller that needs one
    // presses it.
    void Retype(int field, const std::string& text) {
        Click(Control(field), Control(field).GetLocalRect().right - 1, 5);
        for (std::size_t left = Control(field).GetLabel().size(); left > 0; --left) PressKey(*window, kKeyBackspace);
        Type(*window, text);
    }

    // Gives window coordinates, as a drag from one list to the other cannot be expressed in those
    // of a single control.
    XPoint Row(int list, int row) {
        const XRect rect = Control(list).GetWindowRect();
        return {rect.left + 60, rect.top + row * XProgramRows::kRowHeight + 5};
    }

    // Row 5 lies below the entries of the instrument in these tests, so the drop adds the program
    // at the end.
    void AddToInstrument(int program) {
        DragMouse(*window, Row(WConvert::kPrograms, program), Row(WConvert::kInstrument, 5));
    }

    /// Clicks Convert and returns the alert that this leads to.
    std::string ConvertInVain() {
        std::vector<std::string> alerts;
        Click(Control(WConvert::kConvert));
        // The export may fail on its worker, so the alert has to be waited for. TakeAlerts()
        // empties the list, which is why the condition itself keeps the result.
        EXPECT_TRUE(RunUntil([&] { return !(alerts = desktop.TakeAlerts()).empty(); }));
        EXPECT_TRUE(window->IsVisible());
        return alerts.empty() ? "" : alerts.front();
    }

    std::vector<std::string> Exported() const {
        std::vector<std::string> names;
        // Throws if the folder does not exist, so a call also shows that the export has created
        // it. The order of the entries is unspecified, hence the sort.
        for (const auto& entry : fs::directory_iterator(out)) names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    }

    const std::string out = home.GetPath() + "/Sounds/New/";
    WConvert* window = nullptr;
};

TEST_F(WConvertTest, ExportsTheRecordedProgramsToAFolderTypedWithoutEnter) {
    g_prefs->SetOutPath("/nowhere/");
    // Both limits exceed what was recorded; opening the dialog has to bring them down to 48000 and
    // 16.
    g_vlp->settings.conversion = {.maxRate = 96000, .maxBits = 24};
    EXPECT_TRUE(Work([&] {
        EXPECT_EQ(g_vlp->settings.conversion.maxRate, 48000);
        EXPECT_EQ(g_vlp->settings.conversion.maxBits, 16);
        // The answer has to be ready before the click, which opens the menu and waits for a
        // choice.
        desktop.AnswerMenu("22 KHz");
        Click(Control(WConvert::kMaxRate));
        EXPECT_THAT(desktop.lastMenu, ElementsAre("48 KHz", "44 KHz", "22 KHz"));
        // The tilde has to become the home folder, since the file is looked for in `out`. Clicking
        // Convert must accept the text although Enter was not pressed.
        Retype(WConvert::kFolder, "~/Sounds/New");
        Click(Control(WConvert::kConvert));
    }));
    // The marked programs share one file, and the unrecorded one among them does not stop the
    // export.
    EXPECT_THAT(Exported(), ElementsAre("Song.sf2"));
    EXPECT_EQ(g_vlp->settings.conversion.maxRate, 22050);
}

TEST_F(WConvertTest, BuildsAndExportsAKeySwitchInstrument) {
    MyInst& instrument = g_vlp->GetInstrument();
    EXPECT_TRUE(Work([&] {
        // One program does not make an instrument: Convert goes off until it is cleared, and the
        // format changes to one that has key switches.
        AddToInstrument(1);
        EXPECT_FALSE(Control(WConvert::kConvert).IsEnabled());
        EXPECT_EQ(FindControl<XTabs>(*window, WConvert::kFormat)->GetCommand(), int(ExportFormat::kHalion));
        Click(Control(WConvert::kClearInstrument));
        EXPECT_TRUE(Control(WConvert::kConvert).IsEnabled());
        EXPECT_FALSE(Control(WConvert::kInstrumentName).IsVisible());

        // The second 0 is a duplicate and 3 has no recordings, so both are refused and 0, 1, 2
        // remain.
        for (const int program : {0, 0, 3, 1, 2}) AddToInstrument(program);
        // The drag swaps the two rows: 0, 1, 2 becomes 2, 1, 0.
        DragMouse(*window, Row(WConvert::kInstrument, 2), Row(WConvert::kInstrument, 0));
        EXPECT_EQ(instrument.ProgramCount(), 3);
        EXPECT_EQ(instrument.GetProgram(0), 2);
        EXPECT_EQ(instrument.GetProgram(1), 1);

        // Three programs need three neighbouring switch keys up to 127, so G8 (127) is lowered to
        // F8 (125). H9 is no note, and the last good value returns.
        for (const auto& [typed, shown] : {std::pair{"G8", "F8"}, {"D0", "D0"}, {"H9", "D0"}}) {
            Retype(WConvert::kSwitchKey, typed);
            PressKey(*window, kKeyEnter);
            EXPECT_EQ(Control(WConvert::kSwitchKey).GetLabel(), shown);
        }
        EXPECT_EQ(instrument.GetLoKey(), 26);
        Retype(WConvert::kInstrumentName, "Strings");
        Click(Control(WConvert::kConvert));
    }));
    EXPECT_THAT(Exported(), ElementsAre("Samples", testing::StartsWith("Strings.")));
}

TEST_F(WConvertTest, SaysWhyAnExportFailsAndStaysOpenForAnotherTry) {
    EXPECT_TRUE(Work([&] {
        Click(Control(WConvert::kDeselectAll));
        EXPECT_THAT(ConvertInVain(), HasSubstr("No program is marked"));
        // Marks Pluck alone, the program in row 1. The export at the end takes its file name from
        // it.
        Click(Control(WConvert::kPrograms), 10, XProgramRows::kRowHeight + 5);

        // Filled directly, because the window would refuse program 3. While the instrument has
        // programs, they are converted in place of the marked one.
        for (const int program : {0, 3}) g_vlp->GetInstrument().AddProgram(program);
        EXPECT_EQ(ConvertInVain(), "Cannot convert Empty\nSome samples have not been recorded");
        g_vlp->GetInstrument().Clear();

        const std::string obstacle = home.GetPath() + "/Sounds";
        // A plain file now stands where the parent folder of `out` has to be, so the folder cannot
        // be created.
        fs::copy_file(project.GetFullPath(), obstacle);
        EXPECT_THAT(ConvertInVain(), AllOf(HasSubstr(out), HasSubstr("Not a directory")));
        fs::remove(obstacle);
        {
            // Files cannot grow past 1000 bytes within this block. The limit has to end with it,
            // or the last export would fail as well.
            const FileSizeLimit fullDisk(1000);
            EXPECT_THAT(ConvertInVain(), HasSubstr("Pluck.sf2"));
        }
        // The export that ran out of room has to remove its unfinished file.
        EXPECT_THAT(Exported(), IsEmpty());
        Click(Control(WConvert::kConvert));
    }));
    EXPECT_THAT(Exported(), ElementsAre("Pluck.sf2"));
}

TEST_F(WConvertTest, ShowsTheEndOfALongPathAndForgetsTheTypingOnEscape) {
    const std::string deep = "/" + std::string(200, 'd') + "/";
    g_prefs->SetOutPath(deep);
    EXPECT_FALSE(Work([&] {
        XControl& field = Control(WConvert::kFolder);
        Click(field, field.GetLocalRect().right - 1, 5);
        // The typed text can change the picture only if the field shows the end of the path, as
        // its start is the same before and after.
        const Screenshot before(field);
        Type(*window, "Half");
        EXPECT_EQ(field.GetLabel(), deep + "Half");
        EXPECT_NE(Screenshot(field), before);
        PressKey(*window, kKeyEscape);
    }));
    EXPECT_EQ(g_prefs->GetOutPath(), deep);
}

TEST_F(WConvertTest, EndsItsWorkerWhenCancelledAndLeavesNoPartOfAFile) {
    EXPECT_FALSE(Work([&] {
        // Straight to the window, so that the end of the export cannot be noticed in between.
        window->ControlCommand(WConvert::kConvert, 0, 0);
        window->ControlCommand(WConvert::kCancel, 0, 0);
        // Takes the project away at once, which is allowed only if Cancel has already waited for
        // the worker to end.
        g_vlp->Reset();
    }));
    // The worker may have finished before it was stopped, so a complete file is accepted as well
    // as none.
    EXPECT_THAT(Exported(), testing::AnyOf(IsEmpty(), ElementsAre("Song.sf2")));
}

}  // namespace
}  // namespace vorlane::test
