/*
 * Tests the key map view with simulated clicks, drags and dropped files on a grid of three keys by
 * three velocities. The fixture ties the view to a program; the tests then compare the view's
 * answers with the selection marks and samples in that program, and with the commands that the
 * parent window receives. A key or velocity of -1 stands for none.
 */
#include <filesystem>

#include "app/views/XKeymap.h"
#include "support/project/TestProject.h"
#include "support/toolkit/ToolkitTest.h"

namespace vorlane::test {
namespace {

using Cells = std::vector<CMapping::Cell>;
constexpr int kCommand = 235;

/// One octave at 100 pixels a white key, and 2 pixels a velocity. The columns' borders are at x = 125, 175, 300 and
/// 575, the rows' at y = 262, 176, 96 and 2.
class KeymapTest : public testing::Test {
protected:
    KeymapTest() {
        project.SetKeyRange(62, 69);
        project.Map({62, 64, 67}, {40, 80, 120});
        map.SetProgram(&program);
        map.DisplayZones(true);
        window.EnableDropFile();
        window.Show();
    }

    // Reads the marks from the program's samples and not from the view, which proves that a
    // selection has reached the data.
    Cells Marked() {
        Cells cells = project.Cells();
        std::erase_if(cells, [&](auto cell) { return !program.GetSample(cell.key, cell.velocity).IsSelected(); });
        return cells;
    }

    // The order matters: program refers into project and map into window, and the window is
    // destroyed before the project that its view shows.
    TestDesktop desktop;
    TestProject project;
    VlpProg& program = project.Program();
    RecordingWindow window{800, 300};
    XKeymap& map = *window.Add<XKeymap>({0, 0, 699, 262}, kCommand);
};

TEST_F(KeymapTest, AClickSelectsTheZoneUnderIt) {
    // The points lie at the borders. A border column belongs to the zone on its right, x = 175 to
    // key 64, and a border row to the zone above, y = 176 to velocity 80. Beside the zones the
    // missed part is -1, the other part is still sent, and nothing is marked.
    for (const auto& [x, y, key, velocity] : std::vector<std::array<int, 4>>{{125, 177, 62, 40},
                                                                             {175, 176, 64, 80},
                                                                             {124, 200, -1, 40},
                                                                             {574, 3, 67, 120},
                                                                             {575, 97, -1, 80},
                                                                             {200, 2, 64, -1}}) {
        Click(map, x, y);
        EXPECT_EQ(window.TakeCommands(), (SentList{{kCommand, key, velocity}}));
        EXPECT_EQ(Marked(), key < 0 || velocity < 0 ? Cells{} : (Cells{{key, velocity}}));
    }
}

TEST_F(KeymapTest, ARubberBandSelectsEveryZoneThatItTouches) {
    // The first band reaches 5 pixels into key 64, which is enough to take it. The empty third
    // case shows that a new band drops the old selection. The last band stays above the top row's
    // border at y = 2 and takes every velocity of key 67.
    const std::vector<std::pair<XRect, Cells>> cases{
        {{10, 150, 180, 290}, {{62, 40}, {62, 80}, {64, 40}, {64, 80}}},
        {{290, 0, 650, 50}, {{64, 120}, {67, 120}}},
        {{580, 50, 650, 200}, {}},
        {{310, 0, 320, 1}, {{67, 40}, {67, 80}, {67, 120}}},
    };
    for (const auto& [band, cells] : cases) {
        DragMouse(map, {band.left, band.top}, {band.right, band.bottom});
        EXPECT_EQ(Marked(), cells);
        EXPECT_EQ(map.SelectCount(), std::ssize(cells));
        EXPECT_EQ(map.GetNextSelectedNote(-1), cells.empty() ? -1 : cells.front().key);
        EXPECT_EQ(map.GetNextSelectedVelo(-1), cells.empty() ? -1 : cells.front().velocity);
    }
    // Unlike a click, a band sends no command.
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

TEST_F(KeymapTest, DeletesTheSelectionOnlyAndItsFilesOnRequest) {
    project.RecordTones(program, 100);
    // Nothing is selected yet, so all nine samples must stay.
    map.DeleteSelectedSamples(true);
    EXPECT_EQ(program.RecordCount(), 9);

    for (const auto& [key, withFiles] : {std::pair{62, false}, {64, true}}) {
        const std::string path = program.SamplePath(key, 80);
        map.Select(key, 80);
        map.DeleteSelectedSamples(withFiles);
        EXPECT_FALSE(program.IsRecorded(key, 80));
        EXPECT_EQ(std::filesystem::exists(path), !withFiles);
    }
    EXPECT_EQ(program.RecordCount(), 7);
}

TEST_F(KeymapTest, ColoursShowWhatIsRecordedLoopedAndSelected) {
    project.Record(program, 64, 80, Noise(100));
    project.Record(program, 64, 120, Noise(100)).SetLoop(10, 90, LoopMode::kForward);
    map.Select(64, 80);

    // These are the rows of key 64 from the bottom up: empty, recorded, and recorded with a loop.
    // The brightness grows by a sixth with each row.
    EXPECT_THAT(Pixel(map, 200, 200), IsColor(XColor(120, 120, 140) * (3.0f / 6)));
    EXPECT_THAT(Pixel(map, 200, 150), IsColor(XColor(130, 150, 220) * (4.0f / 6)));
    EXPECT_THAT(Pixel(map, 200, 50), IsColor(XColor(100, 100, 255) * (5.0f / 6)));
    // The yellow frame stays inside the selected zone, whose borders are x = 175 and 300, y = 96
    // and 176.
    EXPECT_EQ(Screenshot(map).BoundsOf({255, 255, 0}), XRect(176, 97, 299, 175));
}

TEST_F(KeymapTest, TheFirstFileDroppedOnAZoneGoesToThatZone) {
    testing::MockFunction<void(VlpProg&, int, int, const std::string&)> handler;
    // One call is expected, so a call for the second file or for the later drop beside the zones
    // fails the test.
    EXPECT_CALL(handler, Call(testing::Ref(program), 67, 40, "/a.wav"));
    map.SetDropHandler(handler.AsStdFunction());
    DropFiles(map, {"/a.wav", "/b.wav"}, 400, 200);
    EXPECT_EQ(Screenshot(map).Count({255, 0, 0}), 0);

    EXPECT_TRUE(DragFiles(map, {"/c.wav"}, {{200, 150}}));
    EXPECT_EQ(Screenshot(map).BoundsOf({255, 0, 0}), XRect(176, 97, 299, 175));
    // Let go beside the zones, it must not replace the sample that it last passed over.
    DropFiles(map, {"/c.wav"}, 650, 150);
}

TEST_F(KeymapTest, DoesNothingWithoutAProgram) {
    map.Select(64, 80);
    // The sample selected above belongs to the program, so without one the view must count none.
    map.SetProgram(nullptr);
    Click(map, 200, 150);
    DragMouse(map, {130, 10}, {400, 200});
    map.DeleteSelectedSamples(true);
    EXPECT_FALSE(DragFiles(map, {"/a.wav"}, {{200, 150}}));
    EXPECT_EQ(map.SelectCount(), 0);
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

}  // namespace
}  // namespace vorlane::test
