/*
 * Plays a project of three programs in the player window and listens to what reaches the fake
 * audio output. The fixture records the programs, and Run opens the project, shows the window as a
 * modal dialog, runs the test's script inside it and destroys the window afterwards. Scripts send
 * MIDI or mouse input, step the audio by half a second and measure pitch or peak. As programs load
 * in the background, a script waits for the program box to be enabled again before it plays.
 */
#include <optional>

#include <gmock/gmock.h>

#include "app/windows/WPlayer.h"
#include "support/app/AppTest.h"
#include "support/audio/Probes.h"
#include "support/toolkit/Screenshot.h"
#include "support/toolkit/User.h"
#include "toolkit/controls/XKeyboard.h"
#include "toolkit/controls/XPotar.h"

namespace vorlane::test {
namespace {

constexpr int kRate = 44100;
constexpr double kSilence = 1e-4;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControl = 0xB0;

/// "Song" is in tune, "High" an octave above, and "Empty" is not recorded.
class WPlayerTest : public AppTest {
protected:
    WPlayerTest() {
        project.Map({48, 60}, {64, 127});
        project.RecordTones(project.Program(), 3 * kRate);
        // Key 60 gets the tone of key 72, so the pitch tells which program is heard.
        project.RecordAll(*project.CreateProgram("High"),
                          [](int key, int) { return Sine(KeyFrequency(key + 12), kRate, kRate); });
        project.CreateProgram("Empty")->SetAttack(250);
        project.SelectProgram(0);
        // Without a release, a note that has ended is silent by the next Listen.
        project.Program().SetRelease(0);
    }

    // The script is registered first, because ShowModal does not return until the window closes. A
    // script may close the window itself, and the window object still exists until the reset.
    void Run(const std::function<void()>& script) {
        OpenProject();
        window.emplace();
        desktop.WhenModal([&](XWindow&) {
            script();
            if (window->IsVisible()) ClickCloseBox(*window);
        });
        window->ShowModal(parent.GetHandle());
        window.reset();
    }

    XControl& Control(int command) { return *FindControl(*window, command); }

    // Handles events while it waits, since the box is disabled during a load.
    void AwaitLoad() {
        EXPECT_TRUE(RunUntil([&] { return Control(WPlayer::kProgram).IsEnabled(); }));
    }
    void Choose(const std::string& program) {
        desktop.AnswerMenu(program);
        Click(Control(WPlayer::kProgram));
    }

    /// The next half second of the left channel.
    Signal Listen() { return Channel(audio->Step(Signal(kRate)), 0); }
    double CentsOff(int key) { return Cents(Pitch(Listen(), kRate), KeyFrequency(key)); }

    std::optional<WPlayer> window;
};

// The list of programs can outlast the window.
TEST_F(WPlayerTest, AChoiceAfterClosingLoadsNothing) {
    Run([&] {
        AwaitLoad();
        ClickCloseBox(*window);
        Control(WPlayer::kProgram).Command(1, 0);
        EXPECT_TRUE(Control(WPlayer::kProgram).IsEnabled());  // it is disabled during a load
    });
}

TEST_F(WPlayerTest, PlaysFromMidiAndFromItsKeyboard) {
    Run([&] {
        AwaitLoad();
        auto& keyboard = static_cast<XKeyboard&>(Control(WPlayer::kKeyboard));
        const Screenshot atRest(keyboard);

        // Key 62 is not among the mapped keys 48 and 60, so its pitch must come from another key's
        // recording.
        midi->Receive({kNoteOn, 62, 100});
        EXPECT_NEAR(CentsOff(62), 0, 5);
        HandleEvents();
        EXPECT_NE(Screenshot(keyboard), atRest);

        // A pedal value of 1 already holds the note, and the note on with velocity 0 lets the key
        // go. Each first Listen is skipped, so the peak is taken half a second after the change.
        midi->Receive({kControl, 64, 1});
        midi->Receive({kNoteOn, 62, 0});
        Listen();
        EXPECT_GT(Peak(Listen()), 0.1) << "the pedal holds the note";
        midi->Receive({kControl, 64, 0});
        Listen();
        EXPECT_LT(Peak(Listen()), kSilence);

        PressMouse(keyboard, 400, 40);
        // Asks the keyboard which key lies under the mouse, so the test does not depend on its
        // layout.
        EXPECT_NEAR(CentsOff(keyboard.GetKeyValue(400, 40).note), 0, 5);
        ReleaseMouse(keyboard, 400, 40);
    });
}

TEST_F(WPlayerTest, SwitchesProgramsAndEditsTheOneThatPlays) {
    Run([&] {
        AwaitLoad();
        Choose("High");
        AwaitLoad();
        midi->Receive({kNoteOn, 60, 127});
        EXPECT_NEAR(CentsOff(72), 0, 5);
        // The release is in milliseconds: 5000 reads as 5.00 s, and the attack of 250 further down
        // as 0.25 s.
        FindControl<XPotar>(*window, WPlayer::kRelease)->SetValue(5000);
        EXPECT_TRUE(FindLabeled(*window, "5.00 s"));
        // A click at the top sets a level to 1, one at the bottom to 0.
        Click(Control(WPlayer::kNormalize), 10, 0);
        Click(Control(WPlayer::kCompress), 10, 120);

        Choose("Empty");
        AwaitLoad();
        // The note played on High was not let go, so silence also shows that it ended with the
        // switch.
        midi->Receive({kNoteOn, 60, 127});
        EXPECT_LT(Peak(Listen()), kSilence);
        EXPECT_TRUE(FindLabeled(*window, "0.25 s"));
    });

    EXPECT_EQ(g_vlp->settings.levels, (LevelSettings{.normalize = 1, .compress = 0}));
    // Only High was edited. Song keeps the 0 of the fixture.
    for (const auto& [index, release] : {std::pair{0, 0}, {1, 5000}, {2, 600}}) {
        EXPECT_EQ(g_vlp->GetProgram(index)->GetRelease(), release);
    }
}

TEST_F(WPlayerTest, ClosingDuringALoadLeavesNothingOnTheBuses) {
    // Declared outside the script, so that audio and notes keep running while the window closes
    // and is destroyed.
    std::optional<BusyThread> clock;
    std::optional<BusyThread> pianist;
    Run([&] {
        clock.emplace([&] { audio->Step(); });
        pianist.emplace([&] {
            midi->Receive({kNoteOn, 60, 100});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        AwaitLoad();
        Choose("High");
        AwaitLoad();
        // No event is handled in between, so the load has not ended for the window.
        window->ControlCommand(WPlayer::kProgram, 0, 0);
        window->ControlCommand(WPlayer::kProgram, 1, 0);
        window->Close(true);
        HandleEvents();
    });
    // Both threads must be gone before the test steps the audio itself, or they would take blocks
    // and add notes.
    clock.reset();
    pianist.reset();

    g_bus->Start();
    midi->Receive({kNoteOn, 60, 100});
    EXPECT_LT(Peak(Listen()), kSilence);
}

}  // namespace
}  // namespace vorlane::test
