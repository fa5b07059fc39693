/*
 * Tests small controls that switch on a click: a toggle that steps through its items, a menu that
 * shows the chosen item's picture, a check box with a label, and a link. Colours in the pixels
 * tell which state is drawn, and the commands tell which state was reported. Values set by the
 * program change the picture but send no command.
 */
#include "support/TempDir.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XCheckBox.h"
#include "toolkit/controls/XNetLink.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XTogMenu.h"
#include "toolkit/controls/XToggle.h"

namespace vorlane::test {
namespace {

constexpr int kId = 7;
constexpr XColor kRed{255, 0, 0};
constexpr XColor kGreen{0, 255, 0};

using Switches = ToolkitTest;

TEST_F(Switches, ToggleGoesRoundItsStates) {
    XToggle* toggle = window.Add<XToggle>({10, 10, 69, 29}, kId);
    window.Show();
    Click(*toggle);  // nothing to switch yet
    toggle->AddItem("off", kRed);
    toggle->AddItem("on", kGreen);

    toggle->SetValue(7);
    // Values past either end go to the nearest item: 7 becomes 1 here, and -3 becomes 0 below.
    EXPECT_EQ(toggle->GetValue(), 1);
    EXPECT_THAT(Pixel(*toggle, 3, 8), IsColor(kGreen));

    Click(*toggle);
    EXPECT_THAT(Pixel(*toggle, 3, 8), IsColor(kRed));
    Click(*toggle);
    // The click made before there were items left no command; the first one here comes from item 1
    // going round to 0.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 0, 0}, {kId, 1, 0}}));

    toggle->SetValue(-3);
    EXPECT_EQ(toggle->GetValue(), 0);
}

TEST_F(Switches, ToggleMenuShowsThePictureOfTheItemChosen) {
    const TempDir folder;
    WritePng(folder / "lock.png", 40, 40, kRed);
    WritePng(folder / "edit.png", 40, 40, kGreen);
    XTogMenu* menu = window.Add<XTogMenu>({10, 10, 49, 49}, kId);
    menu->AddItem(folder / "lock.png", "Lock");
    menu->AddItem(folder / "edit.png", "Edit");
    window.Show();

    // The answer has to be ready before the click that opens the menu. Here nothing is chosen, so
    // the first picture stays and no command is sent.
    desktop.AnswerMenu(std::nullopt);
    Click(*menu);
    EXPECT_THAT(Pixel(*menu, 5, 5), IsColor(kRed));

    desktop.AnswerMenu("Edit");
    Click(*menu);
    EXPECT_THAT(Pixel(*menu, 5, 5), IsColor(kGreen));
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 1, 0}}));
}

TEST_F(Switches, CheckBoxFlipsFromItsLabelAndLeavesNoMarkBehind) {
    XCheckBox* box = window.Add<XPane>({0, 0, 0, 0})->Add<XCheckBox>({10, 10, 129, 29}, kId);
    box->SetLabel("Create folder");
    window.Show();

    box->SetValue(true);
    EXPECT_GT(Screenshot(*box).Count(kGreen), 0);
    // A click on the label counts like one on the box itself, and the old mark has to be painted
    // over.
    Click(*box, 60, 10);
    EXPECT_EQ(Screenshot(*box).Count(kGreen), 0);
    Click(*box, 5, 10);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 0, 0}, {kId, 1, 0}}));
}

TEST_F(Switches, LinkIsUnderlinedUnderTheMouseAndRedUntilTheRelease) {
    constexpr XColor kBlue{0, 0, 180};
    XNetLink* link = window.Add<XNetLink>({10, 10, 129, 25}, kId);
    link->SetBackColor(kWhite);
    link->SetLabel("New version");
    window.Show();
    // Looks at one pixel on the line under the text: it has the link's colour when underlined and
    // the white background otherwise.
    const auto underline = [&] { return Pixel(*link, 20, 14); };

    MoveMouse(*link, 5, 5);
    EXPECT_THAT(underline(), IsColor(kBlue));
    PressMouse(*link, 5, 5);
    EXPECT_THAT(underline(), IsColor(kRed));
    EXPECT_EQ(window.TakeCommands(), SentList{});

    ReleaseMouse(*link, 200, 200);
    // The command comes with the release, even far outside the link, unlike a button that can be
    // left to cancel.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 0, 0}}));
    // The mouse has to move once more before the link notices that it is no longer under it.
    MoveMouse(*link, 201, 200);
    EXPECT_THAT(underline(), IsColor(kWhite));
}

}  // namespace
}  // namespace vorlane::test
