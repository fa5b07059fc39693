/*
 * Exports recorded zones to an .exs file, parses the written bytes back and compares them with
 * what was recorded. ExsFile splits the file into records on construction; FactsOf then turns a
 * zone record into ZoneFacts and opens the WAVE file its sample record points to, so the exported
 * samples must still be on disk. Settings outside ZoneFacts are read by their offset in a record's
 * body.
 */
#include <gmock/gmock.h>

#include "export/KvsExportExs.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/export/TestExport.h"
#include "util/ZelFile.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Offsets count from the start of the body, which follows 84 bytes: three integers, eight bytes
// with the tag, and the 64-byte name.
struct Record {
    int number;
    std::string name;
    std::string body;

    ByteReader At(int offset) const { return ByteReader(body, std::endian::big).Seek(offset); }
    std::vector<int> BytesAt(int offset, int count) const {
        // Signed characters make bytes from 128 up negative, so 0xA0 reads as -96.
        const std::basic_string<signed char> bytes(body.begin() + offset, body.begin() + offset + count);
        return {bytes.begin(), bytes.end()};
    }
};

/// Walks the file by the counts in its header.
struct ExsFile {
    explicit ExsFile(const std::string& path) {
        ByteReader file(ReadFile(path), std::endian::big);
        const auto take = [&file](int kind, int bodySize) {
            EXPECT_EQ(file.I32(), 0x10000 + kind);
            EXPECT_EQ(file.I32(), bodySize);
            const int number = file.I32();
            EXPECT_EQ(file.Raw(8), Bytes().Zeros(4).Raw("SOBT").Get());
            // Braces evaluate from left to right, so the name leaves the reader before the body
            // does.
            return Record{number, file.Text(64), file.Raw(bodySize)};
        };
        header = take(0, 40);
        for (int left = header.At(4).I32(); left > 0; --left) zones.push_back(take(1, 104));
        for (int left = header.At(8).I32(); left > 0; --left) groups.push_back(take(2, 92));
        for (int left = header.At(12).I32(); left > 0; --left) samples.push_back(take(3, 336));
        parameters = take(4, 304);
        EXPECT_TRUE(file.AtEnd());
    }

    /// Also opens the zone's sample, by the folder and the name in its record.
    ZoneFacts FactsOf(const Record& zone) const {
        // The stored loop end lies one past the loop's last frame, so 1000 becomes 999.
        ZoneFacts facts{{zone.At(6).U8(), zone.At(7).U8()},
                        {zone.At(9).U8(), zone.At(10).U8()},
                        zone.At(1).U8(),
                        zone.At(16).I32() - zone.At(12).I32(),
                        zone.At(20).I32(),
                        zone.At(24).I32() - 1};
        EXPECT_EQ(zone.At(33).U8(), facts.loopEnd > 0);

        const Record& sample = samples.at(zone.At(92).I32());
        const std::string path = NativePath(sample.At(80).Text(256)) + sample.name;
        const WaveFile wave(path);
        EXPECT_EQ(wave.Frames(), facts.frames);
        Bytes format(std::endian::big);
        // These 32 bytes of the sample record must agree with the WAVE file itself.
        format.I32(facts.frames).I32(wave.rate).I32(wave.bits).I32(wave.channels).I32(wave.channels).I32(0);
        EXPECT_EQ(sample.At(4).Raw(32), format.Raw("WAVE").I32(ZelFileSize(path)).Get());
        return facts;
    }

    std::vector<ZoneFacts> ZonesOf(int group) const {
        std::vector<ZoneFacts> facts;
        for (const Record& zone : zones) {
            if (zone.At(88).I32() == group) facts.push_back(FactsOf(zone));
        }
        return facts;
    }

    // One-byte ids start at offset 4 and their 16-bit values, in the same order, at 104: the id at
    // position 3 has its value at 104 + 2 × 3 = 110. The id must be present.
    int Parameter(int id) const {
        const auto position = static_cast<int>(parameters.At(4).Raw(100).find(static_cast<char>(id)));
        return parameters.At(104 + 2 * position).I16();
    }

    Record header;
    std::vector<Record> zones;
    std::vector<Record> groups;
    std::vector<Record> samples;
    Record parameters;
};

TEST(Exs24, WritesARecordForEachZoneGroupAndSample) {
    TestExport project;
    const std::vector<ZoneFacts> zones = project.RecordZones(project.Program());
    ASSERT_TRUE(project.Export(ExportFormat::kExs24));

    const ExsFile file(project.Out("Piano.exs"));
    EXPECT_EQ(file.header.name, "Piano");
    ASSERT_EQ(file.ZonesOf(0), zones);
    EXPECT_EQ(file.zones[2].number, 2);
    EXPECT_EQ(file.zones[2].name, "Zone #3  C0:C2");
    EXPECT_EQ(file.zones[2].At(0).U8(), 8);
    ASSERT_EQ(file.groups.size(), 1u);
    EXPECT_EQ(file.groups[0].name, "Group #1");
    // Without a switch, bytes 84 to 87 are 0; a switched group has its kind, controller and range
    // there.
    EXPECT_THAT(file.groups[0].BytesAt(80, 12), ElementsAre(-1, -1, -1, -1, 0, 0, 0, 0, 0, 127, 0, 0));
    EXPECT_EQ(file.Parameter(90), -27);
    EXPECT_TRUE(PassesSndfileInfo(project.Out("Samples/" + file.samples.at(3).name)));
}

TEST(Exs24, GivesEachProgramOfAnInstrumentASwitchedGroup) {
    TestExport project;
    project.RecordZones(project.Program());
    const std::vector<ZoneFacts> secondZones = project.RecordZones(*project.CreateProgram("Organ"));
    // Exports anew on each call, because the switch changes in between.
    const auto checkSecondGroup = [&](const char* name, const std::vector<int>& trigger) {
        ASSERT_TRUE(project.Export(ExportFormat::kExs24));
        const ExsFile file(project.Out("Switched.exs"));
        ASSERT_EQ(file.groups.size(), 2u);
        EXPECT_EQ(file.groups[1].name, name);
        EXPECT_EQ(file.groups[1].BytesAt(84, 4), trigger);
        EXPECT_EQ(file.groups[1].At(75).U8(), trigger[2]);
        EXPECT_EQ(file.ZonesOf(1), secondZones);
    };

    // The first program takes key 12 and the second 13, which is C#-1 where key 60 is C3.
    project.SwitchByKey(12);
    checkSecondGroup("Key C#-1", {1, 0, 13, 13});
    project.SwitchByController(4);
    checkSecondGroup("CC4 64-127", {3, 4, 64, 127});
}

TEST(Exs24, TranslatesSettingsThatOnlyTheModelHas) {
    TestExport project;
    project.Map({60}, {127});
    project.RecordZones(project.Program());
    project.FillBank();
    KvsProg& program = *project.bank.GetProgram(0);
    program.SetTuno(1234);
    program.SetPitchBend(2, 0);
    // The copy comes before the first zone's level changes, so the twin starts from the recorded
    // settings and shares the sample.
    KvsProg& twin = program.CreateProgram() = *program.GetChild();
    program.GetChild()->SetVcaLevel(0);
    twin.AddReleaseTrigger(1);
    twin.AddKeySwitch(36, 36);
    twin.SetPitchTracking(0);
    twin.SetTuno(-160);
    twin.SetPano(-0.5f);
    twin.SetVcaLevel(0.5f);
    ASSERT_TRUE(project.Convert(ExportFormat::kExs24));

    const ExsFile file(project.Out("Piano.exs"));
    EXPECT_EQ(file.samples.size(), 1u);
    EXPECT_EQ(file.ZonesOf(1), file.ZonesOf(0));
    // Bytes 2 to 4 are fine tuning, pan and level in decibels, with silence written as -96. The
    // program's tuning of 1234 goes to the parameters instead, as 12 and 34.
    EXPECT_THAT(file.zones.at(0).BytesAt(0, 5), ElementsAre(8, 60, 0, 0, -96));
    // -160 cents become -2 semitones, at offset 80, plus 40 cents. Half the level is 20 ×
    // log10(0.5), about -6 dB.
    EXPECT_THAT(file.zones.at(1).BytesAt(0, 5), ElementsAre(10, 60, 40, -50, -6));
    EXPECT_EQ(file.zones[1].At(80).I8(), -2);
    EXPECT_EQ(file.groups.at(1).name, "Key C1 - release");
    EXPECT_EQ(file.groups[1].At(16).I32(), 300);
    EXPECT_EQ(file.groups[1].At(73).U8(), 1);
    // The inner parentheses keep the macro from splitting the array at its commas.
    EXPECT_THAT((std::array{file.Parameter(3), file.Parameter(14), file.Parameter(15)}), ElementsAre(2, 12, 34));
}

TEST(Exs24, NamesTheFilesItWroteWhenNamesAreShortened) {
    TestExport project;
    // A program name of 58 letters leaves 6 of a name field's 64 bytes, too few for an ending such
    // as 127_c3.wav. FactsOf opens samples by the recorded name, so file and record must be
    // shortened alike.
    const std::string stem(57, 'x');
    project.Program().SetName(stem + "1");
    const std::vector<ZoneFacts> first = project.RecordZones(project.Program());
    const std::vector<ZoneFacts> second = project.RecordZones(*project.CreateProgram(stem + "1b"));
    ASSERT_TRUE(project.Export(ExportFormat::kExs24));

    EXPECT_EQ(ExsFile(project.Out(stem + "1.exs")).ZonesOf(0), first);
    EXPECT_EQ(ExsFile(project.Out(stem + "1b.exs")).ZonesOf(0), second);
}

TEST(Exs24, RefusesASampleFolderWhosePathDoesNotFit) {
    TestExport project;
    project.RecordZones(project.Program());
    // The folder's field holds 256 bytes, which the destination and these 250 letters exceed
    // together. The refusal must come before anything is written.
    project.sampleFolder = std::string(250, 's');
    const auto result = project.Export(ExportFormat::kExs24);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), HasSubstr("path of the sample folder"));
    EXPECT_TRUE(ListFiles(project.Out()).empty());
}

}  // namespace
}  // namespace vorlane::test
