/*
 * Drives the recording window through whole modal sessions against a fake audio system, and checks
 * its list, the messages to its parent, the alerts and what lands on disk. Run opens the project,
 * shows the window and lets a test's script act in it. The tests move the audio clock themselves:
 * PlayUntil steps it on the test's thread and halts at a chosen state, PlayToTheEnd steps it from
 * a second thread until the window hides. Checks of the window belong in the script, since Run
 * destroys it; files and parent messages can be read afterwards.
 */
#include <filesystem>
#include <optional>

#include <gmock/gmock.h>

#include "app/MainMessages.h"
#include "app/windows/WRecord.h"
#include "fileio/SampLoader.h"
#include "support/Files.h"
#include "support/app/AppTest.h"
#include "support/audio/Probes.h"
#include "support/toolkit/User.h"
#include "toolkit/controls/XPicMap.h"
#include "toolkit/controls/XPotar.h"
#include "toolkit/controls/XTable.h"

namespace vorlane::test {
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kRate = 44100;
// Positions within the transport control, to which Press sends its clicks.
constexpr XPoint kRecordButton{30, 30};
constexpr XPoint kPlayButton{95, 30};
constexpr XPoint kStopButton{155, 30};

/// Keys 60 and 64 at two velocities, from a plug-in that holds its note until the take's one second is over.
class WRecordTest : public AppTest {
protected:
    WRecordTest() {
        // Two keys by two velocities give the four takes that a full run has to save.
        project.Map({60, 64}, {64, 127});
        project.settings.midi.plugin = FakePluginSystem::kSine;
        project.settings.recording = {
            .inThreshold = 0.01f, .outThreshold = 0.01f, .maxSeconds = 1, .maxSecondsHigh = 1};
    }

    /// Returns what the window closed with.
    bool Run(const std::function<void()>& script) {
        // The script is queued before ShowModal, which does not return until the window has
        // closed. The reset then destroys the window, so that a test can check what remains
        // without it.
        OpenProject();
        window.emplace();
        desktop.WhenModal([&](XWindow&) { script(); });
        const bool result = window->ShowModal(parent.GetHandle());
        window.reset();
        return result;
    }

    void Press(XPoint button) { Click(*FindControl(*window, WRecord::kTransport), button.x, button.y); }
    bool IsRunning() { return FindControl<XPicMap>(*window, WRecord::kTransport)->GetValue(WRecord::kPlay) != 0; }
    XPotar& Knob(int command) { return *FindControl<XPotar>(*window, command); }
    XTable& List() { return *FindControl<XTable>(*window, WRecord::kRecordedList); }
    bool Shows(std::string_view text) { return FindLabeled(*window, text) != nullptr; }

    /// The box under a knob.
    std::string ValueOf(int command) {
        const XRect knob = Knob(command).GetWindowRect();
        // Looks 8 pixels below the knob's lower left corner. Controls without a parent are passed
        // over, or the window itself would match, as it contains that point too.
        const auto isBelow = [&](const XControl& control) {
            return control.GetParent() && control.IsInside(knob.left, knob.bottom + 8);
        };
        return FindControlIf(*window, isBelow)->GetLabel();
    }

    /// Runs the audio clock until the condition holds.
    void PlayUntil(const std::function<bool()>& condition) {
        // The condition is tested before each step, so the clock halts at the block that fulfilled
        // it, and a condition that already holds moves nothing.
        EXPECT_TRUE(RunUntil([&] {
            if (condition()) return true;
            audio->Step();
            return false;
        }));
    }

    /// The same on a thread of its own, as a device does, until the window has closed.
    void PlayToTheEnd() {
        // Stepping elsewhere leaves the test's thread free to handle the window's events.
        const BusyThread clock([&] {
            audio->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        EXPECT_TRUE(RunUntil([&] { return !window->IsVisible(); }));
    }

    /// What the parent was told by this message, leaving out that nothing is selected.
    std::vector<std::pair<int, int>> Told(MainMessage message) {
        std::vector<std::pair<int, int>> told;
        for (const auto& [id, a, b] : parent.messages) {
            if (id == static_cast<int>(message) && a >= 0) told.emplace_back(a, b);
        }
        return told;
    }

    std::vector<std::string> SampleFiles() { return ListFiles(project.SampleDir().GetPath()); }

    int CountSavedTakes() {
        // Loads the file afresh, so the count is of what was saved and not of what g_vlp holds in
        // memory.
        MyProject saved;
        EXPECT_TRUE(saved.Load(project.GetFullPath())) << saved.GetError();
        return saved.NumberOfRecordedSamples();
    }

    // Optional, because it is built only once the project is open. As a member of the derived
    // class it is destroyed before the base fixture's project and audio.
    std::optional<WRecord> window;
};

// One of the four cells is recorded beforehand with 2000 frames. The run must pass over it, record
// the other three and close with true; the old take must keep its 2000 frames.
TEST_F(WRecordTest, RecordsWhatIsMissingAndCloses) {
    audio = std::make_shared<FakeAudioSystem>(512);
    project.Record(project.Program(), 60, 127, Sine(100, kRate, 2000));
    project.CreateProgram("Untouched");
    project.SelectProgram(0);

    EXPECT_TRUE(Run([&] {
        EXPECT_EQ(window->GetTitle(), "Recording Song");
        PressKey(*window, ' ');
        PlayToTheEnd();
        ASSERT_EQ(List().NumberOfLines(), 3);
        EXPECT_EQ(List().GetCellText(0, 0), "C3 V.64");
        // A line's index packs its cell as key * 128 + velocity. The third line is key 64 at 127,
        // so 8319.
        EXPECT_EQ(List().GetLineIndex(2), 64 * 128 + 127);
    }));

    const std::vector<std::pair<int, int>> cells{{60, 64}, {64, 64}, {64, 127}};
    EXPECT_EQ(Told(kMainSelectSample), cells);
    EXPECT_EQ(CountSavedTakes(), 4);
    EXPECT_EQ(g_vlp->CurrentProgram()->GetSample(60, 127).GetSize(), 2000);
    for (const auto& [key, velocity] : cells) {
        SampLoader loader;
        SampleFormat format;
        ASSERT_TRUE(loader.Open(g_vlp->CurrentProgram()->SamplePath(key, velocity), format));
        // Room for one second of two channels. GetSamples counts frames, so it returns kRate and
        // not twice that.
        Signal frames(2 * kRate);
        EXPECT_EQ(loader.GetSamples(frames, kRate), kRate);
        EXPECT_NEAR(Cents(Pitch(Channel(frames, 0), kRate), KeyFrequency(key)), 0, 5);
        // The peak tells the velocities apart: 64 gives 0.5 and 127 gives 0.992, so a take stored
        // in the wrong cell fails here.
        EXPECT_NEAR(Peak(frames), velocity / 128.0, 0.01);
    }
}

TEST_F(WRecordTest, ARehearsalPlaysEveryCellInTheChosenOrderAndWritesNothing) {
    Run([&] {
        // This click changes the order to velocity by velocity: both keys at 64, then both at 127.
        // Without it a key's velocities come first.
        Click(*FindControl(*window, WRecord::kOptions), 180, 40);
        Press(kPlayButton);
        PlayToTheEnd();
        EXPECT_EQ(List().NumberOfLines(), 0);
    });

    EXPECT_THAT(Told(kMainSelectSample),
                ElementsAre(std::pair{60, 64}, std::pair{64, 64}, std::pair{60, 127}, std::pair{64, 127}));
    EXPECT_THAT(SampleFiles(), IsEmpty());
    EXPECT_EQ(CountSavedTakes(), 0);
}

// Programs 0 to 3 are Song, Second, Done and Last, and the run starts at 1. Song lies before it
// and gets no file; Done has nothing missing, yet is shown in passing.
TEST_F(WRecordTest, AnAllProgramsRunGoesFromTheCurrentProgramToTheLast) {
    project.Map({60}, {127});
    for (const char* name : {"Second", "Done", "Last"}) project.CreateProgram(name);
    project.RecordTones(project.Program(2), 2000);

    OpenProject();
    // Selecting has to come between opening the project and building the window, so Run cannot be
    // used.
    g_vlp->SelectProgram(1);
    window.emplace();
    desktop.WhenModal([&](XWindow&) {
        Click(*FindControl(*window, WRecord::kOptions), 180, 10);
        Press(kRecordButton);
        PlayToTheEnd();
        EXPECT_EQ(window->GetTitle(), "Recording Last");
        // The run made two takes, but the list holds just the one of the last program.
        EXPECT_EQ(List().NumberOfLines(), 1);
    });
    window->ShowModal(parent.GetHandle());

    EXPECT_THAT(Told(kMainShowProgram), ElementsAre(std::pair{2, 0}, std::pair{3, 0}));
    EXPECT_THAT(SampleFiles(), ElementsAre("Done127_c3.wav", "Last127_c3.wav", "Second127_c3.wav"));
}

TEST_F(WRecordTest, StoppingAndClosingDiscardOnlyTheTakeUnderWay) {
    // Waits until this many takes are listed and a further one is being recorded, so that a stop
    // has something to discard.
    const auto playIntoTake = [&](int listed) {
        PlayUntil([&] { return List().NumberOfLines() == listed && Shows("Recording sample"); });
    };
    Run([&] {
        Press(kRecordButton);
        playIntoTake(1);
        Press(kStopButton);
        EXPECT_FALSE(IsRunning());
        EXPECT_THAT(SampleFiles(), ElementsAre("Song64_c3.wav"));

        // The space bar starts a stopped run and stops a running one. The first take stays listed,
        // so two lines mean that the second was kept and the third is under way. Stopping and then
        // closing each discard that third take.
        PressKey(*window, ' ');
        playIntoTake(2);
        PressKey(*window, ' ');
        PressKey(*window, ' ');
        playIntoTake(2);
        ClickCloseBox(*window);
    });

    EXPECT_THAT(SampleFiles(), ElementsAre("Song127_c3.wav", "Song64_c3.wav"));
    EXPECT_EQ(CountSavedTakes(), 2);
    g_bus->EnableRecord(true);
    g_bus->Start();
    audio->Step();  // the recorder is gone, and must not be called
}

TEST_F(WRecordTest, DeleteNamesTheCellOfTheSelectedLine) {
    Run([&] {
        Press(kRecordButton);
        PlayUntil([&] { return List().NumberOfLines() == 2; });
        Press(kStopButton);
        // No line is selected yet, so the key must send nothing.
        PressKey(*window, kKeyDelete);
        EXPECT_THAT(Told(kMainDeleteSample), IsEmpty());

        // 20 pixels below the header is the second line, 5 pixels the first.
        Click(List(), 10, List().HeaderSize() + 20);
        EXPECT_EQ(parent.messages.back(), (Sent{kMainSelectSample, 60, 127}));
        Click(*FindControl(*window, WRecord::kDelete));
        EXPECT_THAT(Told(kMainDeleteSample), ElementsAre(std::pair{60, 127}));
        EXPECT_EQ(List().NumberOfLines(), 1);

        // A take that is picked from the list is loaded into the pool, which a run needs for itself.
        Click(List(), 10, List().HeaderSize() + 5);
        PressKey(*window, ' ');
        PressKey(*window, kKeyDown);
        EXPECT_EQ(List().GetCurSel(), XTable::kNoLine);
        window->Close(true);
    });
}

TEST_F(WRecordTest, ADeletedTakeLeavesTheProjectFileBeforeItIsRecordedAgain) {
    project.RecordTones(project.Program(), 1000);
    Run([&] {
        g_vlp->CurrentProgram()->DeleteSample(60, 64, true);
        Press(kRecordButton);
        // The clock has not moved yet, so it is the start of the run that saved the project, with
        // four takes less the deleted one.
        EXPECT_EQ(CountSavedTakes(), 3);
        ClickCloseBox(*window);
    });
}

TEST_F(WRecordTest, ATakeThatCannotBeWrittenStopsTheRun) {
    Run([&] {
        {
            // One second at 44100 frames exceeds 20000 bytes even at one byte a frame, so the very
            // first take fails. The limit has to end with this block, as the second run writes all
            // four takes.
            const FileSizeLimit fullDisk(20000);
            Press(kRecordButton);
            PlayUntil([&] { return !IsRunning(); });
        }
        EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(AllOf(HasSubstr("Song64_c3.wav"), HasSubstr("too large"))));
        EXPECT_EQ(List().NumberOfLines(), 0);
        EXPECT_THAT(SampleFiles(), IsEmpty());

        Press(kRecordButton);
        PlayToTheEnd();
    });
    EXPECT_EQ(CountSavedTakes(), 4);
}

TEST_F(WRecordTest, AProjectThatCannotBeSavedStopsTheRunAndKeepsTheTake) {
    Run([&] {
        Press(kRecordButton);
        // This has to follow the start of the run, because starting saves the project. A directory
        // with a file in it then takes the project file's name, so no save can replace it.
        std::filesystem::remove(project.GetFullPath());
        WriteFile(project.GetFullPath() + "/in the way", "");
        PlayUntil([&] { return !IsRunning(); });
        // The sample's own file was written and only saving the project failed, so the take stays
        // in the list.
        EXPECT_EQ(List().NumberOfLines(), 1);
        Press(kRecordButton);
        EXPECT_FALSE(IsRunning());
        ClickCloseBox(*window);
    });

    // For the take, for the second run, and on closing.
    EXPECT_THAT(desktop.TakeAlerts(), AllOf(testing::SizeIs(3), Each(HasSubstr("Song.vlp"))));
    EXPECT_EQ(g_vlp->NumberOfRecordedSamples(), 1);
    EXPECT_THAT(SampleFiles(), ElementsAre("Song64_c3.wav"));
}

TEST_F(WRecordTest, AnAudioServerThatDiesStopsTheRunUntilItIsBack) {
    Run([&] {
        Press(kRecordButton);
        PlayUntil([&] { return Shows("Recording sample"); });
        audio->Die();
        // The clock is not stepped again, so the run must end without another audio block.
        EXPECT_TRUE(RunUntil([&] { return !IsRunning(); }));
        // Taking the alerts also removes them, so the next check sees only newer ones.
        EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(HasSubstr("\"Fake Interface\" has stopped")));
        EXPECT_THAT(SampleFiles(), IsEmpty());

        Press(kRecordButton);
        EXPECT_FALSE(IsRunning());
        EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(HasSubstr("cannot be opened")));

        audio->Revive();
        Press(kRecordButton);
        PlayToTheEnd();
    });
    EXPECT_EQ(CountSavedTakes(), 4);
}

TEST_F(WRecordTest, ShowingChangesNoSettingButTurningTakesTheCoupledKnobAlong) {
    project.settings.recording = {.outThreshold = 0.1f, .maxSeconds = 20, .maxSecondsHigh = 5, .pauseSeconds = 0};
    Run([&] {
        const RecordingSettings& recording = g_vlp->settings.recording;
        EXPECT_EQ(g_vlp->settings, project.settings);
        for (const int command : {WRecord::kInThreshold, WRecord::kPause, WRecord::kNoteOff}) {
            EXPECT_EQ(ValueOf(command), "Auto");
        }
        EXPECT_EQ(ValueOf(WRecord::kOutThreshold), "-20.0 dB");
        EXPECT_EQ(ValueOf(WRecord::kMaxTimeHigh), "5 sec");

        // The coupling goes one way. Turning kMaxTime to 12.5 sets both limits to 12 whole
        // seconds, while turning kMaxTimeHigh to 3 leaves the other at 12.
        Knob(WRecord::kMaxTime).SetValue(12.5f);
        EXPECT_EQ(recording.maxSecondsHigh, 12);
        Knob(WRecord::kMaxTimeHigh).SetValue(3);
        EXPECT_EQ(std::pair(recording.maxSeconds, recording.maxSecondsHigh), std::pair(12, 3));

        // -40 dB is 10^(-40 / 20) = 0.01, and the out threshold follows. At -96 the in threshold
        // becomes kAutoThreshold, while the out threshold takes the computed 10^(-4.8) = 1.585e-5,
        // which its box shows as Auto.
        Knob(WRecord::kInThreshold).SetValue(-40);
        EXPECT_FLOAT_EQ(recording.inThreshold, 0.01f);
        EXPECT_FLOAT_EQ(recording.outThreshold, 0.01f);
        Knob(WRecord::kInThreshold).SetValue(-96);
        EXPECT_EQ(recording.inThreshold, RecordingSettings::kAutoThreshold);
        EXPECT_NEAR(recording.outThreshold, 1.585e-5, 1e-8);
        EXPECT_EQ(ValueOf(WRecord::kOutThreshold), "Auto");

        // The same drag of 4 pixels is made twice: with the compressor off the ratio stays at 4,
        // with it on the ratio rises to 5.
        DragMouse(Knob(WRecord::kRatio), {10, 20}, {10, 16});
        EXPECT_EQ(g_vlp->settings.compressor.ratio, 4) << "the compressor is off";
        Click(*FindControl(*window, WRecord::kCompressor));
        DragMouse(Knob(WRecord::kRatio), {10, 20}, {10, 16});
        Click(*FindControl(*window, WRecord::kOptions), 330, 40);
        ClickCloseBox(*window);
    });

    MyProject saved;
    ASSERT_TRUE(saved.Load(project.GetFullPath()));
    EXPECT_EQ(saved.settings.compressor, (CompressorSettings{.on = true, .ratio = 5}));
    EXPECT_EQ(saved.settings.audio.channels, 1);
}

TEST_F(WRecordTest, TheMeasuredNoiseMovesBothThresholds) {
    project.settings.midi.plugin.clear();
    project.settings.recording = {};
    Run([&] {
        Press(kPlayButton);
        // The thresholds become the measured level times 1.1, so a constant 0.01 / 1.1 gives 0.01,
        // or -40 dB. The events are handled before the boxes are read, so that the result has
        // reached them.
        audio->Step(Signal(2 * static_cast<std::size_t>(audio->BlockFrames()), 0.01f / 1.1f));
        HandleEvents();
        EXPECT_EQ(ValueOf(WRecord::kInThreshold), "-40.0 dB");
        EXPECT_EQ(ValueOf(WRecord::kOutThreshold), "-40.0 dB");
        window->Close(true);
    });
}

}  // namespace
}  // namespace vorlane::test
