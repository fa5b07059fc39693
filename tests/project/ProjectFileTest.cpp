/*
 * Pins the project file down to the byte. The helpers build a valid file chunk by chunk, Patched()
 * changes single words in it, and LaidOutSettings() says what the settings in it mean. With these
 * the tests cover saving, loading, older files, odd values, damage and full disks. The outcome
 * differs by the kind of trouble: a stray value is repaired, a damaged file is refused, and a file
 * cut short is replaced by its backup if that one is good. File and backup are compared byte for
 * byte, because a failed load must not alter them.
 */
#include <cmath>
#include <filesystem>

#include <gmock/gmock.h>

#include "project/MyProject.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A project of one program with two cells, laid out by hand. Neighbouring fields have different values.

Bytes Words(std::initializer_list<std::int64_t> words) {
    Bytes bytes;
    // Each word takes four bytes. The 64-bit parameters let -1 and 0xfeedbeef stand in the same
    // list without a narrowing error.
    for (const std::int64_t word : words) bytes.I32(word);
    return bytes;
}

Bytes Name(std::string_view name) {
    // A length and a field of 40 bytes, 44 in all. The offsets in the patches below count on that:
    // the sample rate in "audi" follows two names and so sits at 88.
    return Bytes().I32(40).Text(name, 40);
}

Bytes Form(std::string_view id, std::string_view type, std::string_view body) {
    // A form or list is a chunk whose data starts with a type of four letters.
    return Bytes().Chunk(id, Bytes().Raw(type).Raw(body));
}

Bytes SettingsChunks() {
    // The order is that of the file and not that of ProjectSettings: "audi" has the 1 before the
    // 24, for instance, and the fade-in of 8 frames sits in "conv". A change here needs its
    // counterpart in LaidOutSettings().
    return Bytes()
        .Chunk("vers", Words({2}))
        .Chunk("drvr", Name("JACK").Zeros(16))
        .Chunk("audi", Name("In").Raw(Name(std::string(40, 'o'))).Raw(Words({48000, 1, 24, 2, 4, 1536})).Zeros(20))
        .Chunk("midi", Name("Keys").Raw(Name("Rack")).I32(1).I8(0).I8(1).Zeros(13).I8(1).Zeros(16))
        .Chunk("plug", Name("Piano").Zeros(16))
        .Chunk("reco", Words({100}).F32(0.01f).F32(0.02f).F32(1.5f).Raw(Words({20, 10, 3})).Zeros(16))
        .Chunk("comp", Words({1}).F32(-20).F32(3).F32(0.1f).F32(2).F32(6).Zeros(16))
        .Chunk("conv", Bytes().F32(0.7f).F32(0.3f).Raw(Words({22050, 16, 2, 8})).Zeros(20))
        .Chunk("atlp", Words({2}).F32(0.2f).F32(0.9f).F32(0.1f).Raw(Words({12, 500, 7})).Zeros(16))
        .Chunk("ptch", Words({2, 5}).Raw("Organ").I32(4).Raw("Harp"))
        .Chunk("misc", Words({0, 1, 1, 9, 77}).Zeros(20));
}

Bytes MappingList() {
    const Bytes chunks = Bytes()
                             .Chunk("vers", Words({1}))
                             .Chunk("keyr", Words({48, 72}))
                             .Chunk("kvra", Bytes().F32(0.5f).F32(0.25f))
                             .Chunk("ksel", Words({60, 64}))
                             .Chunk("vsel", Words({100}));
    // The mapping is a form inside a list, and both have the type "MAPI".
    return Form("LIST", "MAPI", Form("RIFF", "MAPI", chunks));
}

Bytes RecordedSample() {
    const Bytes chunks = Bytes()
                             .Chunk("size", Words({9000, 10, 8000}))
                             .Chunk("info", Words({24, 88, 48000, 1, 0xfeedbeef}).Zeros(16))
                             .Chunk("loop", Words({3000, 7000}))
                             .Chunk("fade", Words({3, 200}).Zeros(16))
                             .Chunk("tune", Words({0}))
                             .Chunk("peak", Bytes().F32(0.5f).F32(0.125f))
                             .Chunk("noiz", Bytes().Zeros(20))
                             .Chunk("path", Bytes().Text("/a.wav", 8));
    return Form("RIFF", "SAMP", chunks);
}

Bytes UnrecordedSample() {
    Bytes chunks;
    // The same chunks as in a recorded sample, except for the path, and all zero. The size of 0
    // marks the cell as unrecorded.
    for (const auto& [id, size] :
         {std::pair{"size", 12}, {"info", 36}, {"loop", 8}, {"fade", 24}, {"tune", 4}, {"peak", 8}, {"noiz", 20}}) {
        chunks.Chunk(id, Bytes().Zeros(size));
    }
    return Form("RIFF", "SAMP", chunks);
}

Bytes ProgramChunks(std::string_view samples, std::string_view name = "Pad") {
    Bytes midi;
    for (int channel = 0; channel < 16; ++channel) {
        // A channel takes 4 + 16 + 16 = 36 bytes, so the program of channel 1 sits at offset 36.
        // -1 means that nothing is set.
        midi.I32(channel == 1 ? 5 : -1);
        for (int controller = 0; controller < 16; ++controller) midi.I8(channel == 1 && controller == 7 ? 100 : -1);
        midi.Zeros(16);
    }
    return Bytes()
        .Chunk("vers", Words({1}))
        .Chunk("name", Bytes().Text(name, name.size() / 2 * 2 + 2))
        .Chunk("midx", Words({0}))
        .Chunk("mi16", midi)
        .Chunk("aenv", Words({50, 700}))
        .Chunk("parm", Bytes().F32(1).F32(1).I32(4000).Zeros(40))
        .Raw(Form("LIST", "SAMP", samples));
}

// The samples stand in the order of the cells and carry no key of their own: the recorded one
// belongs to key 60, the other to key 64.
Bytes Program(std::string_view samples = RecordedSample().Raw(UnrecordedSample()), std::string_view name = "Pad") {
    return Form("RIFF", "PROG", ProgramChunks(samples, name));
}

std::string ProjectFile(std::string_view programs = Program()) {
    const Bytes instrument = Bytes()
                                 .Chunk("name", Bytes().Text("Both", 6))
                                 .Chunk("parm", Words({1, 36, -1}).Zeros(20))
                                 .Chunk("prog", Words({0}));
    Bytes body = SettingsChunks();
    body.Raw(MappingList()).Raw(Form("LIST", "PROG", programs)).Raw(Form("RIFF", "INST", instrument));
    return Form("RIFF", "VLPS", body).Get();
}

ProjectSettings LaidOutSettings() {
    // What loading has to make of SettingsChunks(), and what saving has to turn back into the same
    // bytes.
    return {
        .recording = {100, 0.01f, 0.02f, 1.5f, 20, 10, 3, 9, true, RecordOrder::kVelocityByVelocity, 77},
        .levels = {.normalize = 0.7f, .compress = 0.3f, .fadeInFrames = 8},
        .compressor =
            {.on = true, .ratio = 3, .thresholdDb = -20, .attackSeconds = 0.1f, .decaySeconds = 2, .gainDb = 6},
        .autoLoop = {LoopType::kMusic, 12, 500, 0.2f, 0.9f, 0.1f, 7},
        .conversion = {.maxRate = 22050, .maxBits = 16, .channels = 2},
        .audio = {"JACK", "In", std::string(40, 'o'), 48000, 24, 1, 2, 4, 1536},
        .midi = {"Keys", "Rack", "Piano", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, true},
    };
}

/// Changes one word, `offset` bytes into the data of the first chunk with this id that follows `after`.
struct Patch {
    std::string_view id;
    // Negative offsets reach into the chunk header, see kId and kSize.
    int offset;
    std::int64_t word;
    // Needed where an id occurs twice: "parm" belongs to the program first, and after "INST" to
    // the instrument.
    std::string_view after = "RIFF";
};
constexpr int kId = -8;
constexpr int kSize = -4;

std::string Patched(const std::vector<Patch>& patches) {
    std::string file = ProjectFile();
    for (const auto& [id, offset, word, after] : patches) {
        // The 8 skips the id and the length of the chunk. The word has the size of what it
        // replaces, so the lengths in the file stay right.
        file.replace(file.find(id, file.find(after)) + 8 + offset, 4, Words({word}).Get());
    }
    return file;
}

class ProjectOnDisk : public testing::Test {
protected:
    bool Load(std::string_view bytes) {
        WriteFile(path_, bytes);
        return project_.Load(path_);
    }

    void ExpectRefused(const std::string& bytes) {
        // A good backup lies ready, and still it must not be used: a damaged file is refused, not
        // replaced.
        WriteFile(backup_, good_);
        EXPECT_FALSE(Load(bytes));
        EXPECT_THAT(project_.GetError(), HasSubstr(path_));
        EXPECT_EQ(project_.ProgramCount(), 0);
        EXPECT_EQ(project_.settings, ProjectSettings{});
        // After a refusal the project is empty, and saving it would overwrite what may still be
        // rescued.
        EXPECT_FALSE(project_.Save());
        // Compared inside EXPECT_TRUE, so that a failure does not print the binary contents.
        EXPECT_TRUE(ReadFile(path_) == bytes && ReadFile(backup_) == good_);
    }

    const TempDir folder_;
    const std::string path_ = folder_ / "Song.vlp";
    const std::string backup_ = folder_ / "Song.backup";
    const std::string good_ = ProjectFile();
    MyProject project_;
};

TEST_F(ProjectOnDisk, IsWrittenByteForByte) {
    project_.Create(path_);
    project_.settings = LaidOutSettings();
    // The name already fills its 40 bytes, so the addition has to be cut off.
    project_.settings.audio.outputDevice += " is cut";
    project_.AddPatch("Organ");
    project_.AddPatch("Harp");
    project_.SetKeyRange(48, 72);
    // Key 47 lies below the range of 48 to 72 and must not reach the file.
    for (const int key : {47, 60, 64}) project_.SetNote(key, true);
    project_.SetVelo(100, true);
    project_.SetKeyAdjust(0.5f);
    project_.SetVelAdjust(0.25f);

    VlpProg& program = *project_.CurrentProgram();
    program.SetName("Pad");
    program.SetAttack(50);
    program.SetRelease(700);
    program.SetPlayerCrossFade(4000);
    program.SetMidiProgram(1, 5);
    program.SetMidiControl(1, 7, 100);
    // Controllers count from 0 to 15, so this call must change nothing.
    program.SetMidiControl(1, 16, 99);

    VlpSamp& sample = program.GetSample(60, 100);
    // Assigns the format part alone and leaves the rest of the sample as it is.
    static_cast<SampleFormat&>(sample) = {.bits = 24, .rate = 48000, .channels = 1, .size = 9000, .dataOffset = 88};
    sample.SetChecksum(0xfeedbeef);
    sample.SetSpan(10, 8000);
    sample.SetLoop(3000, 7000, LoopMode::kAlternate);
    sample.SetLoopFade(200);
    sample.SetPeak(0.5f, 0.125f);
    sample.SetPath("/a.wav");

    project_.GetInstrument().SetName("Both");
    project_.GetInstrument().SetLoKey(36);
    project_.GetInstrument().AddProgram(0);

    ASSERT_TRUE(project_.Save());
    EXPECT_EQ(ReadFile(path_), good_);
}

TEST_F(ProjectOnDisk, IsReadWholeAndBackedUp) {
    // With the fields that only a file can set.
    const std::string file = Patched({{"tune", 0, -30}, {"noiz", 0, 9}, {"parm", 4, std::bit_cast<int>(3.0f)}});
    ASSERT_TRUE(Load(file)) << project_.GetError();
    EXPECT_EQ(project_.settings, LaidOutSettings());
    EXPECT_EQ(project_.NumberOfRecordedSamples(), 1);
    // The backup equals the file that was read, patched words included.
    EXPECT_EQ(ReadFile(backup_), file);
}

TEST_F(ProjectOnDisk, KeepsProgramsWithoutAMappingAndTheCurrentOne) {
    project_.Create(path_);
    // 62 letters and a two-byte "é" make 64 bytes. A cut after 63 would split the "é", so it is
    // dropped whole.
    project_.CreateProgram(std::string(62, 'x') + "é");
    project_.SelectProgram(1);
    ASSERT_TRUE(project_.Save());
    ASSERT_TRUE(project_.Load(project_.GetFullPath()));
    EXPECT_EQ(project_.CurrentProgram()->GetName(), std::string(62, 'x'));
    EXPECT_EQ(project_.CurrentProgram()->GetPlayerCrossFade(), 4000);
    // A patch without a name is numbered from 1.
    EXPECT_EQ(project_.PatchName(127), "Patch #128");
    EXPECT_EQ(project_.settings, ProjectSettings{});
}

TEST_F(ProjectOnDisk, LoadsVersion1) {
    Bytes body;
    // Version 1 has one "port" chunk for the audio, whose single name serves as input and as
    // output. The rate of 192000 and the 32 bits are not taken over: they become 44100 and 24.
    body.Chunk("vers", Words({1})).Chunk("port", Words({4}).Raw("Card").Raw(Words({192000, 1, 32, 2})));
    // The 11 and 12 are dropped, and the one limit of 15 seconds serves for both ends of the
    // keyboard. "junk" has an unknown id and an odd length, so the reader also has to skip the pad
    // byte that RIFF puts behind it.
    body.Chunk("reco", Words({100, 11, 12}).F32(2).I32(15).I32(4)).Chunk("junk", "odd").Raw(MappingList());
    body.Raw(Form("LIST", "LAYR", Form("RIFF", "LAYR", ProgramChunks(RecordedSample().Raw(RecordedSample())))));
    ASSERT_TRUE(Load(Form("RIFF", "VLPS", body))) << project_.GetError();

    ProjectSettings expected;
    expected.audio = {"", "Card", "Card", 44100, 24, 1, 2, 0, 0};
    expected.recording = {100, 0, 0, 2, 15, 15, 4};
    EXPECT_EQ(project_.settings, expected);
    EXPECT_EQ(project_.ProgramName(0), "Pad");
    EXPECT_EQ(project_.NumberOfRecordedSamples(), 2);
}

TEST_F(ProjectOnDisk, LoadSettingsTakesOnlyDevicesAndMapping) {
    WriteFile(path_, good_);
    project_.Create(path_);
    ASSERT_TRUE(project_.LoadSettings());
    ProjectSettings expected;
    expected.audio = LaidOutSettings().audio;
    expected.midi = LaidOutSettings().midi;
    // The plugin is the one part of the MIDI settings that is left behind.
    expected.midi.plugin.clear();
    EXPECT_EQ(project_.settings, expected);
    EXPECT_THAT(project_.Keys(), ElementsAre(60, 64));
    // The program comes from Create() and is named after the path, not "Pad" as in the file.
    EXPECT_EQ(project_.ProgramName(0), "Song");
}

TEST_F(ProjectOnDisk, RepairsValuesThatDoNotEndangerTheRest) {
    const int nan = std::bit_cast<int>(NAN);
    // None of these values affects how the rest is read, so each is replaced by a default or moved
    // into its range, and the load succeeds.
    ASSERT_TRUE(Load(Patched({{"audi", 88, 7999},
                              {"reco", 0, -5},
                              {"conv", 0, nan},
                              {"misc", 0, 1},
                              {"kvra", 0, nan},
                              {"mi16", 36, 300},
                              {"parm", 0, nan},
                              {"size", 8, 9001},
                              {"fade", 0, 9},
                              {"fade", 4, 1 << 30},
                              {"peak", 0, nan},
                              {"parm", 0, 0, "INST"}})));
    EXPECT_EQ(project_.settings.audio.sampleRate, 44100);
    EXPECT_EQ(project_.settings.recording.preRecordFrames, 0);
    EXPECT_EQ(project_.settings.levels.normalize, 0);
    EXPECT_EQ(project_.GetKeyAdjust(), 0);
    // The last patch sets the number of programs to 0, and such an instrument loses its name as
    // well.
    EXPECT_EQ(project_.GetInstrument().GetName(), "");
    ASSERT_EQ(project_.ProgramIndex(), 0);
    EXPECT_EQ(project_.CurrentProgram()->GetMidiProgram(1), -1);

    const VlpSamp& sample = project_.CurrentProgram()->GetSample(60, 100);
    // The end of 9001 lies beyond the 9000 frames, the last of which is 8999.
    EXPECT_EQ(sample.GetSampleEnd(), 8999);
    EXPECT_EQ(sample.GetLoopMode(), LoopMode::kForward);
    // The fade cannot be longer than the sound before the loop: 3000 - 10 = 2990.
    EXPECT_EQ(sample.GetLoopFade(), 2990);
    EXPECT_EQ(sample.GetPeak(-1), 0.125f);
}

TEST_F(ProjectOnDisk, KeepsValuesThatOnlyTheirMeaningLimits) {
    constexpr int kChannelFlags = 92;  // after both names and MIDI thru
    // Mode 9 is unknown and is played as a forward loop. The word 0x0200 sets the flag of channel
    // 1 to 2, which counts as on.
    const std::string file = Patched({{"fade", 0, 9}, {"midi", kChannelFlags, 0x0200}});
    ASSERT_TRUE(Load(file)) << project_.GetError();
    const VlpSamp& sample = project_.CurrentProgram()->GetSample(60, 100);
    EXPECT_TRUE(sample.IsLooped());
    EXPECT_EQ(sample.GetLoopMode(), LoopMode::kForward);
    EXPECT_EQ(project_.FirstMidiChannel(), 1);

    ASSERT_TRUE(project_.Save());
    // Reading them differently must not rewrite them: the file keeps the 9 and the 2.
    EXPECT_EQ(ReadFile(path_), file);
}

TEST_F(ProjectOnDisk, DoesNotChooseWhereTheNextTakeIsWritten) {
    ASSERT_TRUE(Load(ProjectFile(Program(RecordedSample().Raw(UnrecordedSample()), "../../x"))));
    // The slashes in the name become "_", so the file stays in the sample folder.
    EXPECT_EQ(project_.CurrentProgram()->SamplePath(64, 100), folder_ / "Song_samples/.._.._x100_e3.wav");
    // With a size of 0 the sample is unrecorded, so its stored path "/a.wav" no longer counts and
    // the derived name is used.
    ASSERT_TRUE(Load(Patched({{"size", 0, 0}})));
    EXPECT_EQ(project_.CurrentProgram()->SamplePath(60, 100), folder_ / "Song_samples/Pad100_c3.wav");
}

TEST_F(ProjectOnDisk, IsRefusedAndLeftAloneWhenDamaged) {
    // One broken value at a time, among them a form of another type, lengths that run past their
    // field or chunk, a missing chunk, a high key (47) below the low one (48), and an instrument
    // that refers to a program 1 where there is only program 0.
    const Patch patches[] = {
        {"RIFF", 0, 0},           {"RIFF", kSize, 0},      {"drvr", kSize, 1 << 30}, {"drvr", 0, -1},
        {"audi", 0, 64},          {"audi", 92, 3},         {"audi", 96, 0},          {"ptch", 0, 0x7fffffff},
        {"ptch", 4, 1000},        {"keyr", 0, -1},         {"keyr", 4, 128},         {"keyr", 4, 47},
        {"kvra", kId, 0},         {"ksel", 0, 128},        {"vsel", 0, -1},          {"size", 0, -1},
        {"size", kSize, 5000},    {"info", 0, 8},          {"info", 4, -1},          {"info", 8, 0},
        {"info", 12, 3},          {"parm", 0, 65, "INST"}, {"parm", 0, 2, "INST"},   {"parm", 4, -1, "INST"},
        {"parm", 8, 128, "INST"}, {"prog", 0, 1},          {"prog", 0, -1},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(testing::Message() << patch.id << " at " << patch.offset << " = " << patch.word);
        ExpectRefused(Patched({patch}));
    }

    Bytes tooMany;
    for (int i = 0; i < 65; ++i) tooMany.Raw(Program());
    // No program, one more than the 64 allowed, and a name of 64 bytes, which is one too long.
    for (const Bytes& programs : {Bytes(), tooMany, Program("", std::string(64, 'n'))}) {
        ExpectRefused(ProjectFile(programs));
    }
}

TEST_F(ProjectOnDisk, SparesTheBackupWhenAProgramIsIncomplete) {
    const Bytes sample = RecordedSample();
    // One sample too few, junk where the second one belongs, one too many, an empty program, and a
    // form of an unknown type behind a good program.
    const Bytes programs[] = {
        Program(sample),
        Program(Bytes(sample).Chunk("junk", "").Raw(sample)),
        Program(Bytes(sample).Raw(UnrecordedSample()).Raw(sample)),
        Program().Raw(Form("RIFF", "PROG", "")),
        Program().Raw(Form("RIFF", "PR?G", "")),
    };
    WriteFile(backup_, "the last good state");
    for (const Bytes& each : programs) {
        ASSERT_TRUE(Load(ProjectFile(each))) << project_.GetError();
        EXPECT_EQ(project_.NumberOfRecordedSamples(), 1);
        // These files do open, but something was missing or left over, so the older backup may
        // hold more and must stay. The pointer difference gives the index of the case.
        ASSERT_EQ(ReadFile(backup_), "the last good state") << &each - programs;
    }
}

TEST_F(ProjectOnDisk, CutAtAnyLengthIsReplacedByItsBackup) {
    WriteFile(backup_, good_);
    for (std::size_t length = 0; length < good_.size(); ++length) {
        ASSERT_TRUE(Load(good_.substr(0, length))) << length;
        ASSERT_EQ(project_.NumberOfRecordedSamples(), 1) << length;
        // The backup has also been written back to the project file, so the next load needs no
        // rescue.
        ASSERT_TRUE(ReadFile(path_) == good_ && ReadFile(backup_) == good_) << length;
    }
}

TEST_F(ProjectOnDisk, CutAtAnyLengthIsKeptWithoutAGoodBackup) {
    // No backup at all, one that is cut short itself, and one with a key of 128, which is refused.
    for (const std::string& backup : {std::string(), good_.substr(0, 500), Patched({{"ksel", 0, 128}})}) {
        if (!backup.empty()) WriteFile(backup_, backup);
        for (std::size_t length = 0; length < good_.size(); ++length) {
            const std::string cut = good_.substr(0, length);
            ASSERT_FALSE(Load(cut)) << length;
            // Nothing can replace the cut file, so both files must stay as they are for a rescue
            // by hand.
            ASSERT_TRUE(std::filesystem::exists(path_) && ReadFile(path_) == cut && ReadFile(backup_) == backup);
        }
    }
}

TEST_F(ProjectOnDisk, StaysWholeOnAFullDisk) {
    ASSERT_TRUE(Load(good_));
    // Ten more programs make the file so large that even the last limit of 12500 bytes stops the
    // save partway.
    for (int i = 0; i < 10; ++i) project_.CreateProgram("More");
    for (const int room : {0, 1000, 5000, 12500}) {
        const FileSizeLimit fullDisk(room);
        EXPECT_FALSE(project_.Save()) << room;
        EXPECT_THAT(project_.GetError(), HasSubstr(path_));
    }
    {
        const FileSizeLimit fullDisk(1000);
        EXPECT_TRUE(project_.Load(path_)) << "it opens even if the backup cannot be renewed";
    }
    EXPECT_TRUE(ReadFile(path_) == good_ && ReadFile(backup_) == good_);
    // No temporary file is left behind by the failed attempts.
    EXPECT_THAT(ListFiles(folder_.GetPath()), ElementsAre("Song.backup", "Song.vlp"));
}

}  // namespace
}  // namespace vorlane::test
