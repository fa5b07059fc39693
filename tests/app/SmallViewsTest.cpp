/*
 * Drives three small controls in a test window, by mouse or by direct calls. The fader and the
 * keyboard write straight into the CMapping they are given, so their results are read from there;
 * the monitor is checked through the lines it lists.
 */
#include "app/views/XMidiMon.h"
#include "app/views/XMyKeyboard.h"
#include "app/views/XVeloFader.h"
#include "support/toolkit/ToolkitTest.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;
using SmallViewsTest = ToolkitTest;
constexpr int kCommand = 234;

TEST_F(SmallViewsTest, TheFaderAddsMovesAndRemovesVelocities) {
    CMapping mapping;
    auto& fader = *window.Add<XVeloFader>({0, 10, 39, 272}, kCommand);
    fader.SetMapping(&mapping);
    window.Show();
    // Two pixels per velocity, counted upward from y = 260: velocity 60 lies at y = 140.
    const auto at = [](int velocity) { return XPoint{20, 260 - 2 * velocity}; };

    struct Step {
        XPoint from, to;
        int reported;
        std::vector<int> after;
    };
    // The steps build on one another, as the mapping is not reset. A press at 64 is 4 away from 60
    // and grabs it; one at 75 is 5 away from 70 and adds a layer. Dragging past the top removes
    // the layer and reports -1.
    for (const Step& step : std::vector<Step>{
             {at(60), at(60), 60, {60}},
             {at(64), at(70), 70, {70}},      // near enough to take hold of it
             {at(75), at(75), 75, {70, 75}},  // too far
             {at(75), at(70), 75, {70, 75}},  // that place is taken
             {at(70), {20, -5}, -1, {75}},
             {{20, 262}, at(1), 1, {1, 75}},
         }) {
        DragMouse(fader, step.from, step.to);
        EXPECT_EQ(window.TakeCommands(), (SentList{{kCommand, step.reported, 0}}));
        EXPECT_EQ(mapping.Velocities(), step.after);
    }
}

TEST_F(SmallViewsTest, TheKeyboardTogglesTheKeysOfItsMapping) {
    CMapping mapping;
    mapping.SetKeyRange(62, 71);
    auto& keyboard = *window.Add<XMyKeyboard>({0, 0, 349, 39}, kCommand);
    keyboard.SetWorkingMode(XKeyboard::WorkingMode::kToggle);
    window.Show();
    // Without a mapping this click must leave no trace, or the next click at 75 would switch the
    // key off again.
    Click(keyboard, 75, 35);

    keyboard.SetMapping(&mapping);
    // Seven white keys share the width, 50 pixels each. So 25 hits key 60, outside the range, and
    // 125 switches key 64 on and off again.
    for (const int x : {25, 75, 125, 175, 125}) Click(keyboard, x, 35);
    EXPECT_THAT(mapping.Keys(), ElementsAre(62, 65));
}

TEST_F(SmallViewsTest, TheMonitorListsTheNewestEventsThatFit) {
    auto& monitor = *window.Add<XMidiMon>({0, 0, 120, 59});
    // Six events meet room for five lines, so this oldest one drops out.
    monitor.AddMidiNote(0, 1, 1);
    monitor.AddMidiNote(0, 60, 100);
    monitor.AddMidiNote(15, 61, 0);
    monitor.AddMidiProg(1, 5);
    monitor.AddMidiCtrl(2, 10, 64);
    monitor.AddMidiCtrl(2, 64, 127);
    EXPECT_EQ(monitor.GetLines(), (std::vector<XMidiMon::Line>{{" 3", "Sustain", "127"},
                                                               {" 3", "Control  10", " 64"},
                                                               {" 2", "ProgramCh.", " 5"},
                                                               {"16", "Note off", "C#3"},
                                                               {" 1", "Note on", "C3"}}));

    monitor.Resize({0, 0, 120, 999}, false);
    for (int program = 0; program <= 50; ++program) monitor.AddMidiProg(0, program);
    // Of the programs 0 to 50 the oldest is gone: the list keeps 50 lines, even where the height
    // has room for more.
    EXPECT_EQ(monitor.GetLines().back().value, " 1");
}

}  // namespace
}  // namespace vorlane::test
