/*
 * Puts single controls into a test window, works them with simulated mouse input, and checks the
 * commands that the window receives and the pixels that are drawn. A control is added first, then
 * its window is shown, and input and screenshots follow. Window and desktop come from the fixture
 * unless a test needs its own. TakeCommands shows both that a control fired and that it did not
 * fire again.
 */
#include "support/TempDir.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XCheckMark.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XText.h"
#include "toolkit/controls/XTitle.h"

namespace vorlane::test {
namespace {

using SimpleControls = ToolkitTest;

TEST_F(SimpleControls, ButtonFollowsThePointerAndFiresOnlyInside) {
    XButton* button = window.Add<XButton>({10, 10, 89, 29}, 7, "Ok");
    window.Show();
    const Screenshot raised(*button);

    PressMouse(*button, 5, 5);
    const Screenshot pressed(*button);
    EXPECT_FALSE(pressed == raised);
    // Both corners of a rectangle belong to it, so this button is 80 by 20 pixels: x 80 is the
    // first column outside, and (79, 19) is the last pixel inside.
    MoveMouse(*button, 80, 5);
    EXPECT_TRUE(Screenshot(*button) == raised);
    MoveMouse(*button, 79, 19);
    EXPECT_TRUE(Screenshot(*button) == pressed);
    ReleaseMouse(*button, 79, 19);
    EXPECT_TRUE(Screenshot(*button) == raised);
    DragMouse(*button, {5, 5}, {5, 50});
    EXPECT_EQ(window.TakeCommands(), (SentList{{7, 0, 0}}));
}

TEST_F(SimpleControls, ButtonCentersItsPictures) {
    const TempDir folder;
    WritePng(folder / "up.png", 10, 10, {255, 0, 0});
    WritePng(folder / "down.png", 10, 10, {0, 255, 0});
    XButton* button = window.Add<XButton>({0, 0, 29, 29}, 7);
    ASSERT_TRUE(button->SetPic(folder / "up.png", folder / "down.png"));
    window.Show();

    // (30 - 10) / 2 gives column 10, while the picture sits one row higher, at 9. Pressing shifts
    // it by one pixel to the right and down.
    EXPECT_EQ(Screenshot(*button).BoundsOf({255, 0, 0}), XRect(10, 9, 19, 18));
    PressMouse(*button, 5, 5);
    EXPECT_EQ(Screenshot(*button).BoundsOf({0, 255, 0}), XRect(11, 10, 20, 19));
}

TEST_F(SimpleControls, ComboCountsSeparatorsAndSurvivesAnyIndex) {
    XCombo* combo = window.Add<XCombo>({10, 10, 129, 25}, 7);
    window.Show();
    const Screenshot empty(*combo);
    Click(*combo);  // nothing to pop up
    combo->AddItem("First");
    combo->AddSeparator();
    combo->AddItem("Second; (and last)");

    desktop.AnswerMenu("Second; (and last)");
    Click(*combo);
    desktop.AnswerMenu(std::nullopt);
    Click(*combo);
    // The separator takes index 1, so the second text has index 2. The dismissed menu adds no
    // command.
    EXPECT_EQ(window.TakeCommands(), (SentList{{7, 2, 0}}));
    EXPECT_EQ(combo->GetText(), "Second; (and last)");
    const XRect screen = combo->GetScreenRect();
    EXPECT_EQ(desktop.lastMenuPosition, (XPoint{screen.left + 1, screen.bottom + 5}));

    combo->SetLabel("Custom");
    EXPECT_EQ(combo->GetValue(), XCombo::kNoItem);
    EXPECT_EQ(combo->GetText(), "Custom");
    // Index 3 is one past the last entry and must leave the combo looking as it did without items.
    combo->SetValue(3);
    EXPECT_TRUE(Screenshot(*combo) == empty);
}

TEST(PopUpMenu, AChoiceCountsForNothingOnceTheWindowHasClosed) {
    struct Desktop : TestDesktop {
        // The window closes while the menu is still up, yet a valid index comes back, which the
        // combo must then drop.
        std::optional<int> PopUpMenu(platform::Window&, std::span<const platform::MenuItem>, XPoint) override {
            window->Close(false);
            return 1;
        }
        XWindow* window = nullptr;
    } desktop;
    RecordingWindow window(200, 100);
    desktop.window = &window;
    XCombo* const combo = window.Add<XCombo>({10, 10, 150, 26}, 7);
    combo->AddItem("First");
    combo->AddItem("Second");
    window.Show();

    Click(*combo);
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

TEST_F(SimpleControls, TextIsLaidOutAgainWhenItChanges) {
    XText* text = window.Add<XText>({0, 0, 49, 99}, "HELL HELL HELL");
    text->SetBackColor(kWhite);
    window.Show();
    // A width of 50 pixels holds one word, so there are three lines, 16 rows apart. The shorter
    // text fits on one.
    EXPECT_EQ(Screenshot(*text).BoundsOfOthers(kWhite).value().bottom, 2 + 2 * 16 + 8);
    text->SetLabel("H E L");
    text->Redraw();
    EXPECT_EQ(Screenshot(*text).BoundsOfOthers(kWhite).value().bottom, 2 + 8);
}

TEST_F(SimpleControls, TitleDragsItsWindow) {
    RecordingWindow plain(200, 100, kWindowPlain);
    XTitle* title = plain.Add<XTitle>({0, 0, 0, 19});
    plain.Show();
    DragMouse(*title, {30, 10}, {40, 7});
    // The pointer moves by (10, -3), which takes the window from (50, 50) to (60, 47).
    EXPECT_EQ(plain.GetPosition(), (XPoint{60, 47}));
}

TEST_F(SimpleControls, CheckMarkReplacesItsShape) {
    XCheckMark* mark = window.Add<XPane>({0, 0, 0, 0})->Add<XCheckMark>({0, 0, 29, 29});
    window.Show();
    EXPECT_GT(Screenshot(*mark).Count({50, 255, 50}), 20);
    mark->SetValue(false);
    EXPECT_EQ(Screenshot(*mark).Count({50, 255, 50}), 0);
    EXPECT_GT(Screenshot(*mark).Count({255, 50, 50}), 20);
}

}  // namespace
}  // namespace vorlane::test
