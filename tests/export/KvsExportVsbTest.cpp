#include <gmock/gmock.h>

#include "export/KvsExportVsb.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;

/// A record that begins with its own size, without that field.
ByteReader Block(ByteReader& reader, int size) {
    EXPECT_EQ(reader.I32(), size);
    return reader.Take(size - 4);
}

std::string Name(ByteReader& reader) {
    const int length = reader.U8();
    return reader.Raw(64).substr(0, length);
}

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
        for (int count = file.I32(); count > 0; --count) ReadSample(file);
        file.Skip(20);
        for (int slot = 0; slot < 8192; ++slot) {
            if (file.I32() == 1) ReadProgram(file);
        }
        Block(file.Skip(64), 590);
        EXPECT_EQ(file.U8(), 2);
        ByteReader settings = file.Take(file.U32());
        EXPECT_EQ(settings.Text(6), "VSB01");
        EXPECT_TRUE(file.AtEnd());
    }

    void ReadSample(ByteReader& file) {
        ByteReader record = Block(file, 136);
        Sample sample{.path = file.Raw(file.U8())};
        EXPECT_EQ(record.Skip(5).I32(), 44100);
        sample.facts.frames = record.I32();
        EXPECT_THAT(sample.path, testing::EndsWith(Name(record.Skip(4)) + ".wav"));
        EXPECT_EQ(record.Skip(12).Raw(8), Bytes().I32(2).I32(2).Get());
        sample.facts.loopStart = record.Skip(5).I32();
        sample.facts.loopEnd = record.I32();
        sample.facts.rootKey = record.Skip(16).U8();
        samples.push_back(sample);
    }

    void ReadProgram(ByteReader& file) {
        ByteReader header = file.Take(file.U32());
        Program program{header.I32(), header.I32(), Name(header)};
        Block(header.Skip(9), 983);
        while (file.I32() == 1) program.splits.push_back(ReadSplit(Block(file, 2254), program.splits.size()));
        EXPECT_EQ(header.U32(), program.splits.size() * 2258);
        EXPECT_TRUE(header.AtEnd());
        programs.push_back(program);
    }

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
        EXPECT_EQ(looped, split.facts.loopEnd > 0);
        ByteReader velocities = Block(record, 145);
        split.facts.velocities = {velocities.Skip(8).I32(), velocities.I32()};

        for (const int size : {65, 57, 20, 442}) Block(record, size);
        split.sample = record.I32();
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
        EXPECT_EQ(bank.samples.size(), 8u);
        ASSERT_EQ(bank.programs.size(), 2u);
        for (int index = 0; const Bank::Program& program : bank.programs) {
            EXPECT_EQ(program.name, project.ProgramName(index));
            ASSERT_EQ(program.splits.size(), 4u);
            for (int number = 0; const Bank::Split& split : program.splits) {
                EXPECT_EQ(split.facts, recorded[index][number++]);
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
        zone.CreateVoice() = *project.bank.GetProgram(0)->GetChild()->GetVoice();
        zone.SetTuno(-160);
        zone.SetPano(0.5f);
    }
    ASSERT_TRUE(project.Convert(ExportFormat::kVSampler));

    const Bank bank(project.Out("Many.vsb"));
    EXPECT_EQ(bank.samples.size(), 1u);
    const Bank::Program& last = bank.programs.at(129);
    EXPECT_EQ(std::pair(last.bank, last.number), std::pair(2, 2));
    EXPECT_EQ(std::pair(last.splits[0].semitones, last.splits[0].fineTune), std::pair(-2, 40));
    EXPECT_THAT(last.splits[0].gains, ElementsAre(0.5f, 1.0f));
}

}  // namespace
}  // namespace vorlane::test
