/*
 * Tests two controls whose buttons are pictures: a row or column of equal buttons, and a picture
 * map with freely placed zones. The fixture holds the paths of an off and an on picture, and a
 * test that needs the files calls DrawPictures before it hands the paths over. Clicks then change
 * the state, which is checked through the commands sent, through the getters and through the area
 * drawn in the on colour.
 */
#include "support/TempDir.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XMultiBtn.h"
#include "toolkit/controls/XPicMap.h"

namespace vorlane::test {
namespace {

class PictureButtons : public ToolkitTest {
protected:
    static constexpr int kId = 7;
    static constexpr XColor kOn{0, 255, 0};

    void DrawPictures(int width, int height) {
        WritePng(off, width, height, {80, 80, 80});
        WritePng(on, width, height, kOn);
    }

    const TempDir folder;
    const std::string off = folder / "off.png";
    const std::string on = folder / "on.png";
};

TEST_F(PictureButtons, RowSizesItselfAndFlipsTheToggleClicked) {
    DrawPictures(32, 32);
    XMultiBtn* row = window.Add<XMultiBtn>({10, 10, 20, 20}, kId);
    for (int channel = 0; channel < 8; ++channel) row->AddToggle(off, on);
    row->SetActive(3, false);
    // Buttons are numbered from 0 to 7, so this names none and must light nothing.
    row->SetValue(8, true);
    window.Show();
    // The size given at creation is replaced: eight buttons take 33 pixels each, the picture and a
    // line, and one more line closes the row, so the last column is 8 * 33 = 264.
    EXPECT_EQ(row->GetLocalRect(), XRect(0, 0, 264, 33));

    Click(*row, 80, 10);
    // Button 2 starts at 1 + 2 * 33 = 67. The click at x = 110 below falls on button 3, which is
    // inactive.
    EXPECT_EQ(Screenshot(*row).BoundsOf(kOn), XRect(67, 1, 98, 32));
    Click(*row, 110, 10);
    Click(*row, 80, 10);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 2, 1}, {kId, 2, 0}}));
}

TEST_F(PictureButtons, PushButtonActsOnlyWhenReleasedOverIt) {
    XMultiBtn* column = window.Add<XMultiBtn>({10, 10, 20, 20}, kId);
    column->SetVertical();
    column->AddButton(off, on);
    column->AddButton(off, on);
    window.Show();

    PressMouse(*column, 10, 50);
    EXPECT_TRUE(column->IsOn(1));
    MoveMouse(*column, 10, 10);
    EXPECT_FALSE(column->IsOn(1));
    ReleaseMouse(*column, 10, 10);
    Click(*column, 10, 50);
    EXPECT_FALSE(column->IsOn(1));
    // Only the second press counts, because the first was released over the other button.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 1, 0}}));

    column->SetRadio();
    for (const int y : {50, 50, 10}) Click(*column, 10, y);
    // Clicking the radio button that is already on sends nothing, so three clicks give two
    // commands.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 1, 0}, {kId, 0, 0}}));
    EXPECT_TRUE(column->IsOn(0));
    EXPECT_FALSE(column->IsOn(1));
}

TEST_F(PictureButtons, MapKeepsOneZoneOfAGroupOn) {
    DrawPictures(90, 40);
    XPicMap* map = window.Add<XPicMap>({10, 10, 99, 39}, kId);
    map->SetPic(off, on);
    map->AddToggle({0, 0, 29, 29}, 'a', 1);
    map->AddToggle({30, 0, 59, 35}, 'b', 1);  // taller than the control
    map->AddToggle({60, 0, 89, 29}, 'c');
    window.Show();

    map->SetValue('a', 1);
    for (const int x : {10, 40, 40}) Click(*map, x, 10);
    // Zone b starts at 30 in the map and at 40 in the window. Its last row would be 45 but is cut
    // at 39, the control's edge; the shot is of the whole window so that paint outside the map
    // would show.
    EXPECT_EQ(Screenshot(window).BoundsOf(kOn), XRect(40, 10, 69, 39));
    for (const int x : {70, 10, 70}) Click(*map, x, 10);
    // Setting a from the program is not reported, nor is the zone that a group switches off. Zone
    // c has no group and flips by itself.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 'b', 1}, {kId, 'c', 1}, {kId, 'a', 1}, {kId, 'c', 0}}));
    EXPECT_EQ(map->GetValue('a'), 1);
    EXPECT_EQ(map->GetValue('z'), 0);
}

TEST_F(PictureButtons, MapButtonReportsPressAndReleaseWhileEnabled) {
    XPicMap* map = window.Add<XPicMap>({10, 10, 99, 39}, kId);
    map->AddButton({0, 0, 29, 29}, 's');
    window.Show();

    map->Disable('s');
    Click(*map, 10, 10);
    map->Enable('s');
    Click(*map, 10, 10);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 's', 1}, {kId, 's', 0}}));
    EXPECT_EQ(map->GetValue('s'), 0);
}

}  // namespace
}  // namespace vorlane::test
