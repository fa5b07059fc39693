/*
 * Tests controls that display a level or progress: a two-channel LED meter, a progress bar and a
 * picture animation. The meter tests feed levels or sample buffers and then read the LEDs back
 * from pixels with Height, which counts up to the highest one lit, so a peak above the bar counts
 * too. Odd input such as NaN, negative or huge values must leave the drawing within its bounds.
 */
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XAnim.h"
#include "toolkit/controls/XProgress.h"
#include "toolkit/controls/XVuMeter.h"

namespace vorlane::test {
namespace {

constexpr XColor kRed{255, 0, 0};
constexpr XColor kGreen{0, 255, 0};

/// Two bars of 20 LEDs.
class Meter : public ToolkitTest {
protected:
    Meter() { window.Show(); }

    // LEDs are three pixels apart and counted from the bottom: LED 0 is at y = 57 and LED 19 at y
    // = 0.
    XColor Led(int channel, int led) { return Pixel(*meter, 4 + 8 * channel, 57 - 3 * led); }
    /// How many LEDs there are up to the highest that is lit.
    int Height(int channel) {
        int leds = 20;
        while (leds > 0 && Led(channel, leds - 1) == kBlack) --leds;
        return leds;
    }
    // The third level has no bar, and the meter must do without it.
    void Show(float left, float right = 0.0f) { meter->SetLevel(std::vector{left, right, 1.0f}); }

    XVuMeter* meter = window.Add<XVuMeter>({10, 10, 26, 69});
};

TEST_F(Meter, LightsLedsOnADecibelScale) {
    meter->SetPeak(false);
    // From 0.5 to 0.05 the level drops by 20 dB, which costs 9 of the 20 LEDs.
    for (const auto& [level, leds] : {std::pair{0.5f, 17}, {0.05f, 8}, {0.005f, 0}, {-1.0f, 0}, {NAN, 0}, {9.0f, 20}}) {
        Show(0.0f, level);
        EXPECT_EQ(std::pair(Height(0), Height(1)), std::pair(0, leds)) << level;
    }
    // The last level of the loop lit the whole bar, so the colours of all its parts can be read
    // here.
    EXPECT_THAT(Led(1, 13), IsColor(kGreen));
    EXPECT_THAT(Led(1, 14), IsColor({255, 255, 0}));
    EXPECT_THAT(Led(1, 17), IsColor({255, 255, 0}));
    EXPECT_THAT(Led(1, 18), IsColor(kRed));

    meter->SetGradient();
    meter->Redraw();
    EXPECT_THAT(Led(1, 0), IsColor({0, 0, 255}));
    // LED 19 is 19/20 of the way from blue to red: 255 * 19 / 20 gives 242, and 13 are left for
    // blue.
    EXPECT_THAT(Led(1, 19), IsColor({242, 0, 13}));
}

TEST_F(Meter, LetsAPeakFallEverFasterUnlessItIsHeld) {
    Show(0.3f);
    // The bar itself is gone, so this is the peak alone. It falls with each level shown, by one
    // LED more each time: 1, 2, 3, 4, 5. At -1 nothing is lit.
    for (const int peak : {15, 14, 12, 9, 5, 0, -1}) {
        Show(0.0f);
        EXPECT_EQ(Height(0) - 1, peak);
    }

    meter->SetHold(true);
    for (const float level : {0.3f, 0.0f, 0.1f, 0.0f}) Show(level);
    // A held peak is not lowered by the smaller level 0.1 either.
    EXPECT_EQ(Height(0) - 1, 15);
    meter->Reset();
    EXPECT_EQ(Height(0), 0);
}

TEST_F(Meter, MeasuresBuffersWithoutReadingPastThem) {
    meter->SetPeak(false);
    // Samples alternate between left and right. The left peak is 0.5, taken without its sign, and
    // the last sample has no partner.
    meter->DisplayBuffer(std::vector{0.1f, 0.05f, -0.5f, 0.0f, 0.2f});
    EXPECT_EQ(std::pair(Height(0), Height(1)), std::pair(17, 8));

    // The bytes hold one whole 16-bit sample, 127 * 256 = 32512 and so nearly full scale, and half
    // of another. The count of 1000 goes far beyond them.
    meter->DisplayBuffer(std::vector<std::int8_t>{0, 127, 3}, 2, 1000);
    EXPECT_EQ(std::pair(Height(0), Height(1)), std::pair(20, 0));

    // Without channels both indexes are out of range, and the meter stays dark.
    meter->SetChannel(0);
    meter->SetLevel(1, 1.0f);
    meter->SetLevel(-1, 1.0f);
    meter->Redraw();
    EXPECT_EQ(Height(0), 0);
}

TEST_F(Meter, UncoversItsPictureFromTheBottom) {
    const TempDir folder;
    WritePng(folder / "meter.png", 14, 53, kWhite);
    meter->SetPic(folder / "meter.png");
    Show(0.0f, 0.5f);
    // Level 0.5 uncovers the picture to about the middle of the control, where the LED scale would
    // reach 17 of 20.
    EXPECT_THAT(Pixel(*meter, 10, 30), IsColor(kWhite));
    EXPECT_THAT(Pixel(*meter, 10, 29), IsColor(kBlack));
    EXPECT_THAT(Pixel(*meter, 3, 30), IsColor(kBlack));
}

using Progress = ToolkitTest;

TEST_F(Progress, FillsItsShareOfTheBarAndNoMore) {
    XProgress* bar = window.Add<XProgress>({10, 10, 113, 29});
    window.Show();
    // When nothing is filled there are no bounds, and the default rectangle gives 0.
    const auto filled = [&] { return Screenshot(*bar).BoundsOf({250, 50, 50}).value_or(XRect()).right; };

    for (const auto& [value, right] : {std::pair{0.5f, 52}, {1e30f, 102}, {NAN, 0}, {0.0f, 0}}) {
        bar->SetValue(value);
        EXPECT_EQ(filled(), right) << value;
    }
    // A maximum of 0 leaves no share to compute, and the bar must stay empty.
    bar->SetValueMax(0.0f);
    bar->SetValue(1.0f);
    EXPECT_EQ(filled(), 0);
}

using Animation = ToolkitTest;

TEST_F(Animation, GoesRoundItsPictures) {
    const TempDir folder;
    WritePng(folder / "0.png", 20, 20, kRed);
    WritePng(folder / "1.png", 20, 20, kGreen);
    XAnim* animation = window.Add<XAnim>({10, 10, 29, 29});
    window.Show();
    animation->DrawNext();  // still without pictures
    EXPECT_TRUE(animation->AddPic(folder / "0.png"));
    EXPECT_TRUE(animation->AddPic(folder / "1.png"));

    animation->SetValue(64);
    EXPECT_THAT(Pixel(*animation, 5, 5), IsColor(kGreen));
    // The second picture is the last, so the next one is the first again.
    animation->DrawNext();
    EXPECT_THAT(Pixel(*animation, 5, 5), IsColor(kRed));
}

}  // namespace
}  // namespace vorlane::test
