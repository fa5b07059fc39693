/*
 * Runs the loop search window on recorded keys and checks its faders, its view, its playing and
 * its worker. Run() prepares the project, opens the window and plays a script inside it; results
 * that belong to the project are checked after Run() returns. A search runs in the background, so
 * scripts wait with AwaitEnd() before they look at loops.
 */
#include <filesystem>
#include <limits>
#include <optional>

#include <gmock/gmock.h>

#include "app/MainMessages.h"
#include "app/windows/WLooper.h"
#include "support/app/AppTest.h"
#include "support/audio/Probes.h"
#include "support/toolkit/Screenshot.h"
#include "support/toolkit/User.h"
#include "toolkit/controls/XFader.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;

constexpr int kRate = 44100;
constexpr XColor kWaveColor{100, 140, 240};
constexpr XColor kLoopColor{240, 240, 140};

/// Three recorded keys; the window shows the first.
class WLooperTest : public AppTest {
protected:
    WLooperTest() { project.Map({60, 64, 67}, {127}); }

    void Run(const std::function<void()>& script) {
        project.RecordTones(project.Program(), kRate);
        OpenProject();
        // A mark for later: it becomes 0 once loops have been made, and stays 7 if no search got
        // that far.
        g_vlp->CurrentProgram()->SetPlayerCrossFade(7);
        window.emplace();
        window->SetSample(&Sample(60));
        desktop.WhenModal([&](XWindow&) {
            script();
            // ShowModal() returns only when the window closes, so a script that leaves it open
            // gets it closed here.
            if (window->IsVisible()) Click(Control(WLooper::kCancel));
        });
        window->ShowModal(parent.GetHandle());
        // The window goes first, so events still queued are handled without it.
        window.reset();
        HandleEvents();
    }

    XControl& Control(int command) { return *FindControl(*window, command); }
    int Fader(int command) { return FindControl<XFader>(*window, command)->GetValueInt(); }
    // Start, end and size of the search regions, in percent of the sample.
    std::vector<int> Regions() {
        return {Fader(WLooper::kSearchStart), Fader(WLooper::kSearchEnd), Fader(WLooper::kSearchSize)};
    }
    // The tabs are 126 pixels wide and follow the order of LoopType.
    void ChooseTab(LoopType type) { Click(Control(WLooper::kTabs), 60 + 126 * static_cast<int>(type), 10); }
    // The Cancel button is labelled Close whenever no search is running.
    void AwaitEnd() {
        EXPECT_TRUE(RunUntil([&] { return Control(WLooper::kCancel).GetLabel() == "Close"; }));
    }

    static VlpSamp& Sample(int key) { return g_vlp->CurrentProgram()->GetSample(key, 127); }
    static std::vector<bool> Looped() { return {Sample(60).IsLooped(), Sample(64).IsLooped(), Sample(67).IsLooped()}; }

    std::optional<WLooper> window;
};

TEST_F(WLooperTest, KeepsTheSearchRegionsApart) {
    Run([&] {
        EXPECT_THAT(Regions(), ElementsAre(50, 50, 5));
        EXPECT_FALSE(Control(WLooper::kSearchEnd).IsVisible());
        ChooseTab(LoopType::kLong);
        EXPECT_THAT(Regions(), ElementsAre(30, 99, 30));
        EXPECT_TRUE(Control(WLooper::kSearchEnd).IsVisible());
        EXPECT_FALSE(Control(WLooper::kCycles).IsVisible());

        // One region begins at the start, the other ends at the end, and they must not overlap:
        // start + 2 * size <= end. With end 80 and size 10, a start of 75 becomes 60; with start
        // 25, an end of 0 becomes 45; between 25 and 75 a size of 90 becomes 25. The size is at
        // least 5 and the quality at most 20.
        const struct {
            int command;
            int value;
            int shown;
        } steps[] = {
            {WLooper::kSearchSize, 2, 5},    {WLooper::kSearchSize, 10, 10},  {WLooper::kSearchEnd, 80, 80},
            {WLooper::kSearchStart, 75, 60}, {WLooper::kSearchStart, 25, 25}, {WLooper::kSearchEnd, 0, 45},
            {WLooper::kSearchEnd, 75, 75},   {WLooper::kSearchSize, 90, 25},  {WLooper::kQuality, 25, 20},
        };
        for (const auto [command, value, shown] : steps) {
            window->ControlCommand(command, value, 0);
            EXPECT_EQ(Fader(command), shown) << command << " set to " << value;
        }
    });
    // The settings hold fractions where the faders show percent, and they are kept although Run()
    // leaves by Cancel.
    EXPECT_EQ(
        g_vlp->settings.autoLoop,
        (AutoLoopSettings{
            .type = LoopType::kLong, .searchStart = 0.25f, .searchEnd = 0.75f, .searchSize = 0.25f, .quality = 20}));
}

TEST_F(WLooperTest, TheRegionsAndTheirSizeCanBeDragged) {
    project.settings.autoLoop = {.type = LoopType::kLong, .searchStart = 0.1f, .searchEnd = 0.9f, .searchSize = 0.2f};
    Run([&] {
        XControl& view = Control(WLooper::kView);
        const XRect rect = view.GetLocalRect();
        const auto drag = [&](double from, double to, int y) {
            DragMouse(view, {static_cast<int>(from * rect.right), y}, {static_cast<int>(to * rect.right), y});
            return Regions();
        };
        // The regions cover 10 to 30 and 70 to 90, so a drag from 50 takes hold of neither.
        EXPECT_THAT(drag(0.5, 0.6, 50), ElementsAre(10, 90, 20));
        EXPECT_THAT(drag(0.2, 0.305, 50), ElementsAre(20, 90, 20));
        // The movement of 40 would take the end to 130; it stops at 100.
        EXPECT_THAT(drag(0.8, 1.2, 50), ElementsAre(20, 100, 20));
        // Near the bottom edge a drag changes the size instead. The second region starts at 80;
        // pulling that border left by about 10 makes both regions 30 wide. The next drag pulls the
        // right border of the first region, at 50, back to about 30.
        EXPECT_THAT(drag(0.81, 0.705, rect.bottom - 3), ElementsAre(20, 100, 30));
        EXPECT_THAT(drag(0.49, 0.295, rect.bottom - 3), ElementsAre(20, 100, 10));
    });
}

TEST_F(WLooperTest, LoopsTheSelectedSamplesOrAll) {
    project.settings.autoLoop.crossFadeFrames = 100;
    Run([&] {
        // Keeps the audio running on another thread for the whole script, so the searches run
        // beside a live engine.
        const BusyThread clock([&] { audio->Step(); });
        EXPECT_GT(Screenshot(Control(WLooper::kView)).Count(kWaveColor), 0);
        EXPECT_EQ(Screenshot(Control(WLooper::kView)).Count(kLoopColor), 0);

        Sample(64).SetSelected(true);
        Click(Control(WLooper::kLoopSelected));
        AwaitEnd();
        EXPECT_THAT(Looped(), ElementsAre(false, true, false));
        // The window opened on key 60, which has no loop, so this colour shows that the view has
        // moved on to key 64.
        EXPECT_GT(Screenshot(Control(WLooper::kView)).Count(kLoopColor), 0);

        // Without its file key 60 cannot be looped; the search has to pass over it and still reach
        // key 67.
        std::filesystem::remove(g_vlp->CurrentProgram()->SamplePath(60, 127));
        Click(Control(WLooper::kLoopAll));
        AwaitEnd();
    });

    EXPECT_THAT(Looped(), ElementsAre(false, true, true));
    EXPECT_EQ(Sample(67).GetLoopFade(), 100);
    EXPECT_TRUE(Sample(64).IsSelected());
    EXPECT_EQ(g_vlp->CurrentProgram()->GetPlayerCrossFade(), 0);
    EXPECT_EQ(parent.messages, SentList(4, {kMainLoopsChanged}));
}

TEST_F(WLooperTest, PlaysTheLatestSampleWithItsNewLoop) {
    Run([&] {
        Click(Control(WLooper::kPlay));
        EXPECT_NEAR(Pitch(Channel(audio->Step(Signal(kRate)), 0), kRate), KeyFrequency(60), 1);
        Click(Control(WLooper::kLoopAll));
        // Starting a search has to silence the sample that is playing.
        EXPECT_EQ(Peak(audio->Step()), 0);
        AwaitEnd();

        Click(Control(WLooper::kPlay));
        // Four seconds go by, far more than the one second recorded, so what sounds afterwards can
        // only come from the loop. Its pitch is that of key 67, the last one looped.
        audio->Step(Signal(4 * kRate));
        EXPECT_NEAR(Pitch(Channel(audio->Step(Signal(kRate)), 0), kRate), KeyFrequency(67), 1);
    });
}

TEST_F(WLooperTest, StoppingOrClosingEndsTheSearchFirst) {
    const auto searchLong = [&] {
        Click(Control(WLooper::kLoopAll));
        // Waits until the worker is inside the first sample, so that stopping meets a search in
        // progress.
        EXPECT_TRUE(RunUntil([&] { return FindLabeled(*window, "Looping Sample Song127_c3") != nullptr; }));
    };
    // So many passes that no search ends by itself. The window would not let a user ask for them.
    Run([&] {
        g_vlp->settings.autoLoop.quality = std::numeric_limits<std::int32_t>::max();
        searchLong();
        // During a search this button only stops it. The window stays open, and a second search
        // can start.
        Click(Control(WLooper::kCancel));
        AwaitEnd();
        EXPECT_TRUE(window->IsVisible());

        searchLong();
        // Escape closes the window in the middle of a search, which has to end before the window
        // is destroyed.
        PressKey(*window, kKeyEscape);
    });

    EXPECT_THAT(Looped(), ElementsAre(false, false, false));
    EXPECT_EQ(g_vlp->CurrentProgram()->GetPlayerCrossFade(), 7);
    g_bus->Start();
    audio->Step();  // the audition source is gone, and must not be called
}

}  // namespace
}  // namespace vorlane::test
