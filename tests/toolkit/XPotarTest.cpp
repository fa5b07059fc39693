/*
 * Tests a knob turned by dragging up and down, and an endless encoder that reports steps instead
 * of a value. The knob keeps its value within a range and sends it to the window multiplied by
 * 1000, whether the mouse or the program set it. Its dot and its pictures are checked in
 * screenshots.
 */
#include <cmath>
#include <utility>

#include "support/TempDir.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XAlpha.h"
#include "toolkit/controls/XPotar.h"

namespace vorlane::test {
namespace {

constexpr int kId = 7;

class Knob : public ToolkitTest {
protected:
    // The member below is initialised before this body runs, so the knob is in the window when it
    // is shown.
    Knob() { window.Show(); }

    XPotar* knob = window.Add<XPotar>({100, 100, 139, 139}, kId);
};

TEST_F(Knob, TurnsAStepForTwoPixelsAndFinelyWithShift) {
    knob->SetRange(0, 1000, 50, 5);
    PressMouse(*knob, 20, 20);
    MoveMouse(*knob, 20, 10);
    MoveMouse(*knob, 20, 0, kModifierShift);
    MoveMouse(*knob, 20, -80);
    MoveMouse(*knob, 20, -90);
    MoveMouse(*knob, 20, -88);
    ReleaseMouse(*knob, 20, -88);
    // Ten pixels up are five steps: 5 * 50 = 250, then 5 * 5 = 25 more with Shift. The drag to -80
    // stops at 1000 and the one to -90 changes nothing. Two pixels back give 950 at once, so the
    // overshoot is not kept.
    EXPECT_EQ(window.TakeCommands(),
              (SentList{{kId, 250'000, 0}, {kId, 275'000, 0}, {kId, 1'000'000, 0}, {kId, 950'000, 0}}));
}

TEST_F(Knob, ReportsWhatTheProgramSetsToo) {
    // Silence in decibels is minus infinity.
    for (const float value : {0.0f, 0.0f, 2.0f, 2.0f, 1.0f, -INFINITY, NAN}) knob->SetValue(value);
    // Repeating the same request is not reported, but 1 after 2 is, although both end at 1000.
    // Minus infinity and NaN both end at the lower limit.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 0, 0}, {kId, 1000, 0}, {kId, 1000, 0}, {kId, 0, 0}, {kId, 0, 0}}));
    EXPECT_EQ(knob->GetValue(), 0.0f);
}

TEST_F(Knob, MovesItsDotFromTheLowerLeftOverTheTopToTheLowerRight) {
    knob->SetDot(20.5f, 20.5f, 10);
    const auto dot = [&] {
        // The dot's centre lies three pixels in from the left and top of its bounds.
        const XRect bounds = Screenshot(*knob).BoundsOf({0, 0, 30}).value();
        return XPoint{bounds.left + 3, bounds.top + 3};
    };
    for (const auto& [value, place] : {std::pair{0.0f, XPoint{16, 29}}, {0.5f, {20, 10}}, {1.0f, {24, 29}}}) {
        knob->SetValue(value);
        EXPECT_EQ(dot(), place) << value;
    }
    // In an empty range the value has no share to compute; the dot must go to its start instead of
    // a place divided by zero.
    knob->SetRange(1, 1, 0);
    knob->Redraw();
    EXPECT_EQ(dot(), (XPoint{16, 29}));
}

TEST_F(Knob, ShowsItsSecondPictureWhileHeld) {
    const TempDir folder;
    WritePng(folder / "idle.png", 40, 40, {0, 0, 255});
    WritePng(folder / "held.png", 40, 40, kWhite);
    knob->SetPic(folder / "idle.png", folder / "held.png");

    PressMouse(*knob, 20, 20);
    EXPECT_THAT(Pixel(*knob, 5, 5), IsColor(kWhite));
    ReleaseMouse(*knob, 20, 20);
    EXPECT_THAT(Pixel(*knob, 5, 5), IsColor({0, 0, 255}));
}

TEST_F(Knob, WithoutEndsReportsTheStepsTurned) {
    XAlpha* encoder = window.Add<XAlpha>({10, 100, 49, 139}, kId);
    PressMouse(*encoder, 20, 20);
    for (const int y : {19, 18, 12, 22}) MoveMouse(*encoder, 20, y);
    encoder->SetStep(0, 0);
    MoveMouse(*encoder, 20, 23);
    ReleaseMouse(*encoder, 20, 23);
    // One pixel is half a step and gives 0, and the next completes it and gives 1. Six pixels up
    // give 3 and ten down give -5. With a step of 0 a move still gives a finite count.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 0, 0}, {kId, 1, 0}, {kId, 3, 0}, {kId, -5, 0}, {kId, -2, 0}}));
}

}  // namespace
}  // namespace vorlane::test
