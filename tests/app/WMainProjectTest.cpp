// Starting and quitting, and projects coming and going.

#include <filesystem>

#include "MainWindowTest.h"
#include "app/windows/WProject.h"
#include "platform/rtaudio/RtAudioSystem.h"
#include "platform/rtmidi/RtMidiSystem.h"
#include "support/Files.h"
#include "support/LoopbackServer.h"
#include "support/audio/JackServer.h"
#include "support/toolkit/Screenshot.h"
#include "util/ZelFile.h"

namespace vorlane::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class WMainProjectTest : public MainWindowTest {
protected:
    // Both answers are prepared before the click: the path for the file dialog, then the closing
    // of the window that follows it.
    void NewProject(const std::string& path) {
        desktop.AnswerFileDialog({path});
        CloseNextWindow();
        ClickToolBar(Main(), "New");
    }

    // Reads the file into a project of its own, so the answer tells what was saved and not what is
    // in memory. A file that does not load gives -1, which is no key.
    static int SavedLowKey(const std::string& path) {
        MyProject saved;
        return saved.Load(path) ? saved.GetLoKey() : -1;
    }
};

TEST_F(WMainProjectTest, QuitsWithAWarningOnAMachineWithoutSound) {
    // Replaces the fake system before GetBackEnds() passes it on; this one has no devices.
    audio = std::make_shared<FakeAudioSystem>(std::vector<platform::AudioDeviceInfo>{});
    Start(GetBackEnds());
    EXPECT_THAT(desktop.TakeAlerts(), ElementsAre("Vorlane Error\nNo compatible sound card"));
    EXPECT_TRUE(HasQuit());
}

TEST_F(WMainProjectTest, OffersANewerVersionFromTheConfiguredServer) {
    LoopbackServer server;
    // Has to be set before the start, which sends the request.
    g_prefs->updateServer = server.GetAddress();
    Start(GetBackEnds());
    // The line break at the end of the answer must not reach the label below.
    EXPECT_THAT(server.Serve("Vorlane 1.1.0.0\r\n"), HasSubstr(" /version/vorlane_mac.ver "));
    ASSERT_TRUE(RunUntil([&] { return Text(WMain::kDownload) == "New version: Vorlane 1.1.0.0"; }));
    Click(Control(WMain::kDownload));
    EXPECT_THAT(desktop.openedUrls, ElementsAre("http://" + server.GetAddress() + "//download.php"));
}

TEST_F(WMainProjectTest, ANewProjectKeepsThePreferredDevicesThatExist) {
    midi = std::make_shared<FakeMidiSystem>(std::vector<std::string>{"In"}, std::vector<std::string>{"One", "Two"});
    Start(GetBackEnds());
    // This device does not exist, so an existing one has to take its place, in the preferences
    // too. The other preferences can be met and have to be kept.
    g_prefs->inputDevice = "Sold long ago";
    g_prefs->midiOutput = "Two";
    g_prefs->sampleRate = 96000;
    // Given without an extension; the file is expected as Piano.vlp.
    NewProject(home / "Piano");

    EXPECT_TRUE(audio->IsRunning());
    EXPECT_EQ(g_bus->CurrentDriver()->GetSampleRate(), 96000);
    EXPECT_TRUE(midi->IsSourceOpen("In"));
    EXPECT_TRUE(midi->IsDestinationOpen("Two"));
    EXPECT_EQ(g_prefs->inputDevice, FakeAudioSystem::kDeviceName);
    EXPECT_TRUE(ZelFileExist(home / "Piano.vlp"));
    EXPECT_THAT(GetMenuItems(Main(), "File/Recent Project"), ElementsAre("Piano.vlp"));
    EXPECT_TRUE(Control(WMain::kKeyboard).IsEnabled());
}

TEST_F(WMainProjectTest, EveryWayOutOfAProjectSavesIt) {
    // The lambdas call Main() only when they run, so each finds the window of the program started
    // for its own pass.
    const std::vector<std::function<void()>> ways{
        [&] { ChooseMenuItem(Main(), "File/Recent Project/Song.vlp"); },
        [&] { NewProject(home / "Other.vlp"); },
        [&] { ChooseMenuItem(Main(), "Vorlane/Quit"); },
        [&] { ClickCloseBox(Main()); },
        [&] { Main().ControlCommand(WMain::kExit, 0, 0); },
    };
    for (const auto& leave : ways) {
        app.reset();
        // Open() saves the fixture's project over the file first. The low key that the previous
        // way saved is thereby gone, and 48 can only come from this one.
        Open();
        Enter(WMain::kLowNote, "C2");
        leave();
        // `leave` has to be a reference into `ways` for this subtraction to give its index.
        EXPECT_EQ(SavedLowKey(project.GetFullPath()), 48) << "way " << &leave - ways.data();
    }
}

TEST_F(WMainProjectTest, QuitSavesTheTemplatesAndClosesTheDevices) {
    Open();
    g_prefs->templates.Add("Mine", project);
    ChooseMenuItem(Main(), "Vorlane/Quit");
    EXPECT_TRUE(HasQuit());
    EXPECT_FALSE(audio->IsOpen() || midi->IsSourceOpen() || midi->IsDestinationOpen());

    // Fresh preferences can know the template only from the disk.
    CMyPrefs next;
    EXPECT_TRUE(next.LoadMappingTemplates());
    EXPECT_EQ(next.templates.Size(), 1);
}

TEST_F(WMainProjectTest, AProjectThatCannotBeSavedGoesOnlyWithTheUsersConsent) {
    Open();
    Enter(WMain::kLowNote, "C2");
    // Set after the project is open, so that only the later saves fail, each for lack of room.
    const FileSizeLimit fullDisk(100);
    // The table below keeps pointers into this string, so it has to live as long as the loop.
    const std::string question = "too large. Go on, and lose the changes?";
    for (const auto& [item, told] : {std::pair{"File/Save Project", "too large"},
                                     {"File/New Project", question.c_str()},
                                     {"File/Open Project", question.c_str()},
                                     {"File/Recent Project/Song.vlp", question.c_str()},
                                     {"Vorlane/Quit", question.c_str()}}) {
        ChooseMenuItem(Main(), item);  // answered with Enter
        EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(AllOf(HasSubstr("Song.vlp"), HasSubstr(told)))) << item;
        // Fatal, because the next items need the main window.
        ASSERT_FALSE(desktop.ended);
        // The edited key shows that the project is still loaded with its changes and was neither
        // closed nor replaced.
        EXPECT_EQ(g_vlp->GetLoKey(), 48) << item;
    }
    desktop.AnswerAlert("Yes");
    ClickCloseBox(Main());
    EXPECT_TRUE(HasQuit());
}

TEST_F(WMainProjectTest, CancellingTheOpenDialogLeavesTheAudioRunning) {
    Open();
    // An empty list of paths stands for a cancelled dialog.
    desktop.AnswerFileDialog({});
    ClickToolBar(Main(), "Open");
    Tell(kMainSelectSample, 60, 127);
    EXPECT_GT(Peak(audio->Step()), 0.5);
}

TEST_F(WMainProjectTest, NothingOfTheOldProjectIsUsedOnceAnotherIsOpened) {
    Open();
    // Sends the window whatever might touch a sample, a program or the selection: messages, a
    // whole range of commands, keys and a redraw. No sound may come out, and Convert has to stay
    // off.
    const auto pokeAtEverything = [&] {
        Tell(kMainSelectSample, 60, 127);
        Tell(kMainMidiProgram, 0, 0);
        Tell(kMainDeleteSample, 60, 127);
        for (int command = WMain::kNewProgram; command <= WMain::kWaveform; ++command) {
            if (command != WMain::kAbout) Main().ControlCommand(command, 1, 1);
        }
        for (const int key : {int{' '}, int{kKeyRight}, int{kKeyDelete}}) Main().KeyDown(key, 0);
        Main().Draw();
        EXPECT_EQ(Peak(audio->Step()), 0);
        EXPECT_FALSE(IsToolBarButtonEnabled(Main(), "Convert"));
    };

    // A sample is sounding when the project is opened anew, so its voice must not go on reading
    // the old data.
    Tell(kMainSelectSample, 60, 127);
    EXPECT_TRUE(Main().ProjectOpen(project.GetFullPath()));
    pokeAtEverything();  // while the samples are being verified

    AwaitProject();
    const Screenshot keysOfTheProject(Control(WMain::kKeyboard));
    const Screenshot layersOfTheProject(Control(WMain::kVelocityFader));
    // A failed open does not bring the previous project back; the window goes on with an empty
    // one.
    EXPECT_FALSE(Main().ProjectOpen(home / "Missing.vlp"));
    EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(HasSubstr("Cannot load this project")));
    // Lets pending redraws happen before the pictures are taken.
    HandleEvents();
    for (const auto& [command, before] :
         {std::pair{WMain::kKeyboard, &keysOfTheProject}, {WMain::kVelocityFader, &layersOfTheProject}}) {
        // What is shown is what a redraw of the empty project shows, and no longer the project's keys.
        const Screenshot shown(Control(command));
        EXPECT_NE(shown, *before);
        Control(command).Redraw();
        EXPECT_EQ(shown, Screenshot(Control(command))) << command;
    }
    pokeAtEverything();

    EXPECT_TRUE(Main().ProjectOpen(project.GetFullPath()));
    ClickCloseBox(Main());  // with the worker running
    // Two keys with two velocities make four files. None may fall to the delete commands sent
    // while no project was ready.
    EXPECT_EQ(ListFiles(project.SampleDir().GetPath()).size(), 4u);
}

TEST_F(WMainProjectTest, VerificationFollowsFilesThatWereRemovedOrShortened) {
    VlpProg& program = project.Program();
    for (const int key : {60, 64}) {
        program.GetSample(key, 127).SetSpan(100, 19000);
        program.GetSample(key, 127).SetLoop(15000, 18000, LoopMode::kForward);
    }
    std::filesystem::remove(program.SamplePath(60, 63));
    // Cuts the file right after frame 4999, inside the span and ahead of the loop.
    std::filesystem::resize_file(program.SamplePath(64, 127), program.GetSample(64, 127).FrameOffset(5000));
    Open();
    // Only the missing file is reported; the shortened one is still readable and is adjusted
    // silently.
    EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(HasSubstr(": Song63_c3.wav.")));

    EXPECT_FALSE(Sample(60, 63).IsRecorded());
    EXPECT_FALSE(IsToolBarButtonEnabled(Main(), "Convert"));
    EXPECT_EQ(Sample(60, 127).GetSampleEnd(), 19000);
    EXPECT_EQ(Sample(60, 127).GetLoopEnd(), 18000);
    EXPECT_EQ(Sample(64, 127).GetSampleStart(), 100);
    // The end is the last frame itself, so 5000 frames end at 4999. The start at 100 still fits
    // and stays.
    EXPECT_EQ(Sample(64, 127).GetSampleEnd(), 4999);
    EXPECT_LT(Sample(64, 127).GetLoopEnd(), 5000);

    for (const char* item : {"Program/Convert", "Program/Convert all"}) {
        ChooseMenuItem(Main(), item);
        EXPECT_THAT(desktop.TakeAlerts(), ElementsAre("Cannot convert Song\nSome samples have not been recorded"));
    }
}

TEST_F(WMainProjectTest, ATakeWhoseFileIsAwayComesBackWithItsFile) {
    VlpProg& program = project.Program();
    // A detail that no file on disk could restore: if it is there at the end, the project has kept
    // it while the take was away.
    program.GetSample(60, 63).SetLoop(2000, 18000, LoopMode::kForward);
    const std::string away = program.SamplePath(60, 63);
    const std::string moved = project.Folder() / "moved.wav";
    std::filesystem::rename(away, moved);
    const std::string empty = program.SamplePath(64, 63);
    const std::string take = ReadFile(empty);
    // Record() changes the sample's data along with its file. The copy is put back below, so that
    // the project still claims a full take while the file holds no audio.
    const VlpSamp recorded = program.GetSample(64, 63);
    project.Record(program, 64, 63, Signal());  // a file without audio
    program.GetSample(64, 63) = recorded;
    WriteFile(program.SamplePath(64, 127), "not a WAV file");

    const std::string told =
        "Missing samples\n3 recorded samples cannot be read: Song63_c3.wav, Song63_e3.wav, "
        "Song127_e3.wav. They count as not recorded until their files are back and the project "
        "is opened again.";
    Open();
    EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(told));
    EXPECT_FALSE(Sample(60, 63).IsRecorded());
    Tell(kMainSelectSample, 60, 63);
    EXPECT_EQ(Peak(audio->Step()), 0);

    // Both leaving the project and opening it again save it, and the open renews its backup.
    ASSERT_TRUE(Main().ProjectOpen(project.GetFullPath()));
    AwaitProject();
    EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(told));
    // Two of the three takes return, one by moving its file and one by writing its old content.
    // The third stays unreadable, so the next alert names it alone.
    std::filesystem::rename(moved, away);
    WriteFile(empty, take);
    EXPECT_EQ(ReadFile(project.GetBackupPath()), ReadFile(project.GetFullPath()));
    ASSERT_TRUE(Main().ProjectOpen(project.GetFullPath()));
    AwaitProject();
    EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(HasSubstr("1 recorded sample cannot be read: Song127_e3.wav.")));
    // The loop has survived the saves made while the file was missing.
    EXPECT_EQ(Sample(60, 63).GetLoopEnd(), 18000);
    Tell(kMainSelectSample, 60, 63);
    EXPECT_NEAR(Peak(audio->Step()), 0.4, 0.01);
    Tell(kMainSelectSample, 64, 63);
    EXPECT_NEAR(Peak(audio->Step()), 0.4, 0.01);
}

TEST_F(WMainProjectTest, VerificationMeasuresOnlyTheFilesThatHaveChanged) {
    VlpProg& program = project.Program();
    // Each row sets the project at odds with its file in another way. The first take is replaced
    // by one of equal length, which only the checksum reveals. The second has no checksum, but is
    // one frame longer. The third file is untouched, so its false peak has to stay, as proof that
    // it was not measured.
    for (const auto& [key, velocity, frames] : {std::tuple{60, 63, kFrames}, {60, 127, kFrames + 1}, {64, 63, 0}}) {
        VlpSamp old = program.GetSample(key, velocity);
        old.peakLeft = old.peakRight = 0.1f;
        // Taken before Record() replaces the file, so it describes the old content.
        old.SetChecksum(velocity == 63 ? ZelFileChecksum(program.SamplePath(key, 63), VlpSamp::kChecksumWords) : 0);
        if (frames > 0) project.Record(program, key, velocity, Signal(frames, 0.9f));
        // Puts the old peaks and checksum back over those that Record() has just stored.
        program.GetSample(key, velocity) = old;
    }
    Open();
    EXPECT_NEAR(Sample(60, 63).peakLeft, 0.9, 0.001) << "as long as before";
    EXPECT_NEAR(Sample(60, 127).peakLeft, 0.9, 0.001) << "without a checksum";
    EXPECT_EQ(Sample(64, 63).peakLeft, 0.1f);
}

TEST_F(WMainProjectTest, OpeningAProjectRemovesWhatACrashLeftOfATake) {
    // The leading dot and the .tmp ending set this name apart from a finished take, which must not
    // be removed.
    const std::string left = project.SampleDir().MakeFilePath(".Song127_c3.wav.tmp");
    WriteFile(left, "a take cut short");
    Open();
    EXPECT_FALSE(std::filesystem::exists(left));
}

TEST_F(WMainProjectTest, EveryTaskEndsWithOneSave) {
    Open();
    // Makes each save fail with one alert, so the number of alerts counts the saves: exactly one
    // for each task.
    const FileSizeLimit fullDisk(100);
    for (const int task : {WMain::kRecord, WMain::kPlayer, WMain::kAutoLoop, WMain::kConvert, WMain::kAudioSettings}) {
        CloseNextWindow();
        Main().ControlCommand(task, 0, 0);
        EXPECT_THAT(desktop.TakeAlerts(), ElementsAre(HasSubstr("Song.vlp"))) << task;
    }
}

TEST_F(WMainProjectTest, AsksForSettingsWhenSomethingThatTheProjectUsesIsMissing) {
    SaveProject();
    const ProjectSettings working = project.settings;
    ProjectSettings& settings = project.settings;
    // The pointers lead into `settings`, and assigning `working` to it keeps them valid. Each pass
    // thus starts from names that work and breaks a single one.
    for (std::string* name : {&settings.audio.driver, &settings.audio.inputDevice, &settings.audio.outputDevice,
                              &settings.midi.input, &settings.midi.output, &settings.midi.plugin}) {
        settings = working;
        *name = "Gone";
        app.reset();
        CloseNextWindow();
        Open();
    }
}

TEST_F(WMainProjectTest, OpeningAProjectSelectsItsPatchOnItsOwnPort) {
    project.Program().SetMidiProgram(0, 5);
    Open();
    g_mbus->Flush();
    // The stored program 5 goes out unchanged, while the label below counts from one and shows 6.
    EXPECT_THAT(midi->TakeSent(), ElementsAre(MidiBytes{0xC0, 5}));
    EXPECT_EQ(Text(WMain::kPatch), "Patch #6");

    project.settings.midi.output = "Gone";
    // Plays a user who picks another output in the settings window and confirms. The patch has to
    // be sent again on that port.
    desktop.WhenModal([](XWindow& settings) {
        settings.ControlCommand(WProject::kMidiOutput, 1, 0);
        settings.Close(true);
    });
    app.reset();
    Open();
    g_mbus->Flush();
    EXPECT_THAT(midi->TakeSent(), ElementsAre(MidiBytes{0xC0, 5})) << "on the port that replaces a missing one";
}

/// The server comes first, as it must outlive the engine.
struct WithJack {
    JackServer server{48000, 512};
};
// Bases are built in the order given here and destroyed in reverse, so WithJack has to stay in
// front.
class WMainJackTest : protected WithJack, public WMainProjectTest {};

TEST_F(WMainJackTest, FollowsTheServersFormatAndStillSavesAndQuitsAfterItsDeath) {
    ASSERT_TRUE(server.IsRunning()) << server.GetOutput();
    // The real audio and MIDI systems replace the fakes here, so the program talks to the server
    // just started.
    Start({platform::MakeRtAudioSystem(), platform::MakeRtMidiSystem(), plugins, {}});
    NewProject(home / "Jack.vlp");
    const AudioDev& driver = *g_bus->CurrentDriver();
    EXPECT_EQ(g_vlp->settings.audio.sampleRate, 48000);
    EXPECT_EQ(driver.GetSampleRate(), 48000);
    EXPECT_EQ(driver.GetBufferSize(), 512);

    // SIGKILL leaves the server no chance to take leave of its clients; the driver has to notice
    // the loss by itself.
    server.Stop(SIGKILL);
    ASSERT_TRUE(RunUntil([&] { return driver.IsLost(); }));
    Enter(WMain::kLowNote, "C2");
    // Quitting closes a driver whose server is dead. It must neither hang nor skip the save that
    // the last line looks for.
    ChooseMenuItem(Main(), "Vorlane/Quit");
    EXPECT_TRUE(HasQuit());
    EXPECT_EQ(SavedLowKey(home / "Jack.vlp"), 48);
}

}  // namespace
}  // namespace vorlane::test
