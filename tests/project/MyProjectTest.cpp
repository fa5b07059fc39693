/*
 * Exercises a whole project on a real disk: its paths, its fresh state, the order of recording,
 * the takes in its sample folder and the renaming of a program. The name of a take's file is
 * derived from program, velocity and key, such as "Song27_c3.wav" for key 60, unless the sample
 * carries an explicit path. Much here is about keeping the two in step, so the tests compare the
 * contents of files and not just their names. The Rename tests share a fixture with four recorded
 * takes, and they save and reload the project to see that the file on disk agrees with the open
 * project.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "project/MyProject.h"
#include "support/Files.h"
#include "support/project/TestProject.h"

namespace vorlane::test {
namespace {

using Cell = CMapping::Cell;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(Project, NamesItsFilesAfterThePath) {
    const std::string here = std::filesystem::current_path();
    // Each case gives the path, the expected name and the expected path without its extension. A
    // dot in a folder or in "v1.2" starts no extension. In a path with colons the first part, the
    // disk, is dropped, and a bare file name lands in the current folder.
    const std::array<std::string, 3> cases[] = {
        {"/Users/x/Song.vlp", "Song", "/Users/x/Song"}, {"/a.b/Take.wav", "Take", "/a.b/Take"},
        {"/Song v1.2", "Song v1.2", "/Song v1.2"},      {"Disk:Music:Song.vlp", "Song", "/Music/Song"},
        {"Song.vlp", "Song", here + "/Song"},
    };
    for (const auto& [path, name, stem] : cases) {
        MyProject project;
        project.SetFullPath(path);
        EXPECT_EQ(project.GetName(), name);
        EXPECT_EQ(project.GetFullPath(), stem + ".vlp");
        EXPECT_EQ(project.GetBackupPath(), stem + ".backup");
    }
}

TEST(Project, StartsAfreshWithOneProgramAndASampleFolder) {
    TestProject project;
    EXPECT_TRUE(std::filesystem::is_directory(project.Folder() / "Song_samples"));
    project.Map({12}, {100});
    project.settings.audio.bits = 24;
    // Fills programs, settings and patches, so that Create() below has something to clear.
    project.PatchLoadGeneral();
    EXPECT_EQ(project.PatchName(127), "Gunshot");
    while (project.CreateProgram("More")) project.SelectProgram(project.ProgramCount() - 1);
    // CreateProgram() returns null once there are 64, and that ends the loop.
    EXPECT_EQ(project.ProgramCount(), 64);

    // A folder "Old_vlp" that already exists is taken as the sample folder, in place of
    // "Old_samples".
    std::filesystem::create_directory(project.Folder() / "Old_vlp");
    project.Create(project.Folder() / "Old.vlp");
    EXPECT_EQ(project.SampleDir().GetPath(), project.Folder() / "Old_vlp/");
    EXPECT_EQ(project.ProgramCount(), 1);
    EXPECT_EQ(project.CurrentProgram()->GetName(), "Old");
    EXPECT_EQ(project.settings, ProjectSettings{});
    EXPECT_EQ(project.PatchCount(), 0);
    EXPECT_EQ(project.SampleCount(), 0);
    // The key range outlives Create(), although the selection in it is gone and no samples remain.
    EXPECT_EQ(project.GetLoKey(), 12);
}

TEST(Project, StepsThroughTheCellsInTheRecordOrder) {
    TestProject project;
    const auto walk = [&](RecordOrder order, bool skipRecorded) {
        project.settings.recording.order = order;
        std::vector<Cell> cells;
        // GetNextSample() moves key and velocity on in place, so the cell is both the position and
        // the result. The walk ends when it returns false.
        for (Cell cell; project.GetNextSample(cell.key, cell.velocity, skipRecorded);) cells.push_back(cell);
        return cells;
    };
    project.Map({60, 64}, {64, 127});
    // Records two cells on a diagonal, so that skipping them leaves one cell per key and per
    // velocity, and the order shows.
    project.Record(project.Program(), 60, 64, Noise(10));
    project.Record(project.Program(), 64, 127, Noise(10));
    EXPECT_THAT(walk(RecordOrder::kKeyByKey, false),
                ElementsAre(Cell{60, 64}, Cell{60, 127}, Cell{64, 64}, Cell{64, 127}));
    EXPECT_THAT(walk(RecordOrder::kVelocityByVelocity, true), ElementsAre(Cell{64, 64}, Cell{60, 127}));

    // With keys but no velocities there is no cell, and the walk has to end at once in either
    // order.
    project.Map({60, 64}, {});
    EXPECT_THAT(walk(RecordOrder::kKeyByKey, false), IsEmpty());
    EXPECT_THAT(walk(RecordOrder::kVelocityByVelocity, false), IsEmpty());
}

TEST(Project, InterpolatesTheRecordingLimitInWholeSeconds) {
    MyProject project;
    project.SetKeyRange(24, 84);
    project.settings.recording.maxSecondsHigh = 10;
    // From 30 seconds at key 24 down to 10 at key 84. Key 25 gets 30 - 20 / 60 = 29.67, cut to 29,
    // and key 54, halfway, gets 20.
    for (const auto& [key, seconds] : {std::pair{24, 30}, {25, 29}, {54, 20}, {84, 10}}) {
        EXPECT_EQ(project.MaxRecordSize(key), seconds * 44100) << key;
    }
    // A single key leaves no span to interpolate over, so the limit of the low end holds.
    project.SetKeyRange(60, 60);
    EXPECT_EQ(project.MaxRecordSize(60), 30 * 44100);
}

TEST(Project, RemovesWhatItsTakesLeftInACrashAndNothingElse) {
    TestProject project("Piano");
    project.Map({60, 62}, {127});
    project.CreateProgram("Strings");
    project.Record(project.Program(), 60, 127, Noise(10));
    const TempDir& folder = project.Folder();
    VlpSamp& dropped = project.Record(*project.GetProgram(1), 62, 127, Noise(10));
    std::filesystem::create_directory(folder / "Dropped");
    // The file has to move before SetPath(), because SamplePath() still has to give its old place
    // here.
    std::filesystem::rename(project.GetProgram(1)->SamplePath(62, 127), folder / "Dropped/piano.wav");
    dropped.SetPath(folder / "Dropped/piano.wav");
    ASSERT_TRUE(project.Save());
    ASSERT_TRUE(project.Load(project.GetFullPath()));

    // The name of a take in progress is the name of its file with a dot before and ".tmp" behind.
    // It counts as a leftover for a recorded cell (60 of Piano) as well as for unrecorded ones,
    // and for programs other than the first.
    for (const char* left : {"Piano_samples/.Piano127_c3.wav.tmp", "Piano_samples/.Piano127_d3.wav.tmp",
                             "Piano_samples/.Strings127_c3.wav.tmp"}) {
        WriteFile(folder / left, "a take cut short");
    }
    // Each name misses one condition: the folder of this project, the name of a cell, the leading
    // dot, a take rather than the project file, or the sample folder rather than an explicit path.
    for (const char* kept : {"Organ_samples/.Piano127_c3.wav.tmp", "Piano_samples/.notes.tmp",
                             "Piano_samples/Piano127_d3.wav.tmp", ".Piano.vlp.tmp", "Dropped/.piano.wav.tmp"}) {
        WriteFile(folder / kept, "another project's, or the user's");
    }
    project.RemoveLeftoverTakes();
    EXPECT_THAT(
        ListFiles(folder.GetPath()),
        ElementsAre(".Piano.vlp.tmp", "Dropped/.piano.wav.tmp", "Dropped/piano.wav",
                    "Organ_samples/.Piano127_c3.wav.tmp", "Piano.backup", "Piano.vlp", "Piano_samples/.notes.tmp",
                    "Piano_samples/Piano127_c3.wav", "Piano_samples/Piano127_d3.wav.tmp"));
}

TEST(Project, KeepsATakeSetAsideInItsFileUntilANewTakeReplacesIt) {
    TestProject project;
    project.Map({60, 64}, {127});
    project.RecordTones(project.Program(), 5000);
    VlpSamp& away = project.Program().GetSample(60, 127);
    // Sets span, loop, fade and path, so that the comparison of the saved files below would show
    // the loss of one of them.
    away.SetSpan(100, 4000);
    away.SetLoop(1000, 3000, LoopMode::kAlternate);
    away.SetLoopFade(500);
    away.SetPath(project.Folder() / "elsewhere.wav");
    ASSERT_TRUE(project.Save());
    const std::string saved = ReadFile(project.GetFullPath());
    const float otherPeak = project.Program().GetSample(64, 127).GetPeak(-1);

    away.SetAside();
    EXPECT_FALSE(away.IsRecorded());
    EXPECT_EQ(away.GetPath(), "");
    // From here on the cell counts as unrecorded: for the number of samples, the conversion, the
    // peak and the search for the next sample.
    EXPECT_EQ(project.NumberOfRecordedSamples(), 1);
    EXPECT_FALSE(project.Program().CanConvert());
    EXPECT_EQ(project.Program().GetMaxPeak(), otherPeak);
    int key = CMapping::kNone;
    int velocity = CMapping::kNone;
    ASSERT_TRUE(project.GetNextSample(key, velocity, true));
    EXPECT_EQ(key, 60) << "a run records it again";
    ASSERT_TRUE(project.Save());
    // The saved file is the same byte for byte, so the take that was set aside is still stored in
    // full.
    EXPECT_EQ(ReadFile(project.GetFullPath()), saved);

    project.Record(project.Program(), 60, 127, Noise(2000));
    ASSERT_TRUE(project.Save());
    MyProject reread;
    ASSERT_TRUE(reread.Load(project.GetFullPath()));
    const VlpSamp& take = reread.GetProgram(0)->GetSample(60, 127);
    EXPECT_EQ(take.GetSize(), 2000);
    // Nothing of the old take may cling to the new one, neither its loop nor its explicit path.
    EXPECT_FALSE(take.IsLooped());
    EXPECT_EQ(take.GetPath(), "");
}

/// A saved project "Song" whose takes all differ.
class Rename : public testing::Test {
protected:
    void SetUp() override {
        project_.Map({60, 62}, {27, 127});
        // The sums of key and velocity are 87, 187, 89 and 189, so no two takes get the same
        // noise, and files that changed places are noticed.
        project_.RecordAll(project_.Program(), [](int key, int velocity) { return Noise(key + velocity); });
        ASSERT_TRUE(project_.Save());
        takes_ = Takes(project_);
    }

    static std::vector<std::string> Takes(const MyProject& project) {
        std::vector<std::string> takes;
        // Reads each take by the path that the project gives, in the order of its cells. The first
        // one belongs to key 60 and velocity 27.
        for (const auto [key, velocity] : project.Cells()) {
            takes.push_back(ReadFile(project.GetProgram(0)->SamplePath(key, velocity)));
        }
        return takes;
    }

    /// Both the open project and its file.
    void ExpectAllTakesUnder(const std::string& name) {
        MyProject saved;
        ASSERT_TRUE(saved.Load(project_.GetFullPath()));
        // The cast gives both pointers the same type, which the braced list needs.
        for (const MyProject* project : {&saved, static_cast<MyProject*>(&project_)}) {
            EXPECT_EQ(project->ProgramName(0), name);
            EXPECT_EQ(Takes(*project), takes_);
        }
    }

    std::vector<std::string> Files() const { return ListFiles(project_.SampleDir().GetPath()); }

    TestProject project_;
    std::vector<std::string> takes_;
};

TEST_F(Rename, MovesTheFilesAndSaves) {
    EXPECT_FALSE(project_.RenameCurrentProgram(""));
    ASSERT_TRUE(project_.RenameCurrentProgram("Song"));
    ASSERT_TRUE(project_.RenameCurrentProgram("../Pad"));
    ExpectAllTakesUnder("../Pad");
    // A slash in the program's name becomes "_" in the file name, so the takes stay in the sample
    // folder. The program keeps the name as it was typed.
    EXPECT_THAT(Files(), ElementsAre(".._Pad127_c3.wav", ".._Pad127_d3.wav", ".._Pad27_c3.wav", ".._Pad27_d3.wav"));
    // The derived name fits the file, so no explicit path is needed.
    EXPECT_EQ(project_.Program().GetSample(60, 27).GetPath(), "");
}

TEST_F(Rename, NeverOverwritesAFile) {
    // At velocity 27 the new name is also the old name of velocity 127.
    const std::string stranger = project_.SampleDir().MakeFilePath("Song1127_d3.wav");
    WriteFile(stranger, "somebody else's");
    // "Song1" with velocity 27 and "Song" with 127 both make "Song127". In addition the stranger
    // holds the name that key 62 would get at velocity 127.
    ASSERT_TRUE(project_.RenameCurrentProgram("Song1"));
    ExpectAllTakesUnder("Song1");
    EXPECT_EQ(ReadFile(stranger), "somebody else's");
    // The four takes and the stranger.
    EXPECT_EQ(Files().size(), 5u);
}

TEST_F(Rename, LeavesAFileThatAnotherCellUses) {
    VlpProg& other = *project_.CreateProgram("Other");
    // Two cells now share one file, so the rename must leave it in place for the other program.
    project_.Record(other, 60, 27, Noise(1)).SetPath(project_.Program().SamplePath(60, 27));
    ASSERT_TRUE(project_.RenameCurrentProgram("Pad"));
    ExpectAllTakesUnder("Pad");
    EXPECT_EQ(ReadFile(other.SamplePath(60, 27)), takes_[0]);
}

TEST_F(Rename, KeepsTheBackupUsable) {
    // Loading writes the backup, which at this point still has the old name.
    ASSERT_TRUE(project_.Load(project_.GetFullPath()));
    ASSERT_TRUE(project_.RenameCurrentProgram("Pad"));
    // The cut project file makes the next Load() fall back on the backup. That one has to know the
    // new name and find the files, so the rename must have renewed it too.
    std::filesystem::resize_file(project_.GetFullPath(), 100);
    ExpectAllTakesUnder("Pad");
}

TEST_F(Rename, FilesUnderExplicitPathsMoveWithTheProjectFolder) {
    ASSERT_TRUE(project_.RenameCurrentProgram("Song1"));
    // The derived name "Song127_c3.wav" was held by the take of velocity 127, so this cell had to
    // get an explicit path.
    ASSERT_NE(project_.Program().GetSample(60, 27).GetPath(), "");
    const TempDir elsewhere;
    for (const char* name : {"Song.vlp", "Song_samples"}) {
        std::filesystem::copy(project_.Folder() / name, elsewhere / name);
    }
    ASSERT_TRUE(project_.Load(elsewhere / "Song.vlp"));
    // The path follows the project to its new folder and does not point back to the old one.
    EXPECT_EQ(project_.Program().SamplePath(60, 27), elsewhere / "Song_samples/Song27_c3.wav");

    // With the old files gone, the takes can only be read from the copy.
    std::filesystem::remove_all(project_.Folder() / "Song_samples");
    ExpectAllTakesUnder("Song1");
}

TEST_F(Rename, WorksAndIsUndoneWithoutHardLinks) {
    // A folder cannot be linked, like any file on a FAT disk.
    const auto take = [&] { return project_.Program().SamplePath(60, 27); };
    std::filesystem::remove(take());
    std::filesystem::create_directory(take());
    {
        // Until the end of the scope no file may grow beyond 100 bytes, so the project cannot be
        // saved and the rename has to be undone.
        const FileSizeLimit fullDisk(100);
        EXPECT_FALSE(project_.RenameCurrentProgram("Pad"));
    }
    EXPECT_THAT(take(), testing::EndsWith("/Song27_c3.wav"));
    EXPECT_TRUE(std::filesystem::exists(take()));

    ASSERT_TRUE(project_.RenameCurrentProgram("Pad"));
    EXPECT_THAT(take(), testing::EndsWith("/Pad27_c3.wav"));
    EXPECT_TRUE(std::filesystem::exists(take()));
}

TEST_F(Rename, KeepsATakeSetAsideUnderTheNameOfItsFile) {
    const std::string file = project_.Program().SamplePath(60, 27);
    VlpSamp& away = project_.Program().GetSample(60, 27);
    away.SetAside();
    {
        const FileSizeLimit fullDisk(100);
        EXPECT_FALSE(project_.RenameCurrentProgram("Pad"));
    }
    // The failed rename must not leave an explicit path behind.
    EXPECT_EQ(away.GetSetAside()->GetPath(), "");
    ASSERT_TRUE(project_.RenameCurrentProgram("Pad"));

    MyProject saved;
    ASSERT_TRUE(saved.Load(project_.GetFullPath()));
    // The file of the set-aside take keeps its old name, and the saved project finds it there
    // although the program is now "Pad".
    EXPECT_EQ(saved.GetProgram(0)->SamplePath(60, 27), file);
    EXPECT_EQ(ReadFile(file), takes_[0]);
}

TEST_F(Rename, GivesTheNameOfATakeSetAsideToNoOtherCell) {
    const std::string file = project_.Program().SamplePath(60, 127);
    const std::string away = project_.Folder() / "away.wav";
    // With the file gone, its name looks free on the disk, so a check of the folder alone would
    // hand it to another cell.
    std::filesystem::rename(file, away);
    project_.Program().GetSample(60, 127).SetAside();
    ASSERT_TRUE(project_.RenameCurrentProgram("Pad"));

    // A new program takes the old name; another one is renamed "Song1", which at velocity 27 derives it too.
    VlpProg& song = *project_.CreateProgram("Song");
    song.GetSample(60, 127);
    // The derived name would be the same, so the cell has to get another one.
    EXPECT_NE(song.SamplePath(60, 127), file);
    VlpProg& other = *project_.CreateProgram("Other");
    project_.Record(other, 60, 27, Noise(11));
    const std::string otherTake = ReadFile(other.SamplePath(60, 27));
    project_.SelectProgram(other.GetIndex());
    ASSERT_TRUE(project_.RenameCurrentProgram("Song1"));
    EXPECT_NE(other.SamplePath(60, 27), file);
    project_.Record(song, 60, 127, Noise(12));
    const std::string songTake = ReadFile(song.SamplePath(60, 127));

    // When the missing file comes back, each of the three programs has to find its own take.
    std::filesystem::rename(away, file);
    MyProject saved;
    ASSERT_TRUE(saved.Load(project_.GetFullPath()));
    EXPECT_EQ(Takes(saved), takes_);
    EXPECT_EQ(ReadFile(saved.GetProgram(song.GetIndex())->SamplePath(60, 127)), songTake);
    EXPECT_EQ(ReadFile(saved.GetProgram(other.GetIndex())->SamplePath(60, 27)), otherTake);
}

TEST_F(Rename, IsUndoneWhenTheProjectCannotBeSaved) {
    // The list is compared as a whole, so half-made links or temporary files would show as well.
    const auto before = Files();
    {
        const FileSizeLimit fullDisk(100);
        EXPECT_FALSE(project_.RenameCurrentProgram("Pad"));
    }
    ExpectAllTakesUnder("Song");
    EXPECT_EQ(Files(), before);
}

}  // namespace
}  // namespace vorlane::test
