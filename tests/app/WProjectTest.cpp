/*
 * Tests the project settings window, covering audio and MIDI devices, the mapping and its
 * templates, and the dialog that names a program. Work shows the window as a modal dialog, runs
 * the script in it and clicks Done. The tests then check the global project, the fake devices or a
 * second opening of the window. Most devices are fakes, while one test talks to a JACK server that
 * its fixture starts.
 */
#include <thread>

#include "app/MainMessages.h"
#include "app/windows/WMapEdit.h"
#include "app/windows/WProgEdit.h"
#include "app/windows/WProject.h"
#include "platform/jack/JackAudioSystem.h"
#include "support/app/AppTest.h"
#include "support/audio/JackServer.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XTable.h"
#include "toolkit/controls/XText.h"
#include "toolkit/controls/XToggle.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class WProjectTest : public AppTest {
protected:
    /// Opens the window, runs the script and clicks Done.
    void Work(const std::function<void()>& script) {
        // The window lives on this stack frame, so the window pointer and the helpers that use it
        // are good only inside the script.
        WProject settings;
        window = &settings;
        desktop.WhenModal([&](XWindow&) {
            script();
            Click(Control(WProject::kDone));
        });
        EXPECT_TRUE(settings.ShowModal(parent.GetHandle()));
    }

    template <class Type = XControl>
    Type& Control(int command) {
        return *FindControl<Type>(*window, command);
    }

    void Choose(int combo, const std::string& item) {
        desktop.AnswerMenu(item);
        Click(Control(combo));
    }

    std::string Shown(int combo) { return Control<XCombo>(combo).GetText(); }
    bool IsRed(int combo) { return Control(combo).GetTextColor() == XColor(255, 0, 0); }
    // The right edge of a fader is its highest value.
    void SlideToEnd(int fader) { Click(Control(fader), Control(fader).GetLocalRect().right, 5); }

    // The message is the first text control in the window, and is empty when the device works.
    std::string DeviceError() {
        return FindControlIf<XText>(*window, [](const XControl&) { return true; })->GetLabel();
    }

    // Sends the note from another thread and then handles the events it posted. It needs no
    // window, so it also works after Work has returned.
    void Strike(std::uint8_t key) {
        std::thread([&] { midi->Receive({0x90, key, 100}); }).join();
        HandleEvents();
    }

    WProject* window = nullptr;
    // Bound while the fixture is constructed, so g_vlp must exist by then.
    AudioSettings& audioSettings = g_vlp->settings.audio;
    MidiSettings& midiSettings = g_vlp->settings.midi;
};

TEST_F(WProjectTest, TakesTheRateAndBlockSizeOfASoundServer) {
    platform::AudioDeviceInfo server = FakeAudioSystem::Device("Fake Server", 4, 2);
    server.rates = {48000};
    // Replaces the fake before OpenProject. The server offers a single rate, 48000, and the system
    // runs with blocks of 256 frames.
    audio = std::make_shared<FakeAudioSystem>(
        std::vector{FakeAudioSystem::Device(FakeAudioSystem::kDeviceName), server}, 256);
    OpenProject();
    audioSettings.sampleRate = 22050;
    Work([&] {
        // The stored rate of 22050 has already been replaced on opening.
        EXPECT_EQ(audioSettings.sampleRate, 44100);
        Choose(WProject::kDevice, "Fake Server");
        Choose(WProject::kInputChannels, "in:3 .. in:4");
        Choose(WProject::kResolution, "24 bits");
        EXPECT_EQ(Shown(WProject::kSampleRate), "48000 Hz");
        EXPECT_TRUE(FindLabeled(*window, "256"));
        // The server decides the block size, so it is shown but cannot be changed.
        EXPECT_FALSE(Control(WProject::kBufferSize).IsEnabled());
    });
    EXPECT_TRUE(audio->IsRunning());
    EXPECT_EQ(audio->Request().rate, 48000);
    // Channels count from 0 here, so in:3 is 2.
    EXPECT_EQ(audio->Request().input.firstChannel, 2);
    EXPECT_EQ(audioSettings.outputDevice, "Fake Server");
    EXPECT_EQ(audioSettings.bits, 24);
}

TEST_F(WProjectTest, SaysWhyADeviceDoesNotOpenAndTriesItAgain) {
    OpenProject();
    audio->Die();
    Work([&] {
        EXPECT_THAT(DeviceError(), HasSubstr("Cannot open Fake Interface at 44100 Hz"));
        EXPECT_TRUE(IsRed(WProject::kDevice));
        audio->Revive();
        // Picking the same device again is what makes the window retry it.
        Choose(WProject::kDevice, FakeAudioSystem::kDeviceName);
        EXPECT_EQ(DeviceError(), "");
        EXPECT_TRUE(audio->IsRunning());
    });
}

TEST_F(WProjectTest, KeepsWhatIsMissingUntilAnotherIsPickedAndThenMetersIt) {
    OpenProject();
    audioSettings.inputDevice = "Sold";
    midiSettings.plugin = "Removed";
    Work([&] {
        // Names of devices that are gone are still shown, and opening the window does not
        // overwrite them.
        EXPECT_EQ(Shown(WProject::kDevice), "Sold");
        EXPECT_EQ(Shown(WProject::kMidiOutput), "Removed");
        EXPECT_EQ(audioSettings.inputDevice, "Sold");

        Choose(WProject::kDevice, FakeAudioSystem::kDeviceName);
        HandleEvents();
        const Screenshot silent(*window);
        // Two blocks of both channels, sent from another thread as a driver would. The meter
        // changes once the events are handled.
        std::thread([&] {
            const std::vector<float> loud(2 * audio->BlockFrames(), 0.9f);
            for (int block = 0; block < 2; ++block) audio->Step(loud);
        }).join();
        HandleEvents();
        EXPECT_NE(Screenshot(*window), silent);
    });
}

TEST_F(WProjectTest, PlaysEitherAPortOrAPlugin) {
    OpenProject();
    Work([&] {
        // Each round starts with the plugin, so both a real port and no port at all must close it
        // and clear its name.
        for (const std::string port : {FakeMidiSystem::kDestination, "No MIDI Out"}) {
            Choose(WProject::kMidiOutput, FakePluginSystem::kSine);
            EXPECT_TRUE(g_plug->IsOpen());
            EXPECT_FALSE(midi->IsDestinationOpen());
            Choose(WProject::kMidiOutput, port);
            EXPECT_FALSE(g_plug->IsOpen());
            EXPECT_EQ(midiSettings.plugin, "");
            EXPECT_EQ(midi->IsDestinationOpen(), port == FakeMidiSystem::kDestination);
        }
        Choose(WProject::kMidiOutput, FakePluginSystem::kBroken);
        EXPECT_TRUE(IsRed(WProject::kMidiOutput));

        Choose(WProject::kMidiOutput, FakePluginSystem::kSine);
        // The plugin does not run at 96000 Hz and turns red. It stays chosen, so a rate it accepts
        // opens it again without another pick.
        Choose(WProject::kSampleRate, "96000 Hz");
        EXPECT_TRUE(IsRed(WProject::kMidiOutput));
        Choose(WProject::kSampleRate, "48000 Hz");
        EXPECT_TRUE(g_plug->IsOpen());

        Click(Control(WProject::kHighMidiChannels), 30, 8);
        // The second row starts at index 8, so its second box is 9, the tenth channel.
        EXPECT_TRUE(midiSettings.channels[9]);
    });
    Work([&] { EXPECT_EQ(Shown(WProject::kMidiOutput), FakePluginSystem::kSine); });
}

TEST_F(WProjectTest, FillsAnEmptyMappingAndLeavesACustomOneAlone) {
    OpenProject();
    Work([&] {
        // An empty mapping is filled on opening, with the 60 notes from 24 to 83 and four
        // velocities.
        EXPECT_EQ(g_vlp->NoteCount(), 60);
        EXPECT_THAT(g_vlp->Velocities(), ElementsAre(54, 83, 106, 127));
        SlideToEnd(WProject::kVelocityCount);
        EXPECT_EQ(g_vlp->VeloCount(), 32);
        // The lowest note stops at the highest, 83, which leaves a single key.
        SlideToEnd(WProject::kLowestNote);
        EXPECT_EQ(Control<XFader>(WProject::kLowestNote).GetValueInt(), 83);
    });
    EXPECT_THAT(parent.messages, testing::Contains(Sent{kMainMappingChanged, 1, 0}));
    // The mapping is no longer empty, so a second opening must not fill it again. It counts as
    // custom, and the note pattern is hidden.
    Work([&] {
        EXPECT_EQ(Shown(WProject::kMappingMode), "Custom mapping");
        EXPECT_FALSE(Control(WProject::kNotePattern).IsVisible());
    });
    EXPECT_THAT(g_vlp->Keys(), ElementsAre(83));
    EXPECT_EQ(g_vlp->VeloCount(), 32);
}

TEST_F(WProjectTest, LearnsTheKeyRangeFromAPortThatWasNotOpenYet) {
    OpenProject();
    // Closes the inputs, so the window has to open the port itself to hear the keys.
    g_mbus->InDevCloseAll();
    Work([&] {
        // Learning one end stops learning the other. Key 26 then becomes the highest note, and
        // with the lowest at 24 three keys remain.
        Click(Control(WProject::kLearnLowest));
        Click(Control(WProject::kLearnHighest));
        EXPECT_EQ(Control<XToggle>(WProject::kLearnLowest).GetValue(), 0);
        for (const int key : {10, 26, 70}) Strike(key);  // too low, learnt, too late
        EXPECT_THAT(g_vlp->Keys(), ElementsAre(24, 25, 26));
        EXPECT_EQ(Control<XFader>(WProject::kHighestNote).GetValueInt(), 26);
    });
    Strike(60);  // The window is gone.
}

TEST_F(WProjectTest, SavesTemplatesAndAppliesThemFromASortedList) {
    OpenProject();
    const auto save = [&](const std::string& name) {
        // The script is set before the click that opens the dialog. Enter on the empty name must
        // leave it open, or there would be nothing to type into.
        desktop.WhenModal([name](XWindow& dialog) {
            PressKey(dialog, kKeyEnter);  // An empty name is refused.
            Type(dialog, name);
            Click(*FindControl(dialog, WMapEdit::kOk));
        });
        Click(Control(WProject::kSaveTemplate));
    };
    Work([&] {
        save("Wide");
        SlideToEnd(WProject::kLowestNote);
        save("Narrow");
        Choose(WProject::kMappingMode, "Template");
        XTable& table = Control<XTable>(WProject::kTemplates);
        // Sorted, Narrow comes before Wide, the reverse of the order they were saved in. The click
        // lands on the second row and must apply Wide with its 60 notes, although Narrow is stored
        // at index 1.
        table.Sort(0, XTable::SortOrder::kAscending);
        Click(table, 20, table.HeaderSize() + 20);
        EXPECT_EQ(g_vlp->NoteCount(), 60);
        EXPECT_EQ(Control<XFader>(WProject::kLowestNote).GetValueInt(), 24);
    });
    EXPECT_EQ(g_prefs->templates.GetName(1), "Narrow");
}

/// A base of its own, so that the server outlives the engine.
struct WithJack {
    JackServer server{48000, 256};
};
// WithJack has to stay first in the list: bases are constructed from left to right and destroyed
// in reverse.
class WProjectJackTest : protected WithJack, public WProjectTest {};

TEST_F(WProjectJackTest, GivesANewProjectADeviceThatRuns) {
    ASSERT_TRUE(server.IsRunning()) << server.GetOutput();
    // Only the audio is real here. MIDI and plugins remain fakes.
    ASSERT_TRUE(InitDevices({platform::MakeJackAudioSystem(), midi, plugins, {}}));
    // The driver's name is known only once the devices are initialized.
    audioSettings.driver = g_bus->DriverName(0);
    audioSettings.inputDevice = JackServer::kDeviceName;
    Work([&] {
        EXPECT_EQ(DeviceError(), "");
        // Rate and block size come from the server, which was started with 48000 and 256.
        EXPECT_EQ(Shown(WProject::kSampleRate), "48000 Hz");
        EXPECT_TRUE(FindLabeled(*window, "256"));
    });
    EXPECT_TRUE(OpenProjectAudio());
}

using WProgEditTest = AppTest;

TEST_F(WProgEditTest, RefusesANameThatIsTakenEvenOnceItIsCut) {
    const std::string longest(63, 'x');
    project.CreateProgram(longest);
    OpenProject();
    WProgEdit dialog;
    dialog.SetProgName("Song2");
    desktop.WhenModal([&](XWindow&) {
        // Song is taken. The second name has 64 characters and, cut to 63, equals the program
        // created above. Only Harp closes the dialog, and the check at the top of each round shows
        // that the refused names left it open.
        for (const std::string& name : {std::string("Song"), longest + "y", std::string("Harp")}) {
            EXPECT_TRUE(dialog.IsVisible());
            Type(dialog, name);
            PressKey(dialog, kKeyEnter);
        }
    });
    EXPECT_TRUE(dialog.ShowModal(parent.GetHandle()));
    EXPECT_EQ(dialog.GetProgName(), "Harp");

    // Escape makes ShowModal return false, where an accepted name returns true.
    desktop.WhenModal([](XWindow& again) { PressKey(again, kKeyEscape); });
    EXPECT_FALSE(dialog.ShowModal(parent.GetHandle()));
}

}  // namespace
}  // namespace vorlane::test
