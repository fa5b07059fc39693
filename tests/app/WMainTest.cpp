// Editing a project in the main window.

#include <filesystem>
#include <sstream>
#include <thread>

#include "MainWindowTest.h"
#include "app/views/XVorlane.h"
#include "platform/Folders.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "toolkit/controls/XEditBox.h"
#include "toolkit/controls/XToggle.h"
#include "util/ZelFile.h"

namespace vorlane::test {
namespace {

// Helpers that work the window by clicks, menus and MIDI input. What a step will be asked, by a
// menu or a dialog, is set up before the step that brings up the question.
class WMainTest : public MainWindowTest {
protected:
    void ChooseEditMode(const std::string& mode) {
        desktop.AnswerMenu(mode);
        Click(Control(WMain::kEditMode));
    }
    // The bytes arrive on a thread of their own, as from a driver, and the join makes sure they
    // have. HandleEvents then runs on the test's thread whatever the callback posted, so the
    // effect can be checked on return.
    void Receive(const MidiBytes& bytes) {
        std::jthread([&] { midi->Receive(bytes); }).join();
        HandleEvents();
    }
    // The script for the dialog is registered before the menu item opens it. The predicate accepts
    // any edit box, so the name goes into the first one found.
    void NameProgram(const char* item, const std::string& name) {
        desktop.WhenModal([&](XWindow& dialog) {
            XEditBox& box = *FindControlIf<XEditBox>(dialog, [](const XControl&) { return true; });
            box.SetLabel(name);
            Click(*FindLabeled(dialog, "Ok"));
        });
        ChooseMenuItem(Main(), item);
    }
    bool Shows(std::string_view text) { return FindLabeled(Main(), text) != nullptr; }
};

TEST_F(WMainTest, TheNoteBoxesKeepTheRangeInOrderAndIgnoreWhatIsNoNote) {
    Open();
    struct Case {
        int box;
        const char* typed;
        const char* shown;
        int low, high;
    };
    // The cases build on each other: each starts from the range that the one before it left. C1 is
    // 36 and C3 is 60. Text that is no note leaves the range alone and the box returns to the old
    // note. A note beyond the other limit stops there: C0 (24) as the highest note becomes 36, and
    // C5 (84) as the lowest becomes 60.
    for (const auto [box, typed, shown, low, high] : {
             Case{WMain::kLowNote, "C1", "C1", 36, 83},
             {WMain::kLowNote, "X9", "C1", 36, 83},
             {WMain::kHighNote, "", "B4", 36, 83},
             {WMain::kHighNote, "C0", "C1", 36, 36},
             {WMain::kHighNote, "C3", "C3", 36, 60},
             {WMain::kLowNote, "C5", "C3", 60, 60},
         }) {
        Enter(box, typed);
        EXPECT_EQ(Text(box), shown) << typed;
        EXPECT_EQ(std::pair(g_vlp->GetLoKey(), g_vlp->GetHiKey()), std::pair(low, high)) << typed;
    }
}

TEST_F(WMainTest, TheKeysWalkOverTheZonesAndPlayThem) {
    Open();
    PressKey(Main(), kKeyRight);
    EXPECT_FALSE(Shows("44100 Hz / 16 bits")) << "nothing was selected";

    // From key 60 at velocity 63, Right goes to e3 and a second Right stays there, as it is the
    // last key. Up and Down change the velocity, Left and Right the key. The names carry the
    // velocity first, then the note.
    Tell(kMainSelectSample, 60, 63);
    for (const auto& [key, name] : {std::pair{kKeyRight, "Song63_e3"},
                                    {kKeyRight, "Song63_e3"},
                                    {kKeyUp, "Song127_e3"},
                                    {kKeyLeft, "Song127_c3"},
                                    {kKeyDown, "Song63_c3"}}) {
        PressKey(Main(), key);
        EXPECT_TRUE(Shows(name)) << name;
    }
    // The peak is measured before each press, so the sample must already sound from the walk. The
    // first space stops it and the second starts it again.
    for (const double peak : {0.4, 0.0, 0.4}) {
        EXPECT_NEAR(Peak(audio->Step()), peak, 0.01);
        PressKey(Main(), ' ');
    }
}

TEST_F(WMainTest, LoopingASampleGivesItALoopThatFitsAndIsHeardAtOnce) {
    Open();
    Tell(kMainSelectSample, 60, 127);
    const auto loop = [&] { return Text(WMain::kLoopStart) + ".." + Text(WMain::kLoopEnd); };
    const auto setMode = [&](LoopMode mode) { Main().ControlCommand(WMain::kLoopMode, static_cast<int>(mode), 0); };

    setMode(LoopMode::kForward);
    EXPECT_EQ(loop(), "2000..18000");
    // Plays twice kFrames, so that what is heard afterwards can only come from the loop.
    for (int frames = 0; frames < 2 * kFrames; frames += audio->BlockFrames()) audio->Step();
    EXPECT_GT(Peak(audio->Step()), 0.5);

    // 9000 is cut to 2000, as many frames as lie before the loop start at 2000.
    Enter(WMain::kCrossFade, "9000");
    EXPECT_EQ(Text(WMain::kCrossFade), "2000");
    // Sends the command that the waveform gives when its loop start is moved. Switching the loop
    // off then empties and disables the boxes, yet the points are remembered: the next mode brings
    // back 12000..18000.
    Main().ControlCommand(WMain::kWaveform, XVorlane::kLoopStart, 12000);
    setMode(LoopMode::kNone);
    EXPECT_EQ(loop(), "..");
    EXPECT_FALSE(Control(WMain::kLoopStart).IsEnabled());
    setMode(LoopMode::kAlternate);
    EXPECT_EQ(loop(), "12000..18000");

    setMode(LoopMode::kNone);
    // The remembered loop now lies beyond the sample's end, so switching on makes a new one, a
    // tenth of the length in from either side: 1000..9000 for an end at 10000.
    Enter(WMain::kSampleEnd, "10000");
    setMode(LoopMode::kForward);
    EXPECT_EQ(loop(), "1000..9000");

    ChooseMenuItem(Main(), "Loop/Reset loop points");
    EXPECT_EQ(loop(), "..");
}

TEST_F(WMainTest, OnePointIsZoomedAtATimeAndTheFullSizeEndsWithTheSample) {
    Open();
    Tell(kMainSelectSample, 60, 127);
    // The second click has to switch the first zoom off. The left edge of the waveform then shows
    // the frame 500 before the last one.
    Click(Control(WMain::kSampleStartZoom));
    Click(Control(WMain::kSampleEndZoom));
    EXPECT_EQ(FindControl<XToggle>(Main(), WMain::kSampleStartZoom)->GetValue(), 0);
    EXPECT_EQ(FindControl<XVorlane>(Main(), WMain::kWaveform)->xtos(0), kFrames - 1 - 500);

    Main().ControlCommand(WMain::kWaveform, XVorlane::kFullSize, 1);
    ResizeWindow(Main(), 0, 100);
    EXPECT_FALSE(Control(WMain::kKeyMap).IsVisible());
    EXPECT_EQ(Control(WMain::kWaveform).GetWindowRect().top, 21);
    // A selection of -1, -1 is no sample, which ends the full size: the key map returns and the
    // waveform moves from 21 back down to 456.
    Tell(kMainSelectSample, -1, -1);
    EXPECT_TRUE(Control(WMain::kKeyMap).IsVisible());
    EXPECT_EQ(Control(WMain::kWaveform).GetWindowRect().top, 456);
}

TEST_F(WMainTest, ADroppedFileInheritsNothingFromTheSampleThatItReplaces) {
    // A single zone, so the drop has one sample to replace. Its span and loop differ from what the
    // dropped files bring, so anything left over would show.
    project.Map({60}, {127});
    project.Program().GetSample(60, 127).SetSpan(8000, 19000);
    project.Program().GetSample(60, 127).SetLoop(15000, 18000, LoopMode::kAlternate);
    Open();
    Tell(kMainSelectSample, 60, 127);
    const auto drop = [&](const std::string& path) { DropFiles(Control(WMain::kKeyMap), {path}, 300, 150); };

    drop(project.GetFullPath());
    EXPECT_EQ(Sample(60, 127).GetSampleStart(), 8000) << "that was no audio";

    TestProject other;
    other.Record(other.Program(), 1, 1, Sine(440, 44100, 3000, 0.25));
    const std::string path = other.Program().SamplePath(1, 1);
    drop(path);
    EXPECT_EQ(Sample(60, 127).GetPath(), path);
    // The end is the last frame itself, so 3000 frames give 0..2999.
    EXPECT_EQ(Text(WMain::kSampleStart) + ".." + Text(WMain::kSampleEnd), "0..2999");
    EXPECT_FALSE(Sample(60, 127).IsLooped());
    EXPECT_NEAR(Sample(60, 127).GetPeak(SampleFormat::kBothChannels), 0.25, 0.01);

    // PCM, mono, 44100 Hz, 88200 bytes a second, 2 bytes a frame, 16 bits.
    const Bytes format = Bytes().I16(1).I16(1).I32(44100).I32(88200).I16(2).I16(16);
    // One loop from 100 to 900. The twelve zeros before its start include the loop type, where 0
    // means forward. The end of 900 is shown as 899. The 2000 bytes of data are 1000 frames, so
    // the loop fits.
    const Bytes sampler = Bytes().Zeros(28).I32(1).Zeros(12).I32(100).I32(900).Zeros(8);
    const Bytes wave =
        Bytes().Raw("WAVE").Chunk("fmt ", format).Chunk("smpl", sampler).Chunk("data", Bytes().Zeros(2000));
    WriteFile(home / "looped.wav", Bytes().Chunk("RIFF", wave).Get());
    drop(home / "looped.wav");
    EXPECT_EQ(Sample(60, 127).GetLoopMode(), LoopMode::kForward);
    EXPECT_EQ(Text(WMain::kLoopStart) + ".." + Text(WMain::kLoopEnd), "100..899");
}

TEST_F(WMainTest, DeletesWhatTheUserAgreesToAndWhatTheRecordingWindowNames) {
    Open();
    PressKey(Main(), kKeyDelete);  // no selection, no question

    // Whether the program still refers to a recording, and whether its file is on disk. The two
    // are apart because references can be deleted without the files.
    const auto state = [&](int key, int velocity) {
        return std::pair(Sample(key, velocity).IsRecorded(), ZelFileExist(project.Program().SamplePath(key, velocity)));
    };
    const auto answer = [&](const char* button, int key) {
        Tell(kMainSelectSample, key, 63);
        desktop.AnswerAlert(button);
        PressKey(Main(), kKeyBackspace);
        return state(key, 63);
    };
    EXPECT_EQ(answer("Cancel", 60), std::pair(true, true));
    EXPECT_EQ(answer("Delete References", 60), std::pair(false, true));
    EXPECT_EQ(answer("Delete References & Files", 64), std::pair(false, false));
    EXPECT_FALSE(IsToolBarButtonEnabled(Main(), "Convert"));

    // The message names its own zone, so 64 is deleted although 60 is selected, and no alert has
    // to be answered.
    Tell(kMainSelectSample, 60, 127);
    Tell(kMainDeleteSample, 64, 127);
    EXPECT_EQ(state(60, 127), std::pair(true, true));
    EXPECT_EQ(state(64, 127), std::pair(false, false));
}

TEST_F(WMainTest, ShowingASampleLeavesThePoolToTheRecorder) {
    Open();
    // Clears the pool first, so that a sample loaded through it for display would leave a trace in
    // the first kFrames floats.
    g_memory->ClearPool();
    Tell(kMainSelectSample, 60, 127);
    EXPECT_EQ(Peak(g_memory->PoolAs<float>().first(kFrames)), 0);
}

TEST_F(WMainTest, MidiInputEditsTheMappingByTheEditModeOnTheUiThread) {
    Open();
    const auto mapping = [] { return std::pair(g_vlp->Keys(), g_vlp->Velocities()); };
    using Mapping = decltype(mapping());

    // Before an edit mode is chosen, a note changes nothing.
    Receive({0x90, 50, 90});
    EXPECT_EQ(mapping(), Mapping({60, 64}, {63, 127}));

    ChooseEditMode("Edit the notes (MIDI)");
    // Called directly and without HandleEvents, so the note is still waiting when it is looked up.
    // The first Receive below delivers it.
    midi->Receive({0x90, 50, 90});
    EXPECT_FALSE(g_vlp->GetNote(50)) << "the callback only posts";
    // Velocity 0 is a note off and does not take 50 out again. Key 60 is in the mapping, so
    // playing it removes it, and 100 is outside the range and ignored.
    for (const MidiBytes& bytes : {MidiBytes{0x90, 50, 0}, {0x90, 60, 90}, {0x90, 100, 90}}) Receive(bytes);
    EXPECT_EQ(mapping(), Mapping({50, 64}, {63, 127}));
    EXPECT_FALSE(g_vlp->GetNote(100));

    ChooseEditMode("Edit the velocities (MIDI)");
    Receive({0x90, 50, 90});
    EXPECT_EQ(mapping(), Mapping({50, 64}, {63, 90, 127}));

    // While recording, notes no longer edit the mapping, but bank and patch changes are still
    // followed. Patches are shown from 1, so program change 9 reads as #10.
    Tell(kMainRecordingStarts, 0, 0);
    Receive({0x90, 50, 30});
    EXPECT_FALSE(g_vlp->GetVelo(30));

    Receive({0xB0, 0, 2});
    Receive({0xC0, 9});
    EXPECT_EQ(Text(WMain::kBank) + "/" + Text(WMain::kPatch), "2/Patch #10");
}

TEST_F(WMainTest, AddsAndRenamesPrograms) {
    Open();
    NameProgram("Program/Rename", "Soft");
    // Renaming a program renames its sample files too.
    EXPECT_TRUE(ZelFileExist(project.SampleDir().MakeFilePath("Soft63_c3.wav")));
    NameProgram("Program/New", "Hard");
    EXPECT_EQ(Text(WMain::kRenameProgram), "Hard");
    EXPECT_FALSE(IsToolBarButtonEnabled(Main(), "Convert"));

    // Goes to the first tab. Convert follows the program shown: Hard has no recordings, Soft has.
    Click(Control(WMain::kProgramTabs), 15, 8);
    EXPECT_EQ(Text(WMain::kRenameProgram), "Soft");
    EXPECT_TRUE(IsToolBarButtonEnabled(Main(), "Convert"));

    // Fills the project until no further program can be created.
    while (g_vlp->CreateProgram("More")) {
    }
    ChooseMenuItem(Main(), "Program/New");  // opens no dialog
}

TEST_F(WMainTest, HasItsSoundAndItsMidiBackAfterEveryOtherWindow) {
    Open();
    int controller = 0;
    for (const int command : {WMain::kRecord, WMain::kPlayer, WMain::kAutoLoop, WMain::kConvert, WMain::kAudioSettings,
                              WMain::kStatistics, WMain::kPatch, WMain::kAbout}) {
        Tell(kMainSelectSample, 64, 63);
        CloseNextWindow();
        Main().ControlCommand(command, 0, 0);
        HandleEvents();

        Tell(kMainSelectSample, 60, 127);
        EXPECT_GT(Peak(audio->Step()), 0.5) << command;
        // The value rises with each window, from 1 to 8, so one left from an earlier round cannot
        // pass for a new one.
        Receive({0xB0, 7, static_cast<std::uint8_t>(++controller)});
        EXPECT_EQ(g_vlp->CurrentProgram()->GetMidiControl(0, 7), controller) << command;
    }
}

TEST_F(WMainTest, HelpTellsWhereTheGuideIsWhenNoProgramOpensIt) {
    Start(GetBackEnds());
    const std::string guide = platform::ResourceFolder() + "/vorlane.pdf";
    const std::string alert =
        "Cannot open the guide\nNo program on this computer opens PDF files. The guide is " + guide;

    // The desktop's opener is a script, the only program on the search path, that notes its process and what it was
    // given, and ends as the case says.
    desktop.startsOpener = true;
    const TempDir bin;
    const std::string opener = bin / "xdg-open";
    const std::string noted = opener + ".ran";
    // Restores the old path even when an assertion leaves the test early. The initializer of saved
    // runs before the constructor's body overwrites PATH.
    const struct SearchPath {
        explicit SearchPath(const std::string& path) { setenv("PATH", path.c_str(), 1); }
        ~SearchPath() { setenv("PATH", saved.c_str(), 1); }
        std::string saved = std::getenv("PATH");
    } searchPath(bin.GetPath());

    struct Case {
        const char* end;  ///< Without one there is no opener at all.
        bool opens;
    };
    for (const auto [end, opens] : {Case{"exit 0", true}, {"exit 3", false}, {"kill -9 $$", false}, {nullptr, false}}) {
        // Removes what the last case left, so that its note is not taken for this one's.
        std::filesystem::remove(noted);
        std::filesystem::remove(opener);
        if (end) {
            // The shell is given by its full path and the script needs only built-ins, as PATH
            // holds nothing else. $$ is the process and $0.ran the file read below.
            WriteFile(opener, "#!/bin/sh\necho $$ \"$1\" >\"$0.ran\"\n" + std::string(end) + "\n");
            std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        }

        ChooseMenuItem(Main(), "Help/Help");
        std::vector<std::string> alerts;
        if (end) {
            // Once the opener has been reaped, its end has been handled.
            std::string given;
            // A process keeps its entry under /proc until its parent has reaped it, even after it
            // has ended. The path is read with getline because it may contain spaces.
            ASSERT_TRUE(RunUntil([&] {
                std::istringstream ran(ReadFile(noted));
                int process = 0;
                return ran >> process && std::getline(ran >> std::ws, given) &&
                       !std::filesystem::exists("/proc/" + std::to_string(process));
            })) << end;
            HandleEvents();
            alerts = desktop.TakeAlerts();
            EXPECT_EQ(given, guide) << end;
        } else {
            ASSERT_TRUE(RunUntil([&] { return !(alerts = desktop.TakeAlerts()).empty(); }));
        }
        EXPECT_EQ(alerts, opens ? std::vector<std::string>{} : std::vector{alert}) << (end ? end : "no opener");
    }
}

}  // namespace
}  // namespace vorlane::test
