/*
 * Drags and sets faders, and checks the reported values and the place of the thumb. Mouse input
 * sends commands, while changes made by the program send none.
 */
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XFader.h"

namespace vorlane::test {
namespace {

constexpr int kId = 7;
constexpr XColor kThumb{160, 160, 220};

using Fader = ToolkitTest;

TEST_F(Fader, ReportsEachChangeOfADragOnceAndStaysInRange) {
    XFader* fader = window.Add<XFader>({100, 10, 199, 25}, kId);
    fader->SetRange(1, 32);
    window.Show();

    PressMouse(*fader, 50, 5);
    for (const int x : {51, 99, 180, 0, -80}) MoveMouse(*fader, x, 40);
    ReleaseMouse(*fader, -80, 40);
    MoveMouse(*fader, 50, 5);
    // Five moves give two commands after the press: 51 still means 17, and 180 and -80 stay at the
    // limits already reported.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 17, 0}, {kId, 32, 0}, {kId, 1, 0}}));
}

TEST_F(Fader, GrowsUpwardsWhenItIsTall) {
    XFader* fader = window.Add<XFader>({10, 10, 29, 109}, kId);
    window.Show();
    // The lowest value is at the bottom, so a click on row 0 gives the highest, 99.
    EXPECT_EQ(Screenshot(*fader).BoundsOf(kThumb), XRect(3, 88, 16, 96));

    Click(*fader, 10, 0);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 99, 0}}));
    fader->SetValue(1.0f);
    EXPECT_EQ(Screenshot(*fader).BoundsOf(kThumb), XRect(3, 3, 16, 11));
}

TEST_F(Fader, TakesValuesAndRangesFromTheProgramSilently) {
    XFader* fader = window.Add<XFader>({10, 10, 109, 25}, kId);
    window.Show();

    fader->SetRange(1, 64);
    EXPECT_EQ(fader->GetValueInt(), 1);
    fader->SetValue(0.5f);
    // 1 + 0.5 * 63 is 32.5, cut to 32.
    EXPECT_EQ(fader->GetValueInt(), 32);
    EXPECT_FLOAT_EQ(fader->GetValueNorm(), 0.5f);

    // An empty range keeps the value but has no span to divide by, so the normalised value is 0.
    fader->SetRange(0, 0);
    fader->Redraw();
    EXPECT_EQ(fader->GetValueInt(), 32);
    EXPECT_EQ(fader->GetValueNorm(), 0.0f);
    EXPECT_EQ(Screenshot(*fader).BoundsOf(kThumb), XRect(3, 3, 11, 12));
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

}  // namespace
}  // namespace vorlane::test
