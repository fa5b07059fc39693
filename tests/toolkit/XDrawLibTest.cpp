/*
 * Checks the drawing library pixel by pixel: colours, outlines, lines, fills, text and pictures.
 * The Drawing fixture runs a callback as the paint routine of a black control and returns a
 * screenshot of it, so BoundsOfOthers(kBlack) measures whatever was drawn. Coordinates are
 * relative to that control, which lies away from the window's corner so that a missing offset
 * would show.
 */
#include "Probe.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/XDrawLib.h"

namespace vorlane::test {
namespace {

constexpr XColor kGray{100, 100, 100};
constexpr XColor kRed{255, 0, 0};

class Drawing : public ToolkitTest {
protected:
    /// On a black control of 100 by 40 pixels, away from the window's origin.
    Screenshot Draw(std::function<void(XDrawLib&)> draw) {
        sheet_->draw = std::move(draw);
        window.Show();
        Screenshot shot(*sheet_);
        // Callbacks often refer to locals of the test, so none may stay behind to be called by a
        // later repaint.
        sheet_->draw = nullptr;
        return shot;
    }

private:
    Probe* sheet_ = window.Add<Probe>({33, 21, 132, 60});
};

TEST(XColor, ShadesAreClampedAndKeepTheirOpacity) {
    // 255 * 2 stops at 255 and 100 * 2 gives 200, while the opacity stays at 0.5.
    EXPECT_EQ(XColor(255, 100, 0, 0.5f) * 2.0f, XColor(255, 200, 0, 0.5f));
    EXPECT_EQ(XColor(255, 0, 255, 0.5f).Inverse(), XColor(0, 255, 0, 0.5f));
    EXPECT_FALSE(XColor(0, 0, 0, 0.001f).IsTransparent());
}

TEST(XRegn, DownArrowIsCenteredAndPointsBeyondTheEndAreRefused) {
    XRegn arrow;
    arrow.CreateDownArrow({10, 0, 18, 19});
    // The arrow is 8 wide and 8 high, so it starts at (20 - 8) / 2 = 6. The first point is
    // repeated to close the outline, which makes 3 the last index.
    EXPECT_THAT(std::vector(arrow.GetPoints().begin(), arrow.GetPoints().end()),
                testing::ElementsAre(XPoint{10, 6}, XPoint{18, 6}, XPoint{14, 14}, XPoint{10, 6}));
    int x = 0;
    int y = 0;
    EXPECT_FALSE(arrow.GetPoint(4, x, y));
    EXPECT_FALSE(arrow.GetPoint(-1, x, y));
}

TEST_F(Drawing, LinesAreOnePixelWideAndIncludeBothEnds) {
    const struct {
        XPoint from, to;
        XRect bounds;
        int pixels;
    } cases[] = {
        {{2, 3}, {11, 3}, {2, 3, 11, 3}, 10},     {{5, 20}, {5, 11}, {5, 11, 5, 20}, 10},
        {{7, 7}, {7, 7}, {7, 7, 7, 7}, 1},        {{2, 3}, {11, 12}, {2, 3, 11, 12}, 10},
        {{90, 0}, {5000, 0}, {90, 0, 99, 0}, 10},
    };
    for (const auto& line : cases) {
        const Screenshot shot = Draw([&](XDrawLib& lib) { lib.DrawLines({line.from, line.to}, kRed); });
        EXPECT_EQ(shot.BoundsOfOthers(kBlack), line.bounds);
        EXPECT_EQ(shot.Count(kRed), line.pixels);
    }
    // The window still shows the last case, whose line runs to x 5000 but is cut at the control's
    // edge.
    EXPECT_EQ(Screenshot(window).Count(kRed), 10) << "nothing leaves the control";
}

TEST_F(Drawing, PolygonsFillThePixelsWhoseCentresTheyEnclose) {
    const struct {
        XRegn outline;
        XRect bounds;
        int pixels;
    } cases[] = {
        {{{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}}, {2, 2, 11, 11}, 100},
        {{{0, 0}, {10, 0}, {0, 5}, {0, 0}}, {0, 0, 8, 4}, 9 + 7 + 5 + 3 + 1},
    };
    for (const auto& [outline, bounds, pixels] : cases) {
        const Screenshot shot = Draw([&](XDrawLib& lib) { lib.FillRegn(outline, kRed); });
        EXPECT_EQ(shot.BoundsOfOthers(kBlack), bounds);
        EXPECT_EQ(shot.Count(kRed), pixels);
    }
}

TEST_F(Drawing, BevelRingsGoInwards) {
    const Screenshot shot = Draw([](XDrawLib& lib) { lib.FillSolidRect({0, 0, 9, 9}, kGray, -2); });
    EXPECT_EQ(shot.BoundsOfOthers(kBlack), XRect(0, 0, 9, 9));
    EXPECT_EQ(shot.BoundsOf(kGray), XRect(2, 2, 7, 7));
    // The two rings take the outer pixels of the rectangle, lighter by 30 on the left and darker
    // by 30 at the bottom.
    EXPECT_THAT(shot.At(1, 5), IsColor({130, 130, 130}));
    EXPECT_THAT(shot.At(5, 8), IsColor({70, 70, 70}));
}

TEST_F(Drawing, GradientSparesItsLastRowAndColumnAndNeedsAContrast) {
    const Screenshot shot = Draw([](XDrawLib& lib) {
        lib.FillGradRect({0, 0, 9, 10}, kGray, kWhite);
        // Equal colours draw nothing, and neither do the rectangle of two rows and the one with
        // swapped corners.
        lib.FillGradRect({20, 0, 29, 10}, kGray, kGray);
        lib.FillGradRect({40, 0, 49, 1}, kGray, kWhite);
        lib.FillSolidRect({69, 9, 60, 0}, kRed);
    });
    EXPECT_EQ(shot.BoundsOfOthers(kBlack), XRect(0, 0, 8, 9));
    for (int y = 1; y < 10; ++y) EXPECT_GT(shot.At(4, y).Light(), shot.At(4, y - 1).Light());

    const Screenshot oneBand = Draw([](XDrawLib& lib) { lib.FillGradRect({0, 0, 9, 10}, kGray, {103, 103, 103}); });
    // A difference of 3 is too small for a second band, so the 9 by 10 pixels keep the first
    // colour.
    EXPECT_EQ(oneBand.Count(kGray), 90);
}

TEST_F(Drawing, TextIsJustifiedAndStandsOnItsBaseline) {
    const auto ink = [&](std::string_view text, XJustify justify) {
        const auto draw = [&](XDrawLib& lib) {
            lib.SetTextColor(kWhite);
            lib.SetTextJustify(justify);
            lib.DrawText(text, {10, 0, 89, 19});
        };
        return Draw(draw).BoundsOfOthers(kBlack).value_or(XRect());
    };
    const XRect centered = ink("HEH", XJustify::kCenter);
    EXPECT_EQ(centered.bottom, 13);
    EXPECT_NEAR(centered.left - 10, 89 - centered.right, 2);
    EXPECT_NEAR(ink("HEH", XJustify::kLeft).left, 12, 1);
    EXPECT_NEAR(ink("HEH", XJustify::kRight).right, 86, 1);
    // Text too wide for its box starts at the left edge instead of running out of it.
    EXPECT_NEAR(ink("HEHHEHHEHHEHHEH", XJustify::kRight).left, 10, 1);
    // The byte 8E alone is not valid UTF-8 and is read as é.
    EXPECT_EQ(ink("H\x8E", XJustify::kLeft), ink("Hé", XJustify::kLeft)) << "Mac Roman";
}

TEST_F(Drawing, TextWrapsAtBlanksAndCutsWordsThatCannotFit) {
    Draw([](XDrawLib& lib) {
        const int limit = lib.DrawTextSize("one two").Width();
        EXPECT_EQ(lib.WrapText("one two six", limit + 1), (Log{"one two", "six"}));
        // A text exactly as wide as the limit no longer fits; it needs a pixel to spare. The cut
        // below therefore gives two letters a line, not three.
        EXPECT_EQ(lib.WrapText("one two three", limit), (Log{"one", "two", "three"}));
        EXPECT_EQ(lib.WrapText("a ééééé", lib.DrawTextSize("ééé").Width()), (Log{"a", "éé", "éé", "é"}));
        // A line takes at least one character, or wrapping would never end.
        EXPECT_EQ(lib.WrapText("ab", -5), (Log{"a", "b"}));
    });
}

TEST_F(Drawing, PicturesAreDrawnAtTheirSizeAndOthersNotAtAll) {
    const TempDir folder;
    WritePng(folder / "red.png", 6, 4, kRed);
    WriteFile(folder / "text.png", "no picture");
    XPic picture;
    const auto draw = [&](XDrawLib& lib) { lib.DrawPic(picture, 3, 5); };

    ASSERT_TRUE(picture.Load(folder / "red.png"));
    EXPECT_EQ(Draw(draw).BoundsOf(kRed), XRect(3, 5, 8, 8));
    for (const std::string& name : {folder / "text.png", std::string("missing.png")}) {
        // A failed load must also drop the picture loaded before, or the red one would be drawn
        // again.
        EXPECT_FALSE(picture.Load(name));
        EXPECT_EQ(Draw(draw).BoundsOfOthers(kBlack), std::nullopt);
    }
}

}  // namespace
}  // namespace vorlane::test
