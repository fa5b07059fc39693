/*
 * Tests the wave view by clicking and dragging at known pixels, then reading back screenshots,
 * positions and the commands sent to its parent. The fixture records a sample to a file and loads
 * it into the memory source that is given to the view. Unzoomed, pixel x stands for frame x * 992;
 * MaxZoom goes down to 2 frames a pixel.
 */
#include "app/views/XVorlane.h"
#include "audio/MemoPool.h"
#include "audio/MemoSamp.h"
#include "support/project/TestProject.h"
#include "support/toolkit/ToolkitTest.h"

namespace vorlane::test {
namespace {

constexpr int kCommand = 252;
constexpr int kFrames = 220'500;
constexpr int kWidest = 992;  // frames per pixel
constexpr XColor kLeftColor{100, 140, 240};
constexpr XColor kRightColor{225, 140, 100};

/// The wave area is 600 by 200 pixels, from (0, 12). The sample is silent but for one click in the left channel.
class WaveEditorTest : public testing::Test {
protected:
    // Frame 99500 falls inside pixel 100 and not on its edge, so drawing only each pixel's first
    // frame would miss it.
    static constexpr int kClickFrame = 100 * kWidest + 300;

    WaveEditorTest() {
        EXPECT_TRUE(source.LoadSample(project.Program().SamplePath(60, 127), sample));
        view.EnableMargins(false, true, true, true);
        view.SetSample(sample, source);
        window.Show();
    }

    VlpSamp& RecordClick() {
        Signal frames(2 * kFrames);
        // Left and right alternate, so the left value of a frame is at twice its number.
        frames[2 * kClickFrame] = 0.51f;
        return project.RecordFrames(project.Program(), 60, 127, frames);
    }

    TestDesktop desktop;
    TestProject project;
    // The call needs the project declared above it, and writes the file that the constructor
    // loads.
    VlpSamp& sample = RecordClick();
    MemoPool pool;
    MemoSamp source{pool};
    RecordingWindow window{800, 300};
    XVorlane& view = *window.Add<XVorlane>({0, 0, 617, 227}, kCommand);
};

TEST_F(WaveEditorTest, ASingleFrameShowsInItsChannelAtEveryScale) {
    // The left channel is centred on y = 62 and the right on y = 162. The click of 0.51 rises 24
    // pixels, to y = 38.
    EXPECT_EQ(Screenshot(view).BoundsOf(kLeftColor), XRect(2, 38, 221, 62));
    EXPECT_EQ(Screenshot(view).BoundsOf(kRightColor), XRect(2, 162, 221, 162));
    EXPECT_THAT(Pixel(view, 100, 38), IsColor(kLeftColor));

    view.MaxZoom(kClickFrame);
    EXPECT_THAT(Pixel(view, 250, 38), IsColor(kLeftColor));
    EXPECT_EQ(Screenshot(view).BoundsOf(kRightColor)->Height(), 1);

    DragMouse(view, {610, 200}, {610, 20});  // the level slider
    EXPECT_THAT(Pixel(view, 250, 13), IsColor(kLeftColor));
}

TEST_F(WaveEditorTest, MarkersReportWhereTheyAreDragged) {
    sample.SetLoop(50 * kWidest, kFrames - 1, LoopMode::kNone);
    // The loop start is at x = 50, but with the loop off it cannot be caught.
    Click(view, 50, 100);
    EXPECT_EQ(window.TakeCommands(), SentList{});

    PressMouse(view, 223, 5);
    MoveMouse(view, 200, 280);
    MoveMouse(view, 610, 100);  // outside the wave
    ReleaseMouse(view, 610, 100);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kCommand, XVorlane::kSampleEnd, 223 * kWidest},
                                               {kCommand, XVorlane::kSampleEnd, 200 * kWidest}}));

    sample.SetLoopMode(LoopMode::kForward);
    // The loop start is caught 3 pixels to its right, but not 3 to its left or 4 to its right.
    for (const int x : {47, 53, 54, 222}) Click(view, x, 100);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kCommand, XVorlane::kLoopStart, 53 * kWidest},
                                               {kCommand, XVorlane::kLoopEnd, 222 * kWidest}}));

    // MaxZoom puts its frame at x = 250, so x = 0 is frame 504 - 2 * 250 = 4.
    view.MaxZoom(504);  // the start is two pixels out of sight
    Click(view, 0, 100);
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

TEST_F(WaveEditorTest, ADragEndsWithItsSample) {
    PressMouse(view, 1, 100);
    window.TakeCommands();
    // Setting a sample ends the drag, even if it is the same sample.
    view.SetSample(sample, source);
    MoveMouse(view, 50, 100);
    ReleaseMouse(view, 50, 100);
    view.Reset();
    Click(view, 1, 100);
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

TEST_F(WaveEditorTest, ZoomsAndScrolls) {
    // Dragging upwards zooms in around the mouse: x = 100 keeps its frame while the scale goes
    // from 992 to 2 frames a pixel.
    DragMouse(view, {100, 200}, {100, 60});
    EXPECT_EQ(view.xtos(100), 100 * kWidest);
    EXPECT_EQ(view.xtos(101), 100 * kWidest + 2);

    DragMouse(view, {200, 220}, {790, 220});
    EXPECT_THAT(view.xtos(0), testing::AllOf(testing::Gt(kFrames - 3000), testing::Lt(kFrames)));
    DragMouse(view, {590, 220}, {400, 220});
    EXPECT_EQ(view.xtos(1), kWidest);

    // Frame 100 is too near the start to stand at x = 250, so the view begins at frame 0.
    view.MaxZoom(100);
    EXPECT_EQ(view.xtos(1), 2);
}

TEST_F(WaveEditorTest, TheCornerButtonAsksForTheFullSizeAndBack) {
    Click(view, 610, 5);
    // Released away from the button, the press has no effect.
    DragMouse(view, {610, 5}, {500, 5});
    Click(view, 610, 5);
    EXPECT_EQ(window.TakeCommands(),
              (SentList{{kCommand, XVorlane::kFullSize, 1}, {kCommand, XVorlane::kFullSize, 0}}));
}

TEST_F(WaveEditorTest, ACrossFadeShowsOnceItIsTenPixelsWide) {
    constexpr XColor kFadeColor{180, 100, 120};
    sample.SetLoop(100 * kWidest, 200 * kWidest, LoopMode::kForward);
    sample.SetLoopFade(9 * kWidest);
    view.Redraw();
    EXPECT_EQ(Screenshot(view).Count(kFadeColor), 0);

    sample.SetLoopFade(40 * kWidest);
    view.Redraw();
    EXPECT_THAT(Pixel(view, 160, 100), IsColor(kFadeColor));
    // The fade runs from x = 160 to 200, so x = 170 is a quarter of the way. The gains sqrt(0.25)
    // = 0.5 and sqrt(0.75) = 0.866 stand 100 and 173 pixels above the bottom row at y = 211.
    for (const int y : {211 - 100, 211 - 173}) EXPECT_THAT(Pixel(view, 170, y), IsColor(kFadeColor));
}

}  // namespace
}  // namespace vorlane::test
