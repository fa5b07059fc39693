/*
 * Covers what controls share: placement, the routing of mouse, keys and drags, repainting,
 * scrolling, and redraws asked for by other threads. Probe controls write down the calls they get,
 * and TakeLog hands over that record, so an expected log also proves that nothing else arrived.
 * Setting `takes` to false makes a Probe refuse what it is offered, which shows where the event
 * goes next. Coordinates in the logs are the control's own.
 */
#include <thread>

#include "Probe.h"
#include "support/TempDir.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/XControl.h"

namespace vorlane::test {
namespace {

constexpr XColor kRed{255, 0, 0};
constexpr XColor kBlue{0, 0, 255};

using Control = ToolkitTest;

TEST_F(Control, EdgesCountFromEitherSideOfTheOwner) {
    // In this window of 400 by 300, a negative edge counts back from the last pixel: 399 - 100 =
    // 299 and 299 - 10 = 289. A zero on the right or at the bottom means the last pixel itself.
    EXPECT_EQ(window.Add<Probe>({-100, 10, 0, -10})->GetWindowRect(), XRect(299, 10, 399, 289));
    Probe* parent = window.Add<Probe>({50, 40, 149, 139});
    EXPECT_EQ(parent->Add<Probe>({5, 5, 24, 14})->GetWindowRect(), XRect(55, 45, 74, 54));
    EXPECT_EQ(parent->Add<Probe>({0, -9, 0, 0})->GetWindowRect(), XRect(50, 130, 149, 139));
}

TEST_F(Control, FollowsTheWindowByItsAttachmentsAndItsParents) {
    Probe* strip = window.Add<Probe>({300, 0, 0, 0});
    strip->AttachTo(kAttachTop | kAttachRight | kAttachBottom);
    strip->SetBackColor(kRed);
    Probe* child = strip->Add<Probe>({10, 10, 19, 19});
    child->AttachTo(kAttachLeft | kAttachBottom);  // the strip does not stretch sideways, so left is overruled
    Probe* fixed = window.Add<Probe>({10, 10, 19, 19});
    // The limit cuts the width of 450 asked for below to 420, and -1 leaves the height free. So
    // the strip moves by 20 and grows by 10.
    window.SetMaxSize(420, -1);
    window.Show();

    ResizeWindow(window, 50, 10);
    EXPECT_EQ(window.GetWindowRect(), XRect(0, 0, 419, 309));
    EXPECT_EQ(Screenshot(window).BoundsOf(kRed), XRect(320, 0, 419, 309));
    EXPECT_EQ(child->GetWindowRect(), XRect(330, 20, 339, 29));
    EXPECT_EQ(fixed->GetWindowRect(), XRect(10, 10, 19, 19));
}

TEST_F(Control, KeepsTheMouseFromPressToRelease) {
    Probe* probe = window.Add<Probe>({100, 100, 199, 199})->Add<Probe>({10, 10, 29, 29});
    window.Show();

    PressMouse(*probe, 2, 3, kButtonRight, kModifierShift | kModifierControl);
    EXPECT_TRUE(probe->IsMouseDown());
    MoveMouse(*probe, -50, 300);
    ReleaseMouse(*probe, -50, 300);
    EXPECT_FALSE(probe->IsMouseDown());
    MoveMouse(*probe, 1, 1);
    MoveMouse(*probe, 2, 2);
    MoveMouse(*probe, 50, 50);
    // After the comma come the button and the modifiers. The drag is reported far outside the
    // control, and the second move inside adds no entry because "enter" is logged once.
    EXPECT_EQ(probe->TakeLog(), (Log{"down 2 3, 2 3", "move -50 300", "up -50 300", "enter", "leave"}));
}

TEST_F(Control, PressesThatNoLeafTakesGoToTheWindow) {
    Probe* parent = window.Add<Probe>({0, 0, 99, 99});
    Probe* child = parent->Add<Probe>({10, 10, 19, 19});
    window.Show();

    Click(window, 50, 50);
    // A disabled parent shuts out its child as well, so the press at (11, 11) passes both.
    parent->Disable();
    Click(window, 11, 11);
    parent->Enable();
    child->Hide();
    Click(window, 12, 12);
    child->Show();
    // The child is asked, which leaves its one log entry, and refuses. The window gets the press,
    // and the child sees no move or release.
    child->takes = false;
    DragMouse(window, {13, 13}, {200, 200});
    EXPECT_EQ(window.presses, (std::vector<XPoint>{{50, 50}, {11, 11}, {12, 12}, {13, 13}}));
    EXPECT_EQ(parent->TakeLog(), Log{});
    EXPECT_EQ(child->TakeLog(), Log{"down 3 3, 1 0"});
}

TEST_F(Control, GetsTheKeysFirstWhileItHasTheFocus) {
    Probe* first = window.Add<Probe>({0, 0, 9, 9});
    Probe* second = window.Add<Probe>({20, 0, 29, 9}, 7);
    window.Show();

    Click(*first, 0, 0);
    // Codes above 127 arrive as negative numbers: é is 142 in Mac Roman, and 142 - 256 = -114. The
    // third letter has no code there and yields no key.
    Type(window, "é€ж");  // Mac Roman has the first two
    PressKey(window, 'v', kModifierControl);
    first->takes = false;
    PressKey(window, 'x');
    // Sending a command also moves the focus here, so the first control logs "blur" and the next
    // key goes to the second.
    second->Command(1, 2);
    PressKey(window, 'y');
    EXPECT_EQ(first->TakeLog(),
              (Log{"down 0 0, 1 0", "up 0 0", "key -114 0", "key -37 0", "key 118 6", "key 120 0", "blur"}));
    EXPECT_EQ(second->TakeLog(), Log{"key 121 0"});
    EXPECT_EQ(window.TakeKeys(), std::vector<int>{'x'});
    EXPECT_EQ(window.TakeCommands(), (SentList{{7, 1, 2}}));
}

TEST_F(Control, KeysWithoutATextArriveAsTheirCharacterCodes) {
    window.Show();
    for (const int key : {kKeyHome, kKeyEnd, kKeyPageUp, kKeyPageDown, kKeyFunction}) PressKey(window, key);
    EXPECT_EQ(window.TakeKeys(), (std::vector<int>{1, 4, 11, 12, 16}));
}

TEST_F(Control, GroupsReachNestedControls) {
    Probe* parent = window.Add<Probe>({0, 0, 99, 99});
    Probe* member = parent->Add<Probe>({10, 10, 19, 19});
    member->SetGroup(1);
    member->SetBackColor(kRed);
    window.Show();

    window.GroupDisable(1);
    // The group number belongs to the member alone, and its parent must stay enabled.
    EXPECT_TRUE(parent->IsEnabled() && !member->IsEnabled());
    window.GroupHide(1);
    EXPECT_EQ(Screenshot(window).Count(kRed), 0);
    window.GroupShow(1);
    EXPECT_EQ(Screenshot(window).Count(kRed), 100);
}

TEST_F(Control, TransparentControlsRestoreTheirBackgroundAndNothingElse) {
    Probe* pane = window.Add<Probe>({0, 6, 99, 99});
    pane->SetBackColor(kBlue);
    pane->SetGridColor(kWhite);
    Probe* group = pane->Add<Probe>({0, 0, 0, 0});
    group->SetTransparent();
    // Black here lies under the red child. If repainting the label's background ran this beyond
    // the label's area, black would cover the red, and the bounds checked below would reach column
    // 59.
    group->draw = [](XDrawLib& lib) { lib.FillSolidRect({50, 0, 59, 9}, kBlack); };
    group->Add<Probe>({50, 0, 59, 9})->SetBackColor(kRed);
    Probe* label = group->Add<Probe>({10, 0, 29, 19});
    label->SetTransparent();
    window.Show();
    const Screenshot before(window);
    EXPECT_THAT(before.At(15, 7), IsColor(kBlue));
    EXPECT_THAT(before.At(15, 8), IsColor(kWhite)) << "stripes go by the window's rows";

    label->draw = [](XDrawLib& lib) { lib.FillSolidRect({0, 0, 99, 99}, kBlack); };
    label->Redraw();
    EXPECT_EQ(Screenshot(*pane).BoundsOf(kBlack), XRect(10, 0, 29, 19));
    label->draw = [&](XDrawLib&) { label->Redraw(); };  // must not recurse
    label->Redraw();
    EXPECT_TRUE(Screenshot(window) == before);
}

TEST_F(Control, ScrollBarMovesTheContentWithinItsLimits) {
    Probe* list = window.Add<Probe>({0, 10, 99, 259});
    list->SetFullSize(100, 1000);
    list->draw = [](XDrawLib& lib) { lib.FillSolidRect({0, 130, 9, 139}, kRed); };
    window.Show();

    DragMouse(*list, {90, 5}, {20, 30});
    // The list shows 250 of 1000 rows, so 25 pixels on the bar scroll by 100, and row 130 appears
    // at 30. The pointer may leave the bar sideways during the drag.
    EXPECT_EQ(Screenshot(*list).BoundsOf(kRed), XRect(0, 30, 9, 39));
    EXPECT_EQ(Screenshot(*list).BoundsOf({90, 90, 255}), XRect(85, 27, 97, 84));
    list->TakeLog();
    Click(*list, 5, 5);
    // The press is reported in the content's coordinates, 5 + 100 = 105, and the release in those
    // of the control.
    EXPECT_EQ(list->TakeLog(), (Log{"blur", "down 5 105, 1 0", "up 5 5"}));

    DragMouse(*list, {90, 5}, {90, 5000});
    // The last position is 1000 - 250 = 750, however far the pointer goes.
    EXPECT_EQ(list->GetScrollPosition(), 750);
    list->SetFullSize(100, 200);
    EXPECT_EQ(list->GetScrollPosition(), 0) << "or what is left would be out of reach";
}

TEST_F(Control, RubberBandFloatsAboveTheContent) {
    Probe* map = window.Add<Probe>({100, 100, 199, 199});
    map->EnableRubberBand();
    window.Show();

    PressMouse(*map, 40, 30);
    MoveMouse(*map, 90, 90);
    MoveMouse(*map, 10, 50);
    // The corners are put in order although the drag went left, and the band drawn at (90, 90) has
    // to be gone.
    EXPECT_EQ(Screenshot(*map).BoundsOfOthers(kBlack), XRect(10, 30, 40, 50));
    ReleaseMouse(*map, 10, 50);
    EXPECT_EQ(Screenshot(*map).BoundsOfOthers(kBlack), std::nullopt);
    Click(*map, 7, 8);
    // A click without movement reports no band.
    EXPECT_EQ(map->TakeLog(), (Log{"band 10 30 40 50", "blur", "up 7 8"}));
}

TEST_F(Control, SafeRedrawWaitsForTheUiThreadAndOutlivesNothing) {
    Probe* probe = window.Add<Probe>({0, 0, 99, 99})->Add<Probe>({0, 0, 9, 9});
    probe->SetSafeRedraw();
    window.Show();
    HandleEvents();
    probe->drawCount = 0;

    std::jthread([&] { probe->Redraw(); }).join();
    EXPECT_EQ(probe->drawCount, 0);
    {
        RecordingWindow other;
        Probe* doomed = other.Add<Probe>({0, 0, 9, 9});
        doomed->SetSafeRedraw();
        other.Show();
        doomed->Redraw();
        // This message carries a pointer to a control that is destroyed before the message is
        // read, so the receiver must not follow it unchecked.
        XMessenger::PostWindowMsg(window.GetHandle(), XControl::kRedrawMessage, XControl::kRedrawParameter,
                                  reinterpret_cast<std::intptr_t>(doomed));
    }
    // With other parameters the same message belongs to the program. Being posted last, it also
    // tells when the earlier ones have been handled.
    XMessenger::PostWindowMsg(window.GetHandle(), XControl::kRedrawMessage, 1, 2);
    ASSERT_TRUE(RunUntil([&] { return !window.messages.empty(); }));
    EXPECT_EQ(window.messages, (SentList{{4095, 1, 2}}));
    EXPECT_EQ(probe->drawCount, 1);
}

TEST_F(Control, TakesFilesFromAnotherProgram) {
    const TempDir folder;
    window.Add<Probe>({0, 0, 99, 99})->takes = false;
    Probe* map = window.Add<Probe>({100, 0, 199, 99});
    window.Show();
    window.EnableDropFile();

    // The left control refuses, the middle one accepts, and past x 199 there is no control. The
    // answer is that of the last point, hence false, and leaving the map is logged once.
    EXPECT_FALSE(DragFiles(window, {"/a.wav"}, {{50, 50}, {150, 50}, {160, 50}, {250, 50}, {260, 50}}));
    DragFilesAway(window);
    EXPECT_TRUE(DragFiles(window, {"/a.wav"}, {{50, 50}, {150, 50}}));
    DragFilesAway(window);
    EXPECT_EQ(map->TakeLog(), (Log{"files leave", "files leave"}));

    DropFiles(window, {"/my takes/é#1.wav", folder.GetPath(), "http://example.org/a.wav"}, 110, 20);
    // A folder gets a slash at its end, and an address that is no local file arrives as an empty
    // path.
    EXPECT_EQ(map->TakeLog(),
              (Log{"file '/my takes/é#1.wav' 10 20", "file '" + folder.GetPath() + "/' 10 20", "file '' 10 20"}));

    map->Disable();
    DropFiles(window, {"/a.wav"}, 110, 20);
    EXPECT_EQ(map->TakeLog(), Log{});
}

TEST_F(Control, TakesAnItemDraggedFromAnother) {
    Probe* pane = window.Add<Probe>({0, 0, 0, 0});
    Probe* source = pane->Add<Probe>({10, 10, 99, 99});
    Probe* target = pane->Add<Probe>({200, 10, 299, 99});
    source->pressed = [&](int x, int y) { window.XDragStart(*source, x, y, {0, 0, 79, 17}, "Piano", 3, 4); };
    window.Show();

    PressMouse(*source, 5, 5);
    MoveMouse(*target, 10, 10);
    MoveMouse(*target, 25, 35);
    EXPECT_EQ(GetCursor(window), XCursor::kPlus);
    // The picture keeps the offset of the press: the pointer is at (225, 45) in the window, less
    // (5, 5) gives (220, 40), and the size is 80 by 18.
    EXPECT_EQ(Screenshot(window).BoundsOfOthers(kBlack), XRect(220, 40, 299, 57));
    ReleaseMouse(*target, 25, 35);
    EXPECT_EQ(GetCursor(window), XCursor::kArrow);
    EXPECT_EQ(Screenshot(window).BoundsOfOthers(kBlack), std::nullopt);
    EXPECT_EQ(source->TakeLog(), Log{"down 5 5, 1 0"});
    EXPECT_EQ(target->TakeLog(), (Log{"offer 10 10", "offer 25 35", "item 25 35, 3 4"}));

    PressMouse(*source, 5, 5);
    MoveMouse(*target, 10, 10);
    MoveMouse(window, 150, 200);
    EXPECT_EQ(GetCursor(window), XCursor::kArrow);
    // Nothing here takes the item, so the target keeps its one offer and gets no drop.
    ReleaseMouse(window, 150, 200);
    EXPECT_EQ(target->TakeLog(), Log{"offer 10 10"});
}

}  // namespace
}  // namespace vorlane::test
