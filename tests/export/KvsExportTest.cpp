/*
 * Runs the same tests over nine export formats and checks what they share: a failed export leaves
 * the earlier files alone, recordings are not overwritten, and programs exported one at a time
 * into one folder keep their files apart. EveryWriter exports two programs together, OneAtATime
 * mostly one after another; both take a Writer row and derive from it which files to expect. Takes
 * are told apart by their length. Shorter tests at the end cover the splitting of tunings, unique
 * names and folder paths.
 */
#include <array>
#include <filesystem>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "export/KvsExport.h"
#include "support/Files.h"
#include "support/export/TestExport.h"
#include "support/export/XmlElement.h"
#include "util/Text.h"

namespace vorlane::test {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : ListFiles(folder)) files[name] = ReadFile(folder + '/' + name);
    return files;
}

/// The lengths of the WAV files in the destination; no two takes of a test project have the same.
std::set<int> WaveLengths(const TestExport& project) {
    // A set, so an overwritten take shows as a length that is gone, while copies of one take count
    // once.
    std::set<int> lengths;
    for (const std::string& name : ListFiles(project.destination)) {
        if (name.ends_with(".wav")) lengths.insert(WaveFile(project.Out(name)).Frames());
    }
    return lengths;
}

// One row of kEveryFormat. With perProgram each program gets an instrument file of its own,
// otherwise the bank gets one. With waveFiles the samples are written as WAV files, otherwise
// there are none to look for.
struct Writer {
    ExportFormat format;
    std::string extension;  ///< for a bank of two programs
    bool perProgram;
    bool waveFiles;
};

// This text becomes the test's name through PrintToStringParamName, so an extension has to be
// unique in the list and made of letters, digits and underscores.
void PrintTo(const Writer& writer, std::ostream* stream) {
    *stream << writer.extension;
}

/// What holds for every format, tried on the programs "Piano" and "Organ".
struct EveryWriter : testing::TestWithParam<Writer> {
    EveryWriter() {
        project.RecordZones(project.Program());
        project.RecordZones(*project.CreateProgram("Organ"));
    }

    testing::AssertionResult Export() { return project.Export(GetParam().format); }

    std::string Failure() {
        const testing::AssertionResult result = Export();
        EXPECT_FALSE(result);
        return result.message();
    }

    TestExport project;
};

TEST_P(EveryWriter, ABadRecordingIsNamedAndLeavesTheEarlierExportAsItWas) {
    ASSERT_TRUE(Export());
    const auto before = Snapshot(project.destination);

    // With another rate, any file that is written again differs.
    project.maxRate = 22050;
    const std::string missing = project.Program(0).SamplePath(60, 127);
    const std::string cutShort = project.Program(1).SamplePath(60, 127);
    fs::remove(missing);
    fs::resize_file(cutShort, 2000);
    const std::string reason = Failure();
    EXPECT_THAT(reason, HasSubstr(missing));
    // A format with a file for each program goes on after the first failure and names both
    // recordings. For the others the empty string matches any reason.
    EXPECT_THAT(reason, HasSubstr(GetParam().perProgram ? cutShort : ""));
    EXPECT_TRUE(Snapshot(project.destination) == before);
}

TEST_P(EveryWriter, AFullDiskIsReportedAndLeavesTheEarlierExportAsItWas) {
    ASSERT_TRUE(Export());
    const auto before = Snapshot(project.destination);

    project.maxRate = 22050;
    std::string reason;
    {
        // The limit belongs to this block, so it is gone before the folder is read and compared.
        const FileSizeLimit fullDisk(5000);
        reason = Failure();
    }
    EXPECT_THAT(reason, testing::AllOf(HasSubstr(project.destination), HasSubstr("Piano"), Not(HasSubstr(".tmp"))));
    EXPECT_TRUE(Snapshot(project.destination) == before);
}

TEST_P(EveryWriter, AFileThatCannotBeCreatedCostsOnlyItsOwnInstrument) {
    const std::string blocked = project.Out("Piano." + GetParam().extension);
    fs::create_directory(blocked);
    EXPECT_THAT(Failure(), HasSubstr(blocked));

    const std::vector<std::string> files = ListFiles(project.destination);
    // No sample of Piano may be left behind without its instrument. Organ's file is expected once
    // where each program has its own, and not at all where both would share the blocked one.
    EXPECT_THAT(files, Not(Contains(HasSubstr("Piano"))));
    EXPECT_EQ(std::ranges::count(files, "Organ." + GetParam().extension), GetParam().perProgram);

    project.destination = project.Out("missing");
    project.sampleFolder = "";
    EXPECT_THAT(Failure(), HasSubstr(project.Out("Piano")));
}

TEST_P(EveryWriter, RefusesABankWithoutProgramsOrSamples) {
    EXPECT_THAT(project.Convert(GetParam().format).message(), HasSubstr("no program"));
    project.Map({}, {});
    EXPECT_THAT(Failure(), HasSubstr("lacks samples"));
    EXPECT_THAT(ListFiles(project.destination), IsEmpty());
}

TEST_P(EveryWriter, RefusesAudioBeyondFourGigabytes) {
    for (int index = 0; index < 2; ++index) {
        VlpSamp& sample = project.Program(index).GetSample(48, 63);
        // At four bytes a frame this makes 4.4 billion bytes, more than the 4,294,967,296 that a
        // size of 32 bits can count.
        sample.SetSize(1'100'000'000);
        fs::resize_file(project.Program(index).SamplePath(48, 63), sample.FrameOffset(sample.GetSize()));  // sparse
    }
    // A writer that starts anyway runs into this limit instead of filling the disk.
    const FileSizeLimit inCaseItTries(1'000'000);
    EXPECT_THAT(Failure(), testing::ContainsRegex("too long for a WAV file|this format holds"));
    EXPECT_THAT(ListFiles(project.destination), IsEmpty());
}

TEST_P(EveryWriter, NamesNeitherCollideNorLeaveTheDestination) {
    project.FillBank();
    // The name holds separators, characters that XML escapes and the byte 0x8E, é in Mac Roman. In
    // file names slash, colon and backslash turn into underscores, so the dots no longer lead out
    // of the folder.
    const std::string name = "../../a:b\\<&\"\x8E";
    project.bank.SetName(name);
    project.bank.GetProgram(0)->SetName(name);
    // Differs from the first name in case alone, which has to count as a clash, so the second
    // instrument gets _2.
    project.bank.GetProgram(1)->SetName(ToUpper(name));
    for (KvsSamp& sample : project.bank.Samples()) sample.SetName(name);
    const std::size_t filesOutside = ListFiles(project.Folder().GetPath()).size();
    ASSERT_TRUE(project.Convert(GetParam().format));

    const std::vector<std::string> files = ListFiles(project.destination);
    // The first count was taken before the export, so a file written elsewhere in the project
    // folder would make the total too large.
    EXPECT_EQ(ListFiles(project.Folder().GetPath()).size(), filesOutside + files.size());
    EXPECT_THAT(files, Contains(".._.._a_b_<&\"é." + GetParam().extension));
    EXPECT_EQ(std::ranges::count(files, ".._.._A_B_<&\"é_2." + GetParam().extension), GetParam().perProgram);
    // All samples have one name, so eight lengths prove that no take replaced another.
    EXPECT_EQ(WaveLengths(project).size(), GetParam().waveFiles ? 8u : 0u);
}

TEST_P(EveryWriter, NeverWritesOverARecording) {
    project.destination = project.Folder() / "link";
    // The destination is the recordings' folder under another path, and without a sample folder
    // the exported files land among the recordings.
    fs::create_directory_symlink(project.SampleDir().GetPath(), project.destination);
    project.sampleFolder = "";
    const auto recordings = Snapshot(project.SampleDir().GetPath());
    ASSERT_TRUE(Export());
    // New files may join the recordings, so the test asks for inclusion, not equality.
    // std::ranges::includes needs sorted ranges, which a map gives.
    EXPECT_TRUE(std::ranges::includes(Snapshot(project.SampleDir().GetPath()), recordings));
}

TEST_P(EveryWriter, ReportsProgressAndWritesSoundWaveFiles) {
    std::vector<std::pair<float, std::string>> reports;
    const std::unique_ptr<KvsExport> writer = MakeExporter(GetParam().format);
    writer->SetCallback([&](float fraction, const std::string& text) { reports.emplace_back(fraction, text); });
    ASSERT_TRUE(project.Export(*writer));

    EXPECT_THAT(reports, Contains(testing::Pair(testing::_, "Organ127_c3")));
    EXPECT_THAT(reports, testing::Each(testing::Key(testing::AllOf(testing::Ge(0), testing::Le(1)))));
    EXPECT_EQ(reports.back(), std::pair(0.0f, std::string()));
    if (GetParam().waveFiles) {
        EXPECT_TRUE(PassesSndfileInfo(project.Out("Samples/Organ127_c3.wav")));
    }
}

const auto kEveryFormat = testing::ValuesIn(std::vector<Writer>{
    {ExportFormat::kSoundFont, "sf2", false, false},
    {ExportFormat::kGiga, "gig", false, false},
    {ExportFormat::kSampleTank, "sti", true, false},
    {ExportFormat::kVSampler, "vsb", false, true},
    {ExportFormat::kHalion, "fxb", false, true},
    {ExportFormat::kNnXt, "sxt", true, true},
    {ExportFormat::kExs24, "exs", true, true},
    {ExportFormat::kKontakt, "nki", true, true},
    {ExportFormat::kMarquent, "patch", true, true},
});

INSTANTIATE_TEST_SUITE_P(, EveryWriter, kEveryFormat, testing::PrintToStringParamName());

/// Programs exported one at a time into one folder, as a user exports them: "Song" and "Song1", whose takes at
/// velocities 127 and 27 are both called Song127_c3, and one whose sample names every format has to shorten, and XML
/// to escape.
struct OneAtATime : testing::TestWithParam<Writer> {
    OneAtATime() {
        project.Map({48, 60}, {27, 127});
        project.CreateProgram("Song1");
        project.CreateProgram("Strings & <Brass> " + std::string(150, 'x'));
        // Two keys at two velocities give four takes a program, twelve in all.
        for (int index = 0; index < project.ProgramCount(); ++index) {
            for (const ZoneFacts& zone : project.RecordZones(project.Program(index)))
                lengths[index].insert(zone.frames);
        }
    }

    testing::AssertionResult ExportOnly(int index) { return ExportBank({}, {index}); }

    /// A bank without a name is named after its program, if it has only one.
    testing::AssertionResult ExportBank(std::string_view name, std::initializer_list<int> programs) {
        // Emptied first, so the export gets just the programs asked for, and the others show only
        // in the files they left in the folder.
        project.bank.ResetAll();
        project.bank.SetName(name);
        for (const int index : programs) project.bank.AddProgram(project.Program(index));
        return project.Convert(GetParam().format);
    }

    /// The instrument files of this program, each as the text in which it names its samples.
    std::string InstrumentText(const std::string& name) const {
        std::string text;
        for (const std::string& file : ListFiles(project.destination)) {
            if (!file.starts_with(name + '.')) continue;
            const std::string bytes = ReadFile(project.Out(file));
            // In an .nki file a header of 36 bytes precedes compressed text, in which a sample
            // name can be found only after Inflate.
            text += file.ends_with(".nki") ? Inflate(std::string_view(bytes).substr(kNkiHeaderBytes)) : bytes;
        }
        return text;
    }

    static constexpr int kLongName = 2;
    static constexpr std::size_t kNkiHeaderBytes = 36;
    TestExport project{"Song"};
    std::array<std::set<int>, 3> lengths;
};

TEST_P(OneAtATime, AnotherProgramNeverReplacesTheFilesOfTheFirst) {
    ASSERT_TRUE(ExportOnly(0));
    const auto song = Snapshot(project.destination);
    if (GetParam().waveFiles) {
        ASSERT_THAT(song, Contains(testing::Key("Samples/Song127_c3.wav")));
    }

    // The first round has to avoid Song127_c3.wav, which belongs to Song. The second has to know
    // Song127_c3_2.wav as Song1's own and not go on to another number.
    for (int again = 0; again < 2; ++again) ASSERT_TRUE(ExportOnly(1));
    EXPECT_TRUE(std::ranges::includes(Snapshot(project.destination), song));
    if (GetParam().waveFiles) {
        std::set<int> both = lengths[0];
        both.insert(lengths[1].begin(), lengths[1].end());
        EXPECT_EQ(WaveLengths(project), both);
        EXPECT_NE(InstrumentText("Song1").find("Song127_c3_2.wav"), std::string::npos);
    }
}

TEST_P(OneAtATime, ExportingAProgramAgainReplacesItsOwnFilesInPlace) {
    for (const int index : {0, 1, kLongName}) ASSERT_TRUE(ExportOnly(index));
    const std::vector<std::string> once = ListFiles(project.destination);
    for (int again = 0; again < 2; ++again) {
        for (const int index : {kLongName, 1}) ASSERT_TRUE(ExportOnly(index));
    }
    EXPECT_EQ(ListFiles(project.destination), once);
    if (GetParam().waveFiles) {
        EXPECT_EQ(WaveLengths(project).size(), 12u);
    }
}

TEST_P(OneAtATime, ReplacesItsOwnFilesHoweverFarIntoTheOldInstrumentItNamesThem) {
    if (!GetParam().waveFiles) GTEST_SKIP() << "The samples are inside the instrument.";
    ASSERT_TRUE(ExportOnly(0));
    const std::vector<std::string> once = ListFiles(project.destination);
    // As in an instrument of thousands of zones, the references lie beyond the first 16 MiB of what holds them.
    const std::string filler((17 << 20) + 1001, ' ');
    for (const std::string& file : once) {
        if (!file.starts_with("Song.")) continue;
        const std::string bytes = ReadFile(project.Out(file));
        // The filler goes where the references are: in front of the whole file, or for .nki behind
        // the header and inside the compressed text.
        const std::string_view header = std::string_view(bytes).substr(0, kNkiHeaderBytes);
        WriteFile(project.Out(file), file.ends_with(".nki")
                                         ? std::string(header) + Deflate(filler + Inflate(bytes.substr(header.size())))
                                         : filler + bytes);
    }
    ASSERT_TRUE(ExportOnly(0));
    EXPECT_EQ(ListFiles(project.destination), once);
}

// In each of these Song1 owns Samples/Song127_c3.wav, and what Song's instrument refers to only looks like that file.

TEST_P(OneAtATime, AFileOfTheSameNameInAnotherFolderIsAnotherFile) {
    if (!GetParam().waveFiles) GTEST_SKIP() << "The samples are inside the instrument.";
    project.sampleFolder.clear();
    ASSERT_TRUE(ExportOnly(0));
    ASSERT_TRUE(fs::exists(project.Out("Song127_c3.wav")));
    project.sampleFolder = "Samples";
    ASSERT_TRUE(ExportOnly(1));
    const std::string song1 = ReadFile(project.Out("Samples/Song127_c3.wav"));

    // Song's instrument still refers to a Song127_c3.wav beside itself. That must not count as
    // owning the one in Samples, so Song takes _2 there.
    ASSERT_TRUE(ExportOnly(0));
    EXPECT_TRUE(ReadFile(project.Out("Samples/Song127_c3.wav")) == song1);
    EXPECT_NE(InstrumentText("Song").find("Song127_c3_2.wav"), std::string::npos);
}

TEST_P(OneAtATime, ALongerNameThatEndsInTheSameIsAnotherFile) {
    if (!GetParam().waveFiles) GTEST_SKIP() << "The samples are inside the instrument.";
    const int mySong = project.ProgramCount();
    project.RecordZones(*project.CreateProgram("MySong"));
    for (const std::string folder : {"Samples", ""}) {
        project.sampleFolder = folder;
        const std::string songOne = project.Out((folder.empty() ? "" : folder + "/") + "Song127_c3.wav");
        ASSERT_TRUE(ExportBank("B", {mySong, kLongName}));
        ASSERT_TRUE(ExportOnly(1));
        const std::string song1 = ReadFile(songOne);

        // Where the bank has one file, B already refers to MySong127_c3.wav, which ends in
        // Song127_c3.wav. A plain search for the shorter name would find it there and take Song1's
        // file for B's own.
        ASSERT_TRUE(ExportBank("B", {mySong, 0}));
        EXPECT_TRUE(ReadFile(songOne) == song1) << "in " << (folder.empty() ? "the program's folder" : folder);
    }
}

TEST_P(OneAtATime, APathThatEndsInTheSameIsAnotherFileWhateverItsLength) {
    if (!GetParam().waveFiles) GTEST_SKIP() << "The samples are inside the instrument.";
    // Named so that the sample's name with its extension is 47 bytes long, the code of the slash before it in the
    // longer path "Samples/...".
    const std::string name(37, 'P');
    const int first = project.ProgramCount();
    project.RecordZones(*project.CreateProgram(name));
    // Its take at velocity 27 has the same name as the first program's at 127: 37 letters and
    // 127_c3.wav, 47 bytes.
    project.RecordZones(*project.CreateProgram(name + "1"));
    const std::string sample = name + "127_c3.wav";
    ASSERT_EQ(sample.size(), std::size_t{'/'});

    ASSERT_TRUE(ExportOnly(first));
    project.sampleFolder.clear();
    ASSERT_TRUE(ExportOnly(first + 1));
    const std::string other = ReadFile(project.Out(sample));
    // The first instrument still holds the path in Samples. Where a byte with the length stands
    // before a name, the slash of that path, code 47, reads like the length of the bare name,
    // which must not make the other program's file its own.
    ASSERT_TRUE(ExportOnly(first));
    EXPECT_TRUE(ReadFile(project.Out(sample)) == other);
}

TEST_P(OneAtATime, ANameThatOneProgramMustNotReplaceIsLeftToTheOneItBelongsTo) {
    if (!GetParam().waveFiles || !GetParam().perProgram) GTEST_SKIP() << "Both programs go into a new file.";
    // Song1 comes first and so gets Song127_c3.wav, which leaves _2 to Song.
    ASSERT_TRUE(ExportOnly(1));
    ASSERT_TRUE(ExportOnly(0));
    const std::vector<std::string> apart = ListFiles(project.destination);

    // Song now stands first in the bank, yet has to leave the plain name to Song1, whose
    // instrument refers to it.
    ASSERT_TRUE(ExportBank({}, {0, 1}));
    EXPECT_EQ(ListFiles(project.destination), apart);
    EXPECT_NE(InstrumentText("Song1").find("Song127_c3.wav"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, OneAtATime, kEveryFormat, testing::PrintToStringParamName());

TEST(KvsExport, SplitsATuningAtTheNearestSemitone) {
    // The fine part stays within -50 to 50, and a half goes towards zero: 50 stays 50, while 51
    // becomes one semitone less 49. The semitones include the octaves: 1234 is 12 semitones and 34
    // cents, and its octave is 1.
    for (const auto [cents, octaves, semitones, fine] :
         {std::array{50, 0, 0, 50}, {51, 0, 1, -49}, {-51, 0, -1, 49}, {1234, 1, 12, 34}, {-1250, -1, -12, -50}}) {
        EXPECT_THAT((std::array{KvsExport::OctvTuno(cents), KvsExport::SemiTuno(cents), KvsExport::FineTuno(cents)}),
                    ElementsAre(octaves, semitones, fine));
    }
}

TEST(FileNames, KeepsNamesApartWithinTheirLength) {
    FileNames names;
    EXPECT_EQ(names.Take("abcd_2", 6), "abcd_2");
    EXPECT_EQ(names.Take("abcdefgh", 6), "abcdef");
    // Cut to ABCDEF it equals abcdef but for case. ABCD_2 is likewise taken by abcd_2, so the
    // number goes on to 3.
    EXPECT_EQ(names.Take("ABCDEFxy", 6), "ABCD_3");
    EXPECT_EQ(names.Take("abcéf", 6), "abcéf");
    // The length is in bytes and é has two, so abcéf fills all six. With _2 four bytes remain,
    // which would split the é, so it is dropped whole.
    EXPECT_EQ(names.Take("abcéf", 6), "abc_2");
    EXPECT_EQ(names.Take("", 20), "Untitled");
}

TEST(ExportDir, MakesAPathThroughLinksAndStopsWhereItCannot) {
    const TempDir root;
    const std::string real = fs::canonical(root.GetPath()) / "real";
    WriteFile(real + "/file", "");
    fs::create_directory_symlink(real, root / "link");

    ExportDir folder(root / "link/a/b");
    ASSERT_TRUE(folder.MakeSurePathExist());
    // The path is rewritten to the folder behind the link, with a slash at the end.
    EXPECT_EQ(folder.GetPath(), real + "/a/b/");
    EXPECT_TRUE(fs::is_directory(real + "/a/b"));

    folder.SetPath(real + "/file/c");
    EXPECT_FALSE(folder.MakeSurePathExist());
    // A file stands in the way, so the path falls back to the last folder that exists.
    EXPECT_EQ(folder.GetPath(), real + '/');
}

TEST(ExportDir, ConvertsColonPathsAndKeepsItsLastLevel) {
    ExportDir folder("Disk:a:b:");
    // The volume name Disk is dropped, and the way back writes Root in its place.
    EXPECT_EQ(folder.MakeFilePath("Piano", "wav"), "/a/b/Piano.wav");
    EXPECT_EQ(folder.GetPathClassic(), "Root:a:b:");
    // A name that is not the last level closes nothing. Without a name the last level goes, but
    // the only one left stays.
    EXPECT_FALSE(folder.CloseFolder("a"));
    EXPECT_TRUE(folder.CloseFolder());
    EXPECT_FALSE(folder.CloseFolder());
    EXPECT_EQ(folder.GetPath(), "/a/");
}

}  // namespace
}  // namespace vorlane::test
