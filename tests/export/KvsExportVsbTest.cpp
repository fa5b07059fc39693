/*
 * Checks the bank file of one export format in two ways. `Bank` reads an exported file in a single
 * forward pass, checking block sizes and fixed values as it goes, and the first two tests compare
 * what it collected with the project. The last test builds the small bank's file from the byte
 * helpers below and compares every byte, which also covers the fields that `Bank` skips. Reader
 * and builder spell out the same layout separately, so a change of the layout has to be made in
 * both.
 */
#include <gmock/gmock.h>

#include "export/KvsExportVsb.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/export/SmallBank.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;

/// A record that begins with its own size, without that field.
ByteReader Block(ByteReader& reader, int size) {
    // The size counts its own four bytes: a block of 136 leaves 132 to read. A wrong size is
    // reported, but the reader still moves on by the expected one, so later checks may fail as a
    // consequence.
    EXPECT_EQ(reader.I32(), size);
    return reader.Take(size - 4);
}

// Takes 65 bytes whatever the name's length: one for the length, then 64 of text and padding. The
// length is read in a statement of its own because both reads move the same reader.
std::string Name(ByteReader& reader) {
    const int length = reader.U8();
    return reader.Raw(64).substr(0, length);
}

// Filled by its constructor. Mismatches are reported with EXPECT, since gtest's ASSERT macros work
// neither in a constructor nor in a function that returns a value. Reading goes on after a
// mismatch, so the first failure in the output is the one to look at.
struct Bank {
    struct Sample {
        std::string path;
        ZoneFacts facts;
    };
    struct Split {
        ZoneFacts facts;
        int sample = 0;
        int semitones = 0;
        int fineTune = 0;
        std::array<float, 2> gains{};
    };
    struct Program {
        int bank = 0;
        int number = 0;
        std::string name;
        std::vector<Split> splits;
    };

    explicit Bank(const std::string& path) {
        ByteReader file(ReadFile(path));
        EXPECT_EQ(file.Raw(9), Bytes().Text("VSB01", 6).I8(16).Zeros(2).Get());
        // Samples have to be read before the programs, because `ReadSplit` looks up the length of
        // its sample.
        for (int count = file.I32(); count > 0; --count) ReadSample(file);
        file.Skip(20);
        // Each slot starts with a flag of four bytes, and a program follows only a 1. All the
        // flags must be consumed, or the settings would be read from the wrong place.
        for (int slot = 0; slot < 8192; ++slot) {
            if (file.I32() == 1) ReadProgram(file);
        }
        Block(file.Skip(64), 590);
        EXPECT_EQ(file.U8(), 2);
        // This size does not count its own field, unlike that of a `Block`.
        ByteReader settings = file.Take(file.U32());
        EXPECT_EQ(settings.Text(6), "VSB01");
        EXPECT_TRUE(file.AtEnd());
    }

    void ReadSample(ByteReader& file) {
        // The path stands behind the 136 bytes, not within them. Cutting the record off first
        // leaves `file` at the path and then at the next sample, however little of the record is
        // read.
        ByteReader record = Block(file, 136);
        Sample sample{.path = file.Raw(file.U8())};
        EXPECT_EQ(record.Skip(5).I32(), 44100);
        sample.facts.frames = record.I32();
        EXPECT_THAT(sample.path, testing::EndsWith(Name(record.Skip(4)) + ".wav"));
        // Expects two channels, so this reader suits exports of stereo samples; the mono samples
        // of the small bank would fail here.
        EXPECT_EQ(record.Skip(12).Raw(8), Bytes().I32(2).I32(2).Get());
        sample.facts.loopStart = record.Skip(5).I32();
        sample.facts.loopEnd = record.I32();
        sample.facts.rootKey = record.Skip(16).U8();
        samples.push_back(sample);
    }

    void ReadProgram(ByteReader& file) {
        ByteReader header = file.Take(file.U32());
        // Braces evaluate their initialisers from left to right, which keeps the three reads in
        // file order. The arguments of a function call would not promise that. The braced reads in
        // `ReadSplit` rely on the same rule.
        Program program{header.I32(), header.I32(), Name(header)};
        Block(header.Skip(9), 983);
        while (file.I32() == 1) program.splits.push_back(ReadSplit(Block(file, 2254), program.splits.size()));
        // A split counts 2258 bytes, its block of 2254 and the flag of four bytes before it; the 0
        // that ends the list is not counted. The field belongs to the header but can be checked
        // only once the splits are read.
        EXPECT_EQ(header.U32(), program.splits.size() * 2258);
        EXPECT_TRUE(header.AtEnd());
        programs.push_back(program);
    }

    // `number` is the split's position within its program, so the expected names start again at
    // "Split0" in each program.
    Split ReadSplit(ByteReader record, std::size_t number) const {
        EXPECT_EQ(Name(record), "Split" + std::to_string(number));
        Split split;
        ByteReader mix = Block(record, 31);
        split.fineTune = mix.I32();
        split.gains = {mix.F32(), mix.F32()};
        split.semitones = mix.Skip(5).I32();
        EXPECT_EQ(Block(record, 61).Skip(8).I32(), 128);

        ByteReader keys = Block(record, 20);
        split.facts = {.keys = {keys.I32(), keys.I32()}, .rootKey = keys.I32()};
        ByteReader loop = Block(record, 33);
        const bool looped = loop.U8();
        split.facts.loopStart = loop.I32();
        split.facts.loopEnd = loop.I32();
        // A split without a loop must also have its loop end at 0.
        EXPECT_EQ(looped, split.facts.loopEnd > 0);
        ByteReader velocities = Block(record, 145);
        split.facts.velocities = {velocities.Skip(8).I32(), velocities.I32()};

        // Of these blocks only the sizes are checked; the small bank's test covers their content.
        for (const int size : {65, 57, 20, 442}) Block(record, size);
        split.sample = record.I32();
        // A split does not state its length, so it comes from the sample. `at` throws for an index
        // out of range, which fails the test.
        split.facts.frames = samples.at(split.sample).facts.frames;
        for (const int size : {60, 132, 132, 983}) Block(record, size);
        EXPECT_TRUE(record.AtEnd());
        return split;
    }

    std::vector<Sample> samples;
    std::vector<Program> programs;
};

TEST(KvsExportVsb, EachSplitHasItsOwnSampleAndPoints) {
    for (const std::string sampleFolder : {"Samples", ""}) {
        TestExport project;
        project.sampleFolder = sampleFolder;
        const std::vector recorded{project.RecordZones(project.Program()),
                                   project.RecordZones(*project.CreateProgram("Organ"))};
        ASSERT_TRUE(project.Export(ExportFormat::kVSampler));

        const Bank bank(project.Out("Piano.vsb"));
        // Two programs of four zones, with no sample shared between them.
        EXPECT_EQ(bank.samples.size(), 8u);
        ASSERT_EQ(bank.programs.size(), 2u);
        for (int index = 0; const Bank::Program& program : bank.programs) {
            EXPECT_EQ(program.name, project.ProgramName(index));
            ASSERT_EQ(program.splits.size(), 4u);
            for (int number = 0; const Bank::Split& split : program.splits) {
                EXPECT_EQ(split.facts, recorded[index][number++]);
                // `ReadSplit` has already checked this index. Key and velocity ranges are stored
                // only in the split, so they are copied over before the comparison, which leaves
                // the loop points and root key to tell the two apart. The frames come from the
                // sample in both, so their real checks are the recorded facts above and the wave
                // file below.
                Bank::Sample sample = bank.samples[split.sample];
                sample.facts.keys = split.facts.keys;
                sample.facts.velocities = split.facts.velocities;
                EXPECT_EQ(sample.facts, split.facts);
                EXPECT_EQ(WaveFile(project.Out(sample.path)).Frames(), split.facts.frames);
            }
            ++index;
        }
    }
}

TEST(KvsExportVsb, NumbersProgramsInBanksOf128AndCarriesTuningAndPan) {
    TestExport project;
    project.Map({60}, {127});
    project.RecordZones(project.Program());
    project.FillBank();
    project.bank.SetName("Many");
    while (project.bank.ProgramCount() < 130) {
        KvsProg& zone = project.bank.CreateProgram("Copy").CreateProgram();
        // Every added program gets a copy of the first program's voice, which is why one sample is
        // expected for all 130 programs.
        zone.CreateVoice() = *project.bank.GetProgram(0)->GetChild()->GetVoice();
        zone.SetTuno(-160);
        zone.SetPano(0.5f);
    }
    ASSERT_TRUE(project.Convert(ExportFormat::kVSampler));

    const Bank bank(project.Out("Many.vsb"));
    EXPECT_EQ(bank.samples.size(), 1u);
    const Bank::Program& last = bank.programs.at(129);
    // Banks and programs count from 1: index 129 is 1 * 128 + 1, the second program of the second
    // bank.
    EXPECT_EQ(std::pair(last.bank, last.number), std::pair(2, 2));
    // -160 cents become -2 semitones and +40 cents, since -200 + 40 = -160, not -1 and -60.
    EXPECT_EQ(std::pair(last.splits[0].semitones, last.splits[0].fineTune), std::pair(-2, 40));
    // A pan of 0.5 to the right halves the left gain and leaves the right one at full level.
    EXPECT_THAT(last.splits[0].gains, ElementsAre(0.5f, 1.0f));
}

// The small bank's file, laid out by hand.

Bytes Longs(std::initializer_list<std::int64_t> values) {
    return Bytes().Ints(values, 4);
}

/// The length, then the text padded with blanks to `width`.
Bytes PString(std::string_view text, std::size_t width) {
    // `text` must not be longer than `width`: the unsigned difference would wrap and the string
    // constructor throw. "Split0" in a width of 64 gives the byte 6, the text and 58 blanks.
    return Bytes().I8(std::ssize(text)).Raw(text).Raw(std::string(width - text.size(), ' '));
}

// Eight bytes, found at the start of the file and again within the settings.
Bytes Mark() {
    return Bytes().Text("VSB01", 6).Ints({16, 0}, 1);
}

/// Eleven controllers, each with a straight curve.
Bytes Controllers() {
    // 4 bytes of size, 11 * 11 * 4 = 484 of curves, another 484 of zeros and 11 single bytes make
    // 983. A program and each of its splits carry such a block.
    Bytes block = Longs({983});
    for (int curve = 0; curve < 11; ++curve) block.Raw(Longs({0, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120}));
    return block.Repeat(121, 0, 4).Zeros(11);
}

// The block of 136 bytes ends with the root key; the path follows it with its own length and no
// padding.
Bytes SampleRecord(std::string_view name, int frames, int loopStart, int loopEnd, int rootKey) {
    Bytes record = Longs({136});
    record.I8(0);
    record.Raw(Longs({1, 44100, frames, 0}));  // rate, size in frames
    record.Raw(PString(name, 64));
    record.Raw(Longs({0, 0, 0, 2, 1, 1}));  // bytes a sample, channels
    record.I8(1);
    record.Raw(Longs({loopStart, loopEnd, 0, 0, 0, 0}));
    record.I8(rootKey);
    const std::string path = "Samples/" + std::string(name) + ".wav";
    return record.Raw(PString(path, path.size()));
}

// The values in which splits of the small bank differ; `Get` lays them out among the constant
// ones.
struct Split {
    int number;
    int cents, semitones;
    float leftGain, rightGain;
    int attackLevel, attackSteps, decayLevel, decaySteps, releaseLevel, releaseSteps, sustainLevel;
    int lowKey, highKey, rootKey, tracking;
    bool looped;
    int loopStart, loopEnd;
    int lowVelocity, highVelocity;

    Bytes Get() const {
        // The 1 announces a split and lies outside the 2254 bytes, so the result has 2258.
        Bytes split = Longs({1, 2254});
        split.Raw(PString("Split" + std::to_string(number), 64));

        split.Raw(Longs({31, cents}));
        split.F32(leftGain).F32(rightGain).F32(1);
        split.I8(0);
        split.Raw(Longs({semitones, 0}));
        split.I16(0);

        split.Raw(Longs({61, attackLevel, attackSteps, decayLevel, 0, decayLevel, decaySteps}));
        split.Raw(Longs({releaseLevel, releaseSteps, 0, 1}));  // the time scale: no time reaches 630 s
        split.Ints({0, 1, 1, 1, 1}, 1);
        split.Raw(Longs({sustainLevel, 0, 4}));

        split.Raw(Longs({20, lowKey, highKey, rootKey, tracking}));
        split.Raw(Longs({33})).I8(looped).Raw(Longs({loopStart, loopEnd, 0, 0, 0, 0, 0}));
        // 24 bytes here and 30 * 4 = 120 zeros make 144; the single 1 that starts the next
        // statement is the last byte of this block of 145.
        split.Raw(Longs({145, 80, 0, lowVelocity, highVelocity, 11})).Repeat(16 + 14, 0, 4);

        split.I8(1).Raw(Longs({65})).I8(0).Repeat(15, 0, 4);
        split.Raw(Longs({57})).I8(0).Repeat(13, 0, 4);
        split.Raw(Longs({20, 0, 0, 0, 0}));
        split.Raw(Longs({442, -1, -1, -1, -1})).Zeros(422);

        split.Raw(Longs({number, 60}));  // the sample, numbered as its split
        split.Ints({0, 129, 127}, 1).I16(0xC800).Zeros(5).Ints({1, 1}, 1);
        split.Raw(Longs({0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0}));

        for (int envelope = 0; envelope < 2; ++envelope) {
            split.Raw(Longs({132, 100})).Repeat(6, 0, 4);
            split.Raw(Longs({128, 32, 128, 32, 128, 63, 0, 1, 0, 0, 128, 32, 4}));
            split.Repeat(6, 100, 4).Repeat(6, 0, 4);
        }
        return split.Raw(Controllers());
    }
};

Bytes Settings() {
    Bytes settings = Bytes().Zeros(64);
    settings.Raw(Longs({590})).Repeat(2 * 33, -1, 4);
    settings.Ints({1, 1, 1, 0, 1, 1, 1}, 1);
    settings.I32(0).F32(0.625f).F32(1).F32(1);
    settings.Ints({0, 1, 1, 1}, 1);
    for (int value = 0; value < 128; ++value) settings.I8(value);
    settings.I32(0).Repeat(128, 64, 1);
    // The 1 is the last of the block's 590 bytes. The 2 already stands outside it, where `Bank`
    // reads it on its own.
    settings.I8(0).Zeros(33).Ints({1, 2}, 1);

    // 1744 covers what follows: 8 bytes of mark, 8 for the two numbers and 96 records of 18 bytes.
    settings.I32(1744).Raw(Mark()).Raw(Longs({1, 1}));
    for (int record = 0; record < 6 * 16; ++record) settings.Raw(Longs({16, 120, 0, 0})).I16(0);
    return settings;
}

std::string SmallBankFile() {
    // The zones of FillSmallBank: envelope times in steps of ten seconds, levels out of 128.
    const Split plain{.number = 0,
                      .cents = 34,
                      .semitones = 12,
                      .leftGain = 0.75f,
                      .rightGain = 1,
                      .attackLevel = 0,
                      .attackSteps = 1,
                      .decayLevel = 128,
                      .decaySteps = 0,
                      .releaseLevel = 128,
                      .releaseSteps = 3,
                      .sustainLevel = 128,
                      .lowKey = 40,
                      .highKey = 55,
                      .rootKey = 48,
                      .tracking = 100,
                      .looped = false,
                      .loopStart = 0,
                      .loopEnd = 0,
                      .lowVelocity = 0,
                      .highVelocity = 63};
    const Split looped{.number = 1,
                       .cents = -30,
                       .semitones = -2,
                       .leftGain = 1,
                       .rightGain = 0.5f,
                       .attackLevel = 0,
                       .attackSteps = 0,
                       .decayLevel = 128,
                       .decaySteps = 2,
                       .releaseLevel = 64,
                       .releaseSteps = 4,
                       .sustainLevel = 64,
                       .lowKey = 56,
                       .highKey = 72,
                       .rootKey = 64,
                       .tracking = 50,
                       .looped = true,
                       .loopStart = 4,
                       .loopEnd = 15,
                       .lowVelocity = 64,
                       .highVelocity = 127};

    Bytes file = Mark().I8(0);
    file.I32(2);  // samples
    // The sample names carry the top velocity and the root key of their zone: 63 and c2 for key
    // 48, 127 and e3 for key 64, so key 60 would be c3.
    file.Raw(SampleRecord("Piano63_c2", 12, 0, 0, 48));
    file.Raw(SampleRecord("Piano127_e3", 16, 4, 15, 64));
    file.Repeat(5, 0, 4);

    // The first 1 marks the slot as used. The 1069 bytes after the size are bank and number (8),
    // name (65), a block of 9, the controllers (983) and the size of the splits (4).
    file.Raw(Longs({1, 1069, 1, 1}));  // bank 1, program 1
    file.I8(5).Text("Piano", 64);
    file.Raw(Longs({9})).I8(4).I32(0);
    file.Raw(Controllers());
    file.I32(2 * 2258);
    file.Raw(plain.Get()).Raw(looped.Get());
    file.I32(0);              // no further split
    // One of the 8192 slots is taken.
    file.Repeat(8191, 0, 4);  // empty program slots

    return file.Raw(Settings()).Get();
}

TEST(KvsExportVsb, WritesASmallBankAsLaidOutByHand) {
    TestExport project;
    FillSmallBank(project);
    ASSERT_TRUE(project.Convert(ExportFormat::kVSampler));

    EXPECT_TRUE(SameBytes(ReadFile(project.Out("Piano.vsb")), SmallBankFile()));
    ExpectSmallBankWaves(project);
}

}  // namespace
}  // namespace vorlane::test
