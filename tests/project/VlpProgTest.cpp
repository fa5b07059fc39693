/*
 * Checks how a program derives the names of its sample files, shares and deletes those files,
 * counts its cells and replays its MIDI setup. Each test builds a project of its own, records into
 * cells addressed by key and velocity, and compares paths, files on disk or a project loaded
 * afresh. Where takes could be mixed up, a take is as many frames long as its velocity, so that
 * its length tells which cell it came from. MidiLog keeps the messages it is sent as text, in
 * order.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "fileio/SampLoader.h"
#include "project/VlpProg.h"
#include "support/Files.h"
#include "support/project/TestProject.h"
#include "util/Text.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;

class MidiLog : public MidiOutput {
public:
    void OutSendProgram(int channel, int program) override {
        sent.push_back(Format("%d: program %d", channel, program));
    }
    void OutSendControl(int channel, int controller, int value) override {
        sent.push_back(Format("%d: %d=%d", channel, controller, value));
    }

    std::vector<std::string> sent;
};

TEST(Program, NamesItsFilesAfterVelocityAndNote) {
    TestProject project("Strings");
    VlpProg& program = project.Program();
    // Key 0 is c-2, so 60 is c3 and 61 is c#3. The velocity follows the program name with nothing
    // in between, which is how different cells can arrive at one name.
    EXPECT_EQ(program.SampleName(0, 1), "Strings1_c-2");
    // A cell without a sample has no path. GetSample creates the sample, and from then on the path
    // is derived until SetPath gives another.
    EXPECT_EQ(program.SamplePath(61, 100), "");

    VlpSamp& sample = program.GetSample(61, 100);
    EXPECT_EQ(program.SamplePath(61, 100), project.Folder() / "Strings_samples/Strings100_c#3.wav");
    sample.SetPath("/elsewhere/bowed.aif");
    EXPECT_EQ(program.SamplePath(61, 100), "/elsewhere/bowed.aif");
}

TEST(Program, NoNameLeadsOutOfTheSampleFolder) {
    TestProject project;
    // Slashes turn into underscores while dots stay: "../up" becomes ".._up", and ".." gets
    // "127_c3.wav" appended, so it no longer means the parent folder.
    for (const char* name : {"../up", "/tmp/x", "a/../../b", ".."}) {
        project.Record(*project.CreateProgram(name), 60, 127, Noise(10));
    }
    EXPECT_THAT(ListFiles(project.Folder().GetPath()),
                ElementsAre("Song_samples/..127_c3.wav", "Song_samples/.._up127_c3.wav",
                            "Song_samples/_tmp_x127_c3.wav", "Song_samples/a_.._.._b127_c3.wav"));
}

TEST(Program, CellsThatDeriveOneNameGetAFileEach) {
    TestProject project;
    project.Map({60}, {7, 27, 127});
    // All three derive Song127_c3: Song with 127, Song1 with 27 and Song12 with 7.
    const std::array<std::pair<VlpProg*, int>, 3> cells{
        {{&project.Program(), 127}, {project.CreateProgram("Song1"), 27}, {project.CreateProgram("Song12"), 7}}};
    for (const auto& [program, velocity] : cells) project.Record(*program, 60, velocity, Noise(velocity));
    // The cell that was recorded first keeps the derived name, so its stored path stays empty.
    EXPECT_EQ(project.Program().GetSample(60, 127).GetPath(), "");
    ASSERT_TRUE(project.Save());

    MyProject loaded;
    ASSERT_TRUE(loaded.Load(project.GetFullPath()));
    for (const auto& [program, velocity] : cells) {
        SampleFormat format;
        ASSERT_TRUE(SampLoader().Open(loaded.GetProgram(program->GetIndex())->SamplePath(60, velocity), format));
        EXPECT_EQ(format.size, velocity);
    }
}

TEST(Program, NoOtherCellTakesTheFileOfATakeSetAside) {
    TestProject project;
    project.Map({60}, {27, 127});
    VlpProg& song = project.Program();
    VlpProg& song1 = *project.CreateProgram("Song1");
    project.Record(song, 60, 127, Noise(127));
    const std::string file = song.SamplePath(60, 127);
    const std::string away = project.Folder() / "away.wav";
    std::filesystem::rename(file, away);
    song.GetSample(60, 127).SetAside();  // as opening the project does

    EXPECT_EQ(song.SamplePath(60, 127), file) << "a new take of its own replaces it";
    // Song1 with velocity 27 derives Song127_c3 too. That file is not on disk at this moment, so a
    // look at the disk alone would let this cell take the name.
    project.Record(song1, 60, 27, Noise(27));
    EXPECT_EQ(song1.SamplePath(60, 27), project.SampleDir().MakeFilePath("Song127_c3_2.wav"));
    ASSERT_TRUE(project.Save());
    std::filesystem::rename(away, file);
    MyProject loaded;
    ASSERT_TRUE(loaded.Load(project.GetFullPath()));
    for (const auto& [index, velocity] : {std::pair{0, 127}, {1, 27}}) {
        SampleFormat format;
        ASSERT_TRUE(SampLoader().Open(loaded.GetProgram(index)->SamplePath(60, velocity), format));
        EXPECT_EQ(format.size, velocity);
    }

    // A cell that uses the file as well, as one does when the file is dropped on it, leaves it when it goes.
    song1.GetSample(60, 27).SetPath(file);
    song1.DeleteSample(60, 27, true);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(Program, DeletesAFileOnlyOnRequestAndWithItsLastUser) {
    TestProject project;
    VlpProg& program = project.Program();
    project.Map({60, 62, 64}, {127});
    project.RecordTones(program, 10);
    // Key 64 now shares the file of key 60, and Song127_e3.wav, recorded for it, stays on disk
    // without a cell that uses it.
    program.GetSample(64, 127).SetPath(program.SamplePath(60, 127));
    const auto files = [&] { return ListFiles(project.SampleDir().GetPath()); };

    program.DeleteSample(62, 127, false);
    // The cell is empty by now, so this request finds no sample and Song127_d3.wav stays.
    program.DeleteSample(62, 127, true);
    program.DeleteSample(60, 127, true);
    EXPECT_EQ(program.RecordCount(), 1);
    EXPECT_THAT(files(), ElementsAre("Song127_c3.wav", "Song127_d3.wav", "Song127_e3.wav"));
    EXPECT_NE(program.SamplePath(60, 127), program.SamplePath(64, 127)) << "a new take would overwrite it";

    program.DeleteSample(64, 127, true);
    EXPECT_THAT(files(), ElementsAre("Song127_d3.wav", "Song127_e3.wav"));
}

TEST(Program, CountsOnlyMappedCells) {
    TestProject project;
    VlpProg& program = project.Program();
    EXPECT_TRUE(program.CanConvert());
    project.Map({60, 64}, {100});
    // Key 72 is not mapped, so neither its selection nor its peak of 0.9 may count.
    project.Record(program, 72, 100, Signal{0.9f}).SetSelected(true);
    project.RecordFrames(program, 60, 100, Signal{0.25f, -0.5f}).SetSelected(true);

    EXPECT_EQ(program.RecordCount(), 1);
    EXPECT_EQ(program.SelectedCount(), 1);
    EXPECT_EQ(program.GetMaxPeak(), 0.5f);
    // Key 64 is mapped but still empty: a program without any samples can be converted, one with
    // gaps cannot.
    EXPECT_FALSE(program.CanConvert());
    EXPECT_EQ(program.IndexToKey(1), 64);
    // Indices start at 0, and velocity 100 is the only one mapped.
    EXPECT_EQ(program.IndexToVel(1), -1);

    VlpSamp& last = project.Record(program, 64, 100, Noise(100));
    EXPECT_TRUE(program.CanConvert());
    last.SetLoop(40, 80, LoopMode::kAlternate);
    last.SetLoopFade(20);
    program.ResetLoops();
    EXPECT_FALSE(last.IsLooped());
    EXPECT_EQ(last.GetLoopFade(), 20);
}

TEST(Program, RecallsBankThenProgramThenControllersOnEnabledChannels) {
    TestProject project;
    VlpProg& program = project.Program();
    project.settings.midi.channels[9] = true;
    // Values are half the controller number, rounded down, so 39 is sent as 19. Controllers 0 and
    // 32 select the bank and must precede the program change to affect it. The others follow in
    // pairs that lie 32 apart, hence 33, the partner of 1, before 7 and 39. Number 120 is not
    // sent.
    for (const int controller : {120, 119, 64, 39, 7, 33, 32, 0}) program.SetMidiControl(0, controller, controller / 2);
    program.SetMidiProgram(0, 5);
    // Channel 1 is not enabled, so its program must be missing from the log.
    program.SetMidiProgram(1, 6);
    program.SetMidiProgram(9, 0);

    MidiLog log;
    program.MidiRecall(log);
    EXPECT_THAT(log.sent, ElementsAre("0: 0=0", "0: 32=16", "0: program 5", "0: 33=16", "0: 7=3", "0: 39=19",
                                      "0: 64=32", "0: 119=59", "9: program 0"));
}

}  // namespace
}  // namespace vorlane::test
