/*
 * Runs the smaller windows one at a time, with `parent` as the window that receives their
 * messages. A modal window blocks its caller, so each test hands its script to desktop.WhenModal()
 * before it shows the window. What the window did is then read from the parent's messages, the
 * project or the MIDI output.
 */
#include "app/MainMessages.h"
#include "app/views/XCellList.h"
#include "app/windows/WAbout.h"
#include "app/windows/WIntro.h"
#include "app/windows/WPatchList.h"
#include "app/windows/WStats.h"
#include "support/app/AppTest.h"
#include "toolkit/controls/XAnim.h"
#include "toolkit/controls/XPicMap.h"

namespace vorlane::test {
namespace {

using SmallWindowsTest = AppTest;

TEST_F(SmallWindowsTest, AboutClosesAtAClickAndRunsAgainWhenReopened) {
    WAbout about;
    const XAnim& arrow = *FindControl<XAnim>(about, 0);
    for (const XPoint click : {XPoint{250, 200}, XPoint{50, 290}}) {
        desktop.WhenModal([&](XWindow& window) {
            // The value is captured when the wait begins, so the second round passes only if the
            // animation runs again after the first closing.
            EXPECT_TRUE(RunUntil([&, before = arrow.GetValue()] { return arrow.GetValue() != before; }));
            EXPECT_TRUE(window.IsVisible());
            Click(window, click.x, click.y);
            EXPECT_FALSE(window.IsVisible());
        });
        about.ShowAbout(parent.GetHandle());
    }
}

TEST_F(SmallWindowsTest, TheSplashClosesByItselfAndCanBeDestroyedWhileItShows) {
    WAbout about;
    about.ShowSplash();
    about.DisplayMessage("Loading");
    about.HideSplash();
    // HideSplash() need not close the window at once, hence the wait.
    EXPECT_TRUE(RunUntil([&] { return !about.IsVisible(); }));
    EXPECT_TRUE(FindLabeled(about, "Loading"));
    // Shown once more, so that the destructor meets a visible splash.
    about.ShowSplash();
}

TEST_F(SmallWindowsTest, TheIntroductionsButtonsAreOnWhileTheyAreHeld) {
    WIntro intro(0, 0, kWindowPlain);
    intro.Show();
    const XPicMap& picture = *FindControl<XPicMap>(intro, WIntro::kPicture);
    // The left values are heights in the picture: a press at y = 170 must reach the upper button,
    // one at 220 the lower.
    for (const auto& [y, button] : {std::pair{170, WIntro::kUpperButton}, {220, WIntro::kLowerButton}}) {
        intro.MouseDown(330, y, kButtonLeft, 0);
        EXPECT_EQ(picture.GetValue(button), 1);
        intro.MouseUp(330, y, kButtonLeft);
        EXPECT_EQ(picture.GetValue(button), 0);
    }
}

TEST_F(SmallWindowsTest, StatisticsChartTheCurrentProgramAndSelectWhatIsPointedAt) {
    project.Map({60, 64}, {40, 120});
    VlpProg& second = *project.CreateProgram("Second");
    // Peak and length differ in opposite directions, so a chart that mixed up the two keys or the
    // two measures would fail below.
    project.Record(second, 60, 120, Signal(1000, 0.8f));
    project.Record(second, 64, 120, Signal(4000, 0.4f));
    OpenProject();
    g_vlp->SelectProgram(1);

    WStats stats;
    desktop.WhenModal([](XWindow& window) {
        XControl& list = *FindControl(window, WStats::kVelocityList);
        XControl& chart = *FindControl(window, WStats::kChart);
        // The chart has no bars until a velocity is chosen in the list.
        EXPECT_EQ(Screenshot(chart).Count({0, 0, 180}), 0);
        Click(list, 20, 36);
        DragMouse(chart, {100, 100}, {500, 100});
        Click(chart, 600, 100);

        const Screenshot bars(chart);
        // A colour that is absent gives an empty rectangle, so the expectation fails without
        // reading an empty optional.
        const auto height = [&](XColor color) { return bars.BoundsOf(color).value_or(XRect()).Height(); };
        // Blue stands for the peak and green for the length, with the darker shade for key 60.
        // Half the peak gives half the height, 139 to 69, and four times the frames about four
        // times the height, 33 to 135.
        EXPECT_NEAR(height({0, 0, 180}), 139, 1);
        EXPECT_NEAR(height({0, 0, 240}), 69, 1);
        EXPECT_NEAR(height({0, 180, 0}), 33, 1);
        EXPECT_NEAR(height({0, 240, 0}), 135, 1);
        // This picks velocity 40 while key 64 stays chosen, which accounts for the last message
        // expected below.
        Click(list, 20, 22);
        ClickCloseBox(window);
    });
    stats.ShowModal(parent.GetHandle());
    HandleEvents();
    EXPECT_EQ(parent.messages,
              (SentList{{kMainSelectSample, 60, 120}, {kMainSelectSample, 64, 120}, {kMainSelectSample, 64, 40}}));
}

TEST_F(SmallWindowsTest, ThePatchListSendsEachChoiceOnceOnAnEnabledChannel) {
    // Channel 0 is off, so the dialog has to start on channel 1, whose stored program 3 the grid
    // shows.
    project.settings.midi.channels = {false, true, true};
    project.Program().SetMidiProgram(1, 3);
    OpenProject();

    WPatchList dialog;
    desktop.WhenModal([&](XWindow& window) {
        auto& channels = *FindControl<XCellList>(window, WPatchList::kChannelList);
        auto& grid = *FindControl<XCellList>(window, WPatchList::kPatchGrid);
        Click(*FindLabeled(window, "General Midi"));
        EXPECT_THAT(g_vlp->PatchName(0), testing::HasSubstr("Grand"));
        Click(channels, 10, 10);  // disabled
        EXPECT_EQ(grid.GetValue(), 3);
        Click(grid, 10, 3 * 14 + 5);  // stored already
        Click(grid, 10, 32 * 14);     // below the last row
        // The grid runs down its columns, 32 rows of 14 pixels each. This is row 1 of the second
        // column, 32 + 1 = 33, and the click at (470, 440) is row 31 of the fourth, 96 + 31 = 127.
        Click(grid, 130, 20);
        Click(channels, 70, 10);
        EXPECT_EQ(grid.GetValue(), XCellList::kNoCell);
        // With thru switched on, the choice must still go out only once.
        g_mbus->SetMidiThru(true);
        Click(grid, 470, 440);
        Click(*FindLabeled(window, "Close"));
    });
    EXPECT_TRUE(dialog.ShowModal(parent.GetHandle()));

    // With no channel enabled, a click on the grid must send nothing.
    g_vlp->settings.midi.channels = {};
    desktop.WhenModal([](XWindow& window) {
        Click(*FindControl(window, WPatchList::kPatchGrid));
        PressKey(window, kKeyEscape);
    });
    dialog.ShowModal(parent.GetHandle());
    g_mbus->Flush();
    EXPECT_EQ(midi->TakeSent(), (std::vector<MidiBytes>{{0xC1, 33}, {0xC2, 127}}));
}

}  // namespace
}  // namespace vorlane::test
