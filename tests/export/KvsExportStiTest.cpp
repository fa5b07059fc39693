/*
 * Exports recorded test programs as kSampleTank and reads the bytes back. The first test walks two
 * of the three files in step: for each zone it takes one record from the .sti file and that zone's
 * frames from the .stw file, so a wrong size or order shows in the pitch, the peak or leftover
 * bytes. The second test checks the limit of eight velocity layers from both sides.
 */
#include <gmock/gmock.h>

#include "export/KvsExportSti.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;

std::vector<int> Longs(ByteReader& reader, int count) {
    std::vector<int> values(count);
    for (int& value : values) value = reader.I32();
    return values;
}

TEST(KvsExportSti, GroupsZonesByKeyAndKeepsTheirAudioInThatOrder) {
    TestExport project;
    project.Program().SetAttack(250);
    const std::vector<ZoneFacts> byVelocity = project.RecordZones(project.Program());
    // The recorded list runs through both key ranges at one velocity before the next, the file
    // through both velocities of one key range. Swapping the middle two turns one order into the
    // other.
    const std::vector zones{byVelocity[0], byVelocity[2], byVelocity[1], byVelocity[3]};
    ASSERT_TRUE(project.Export(ExportFormat::kSampleTank));
    ASSERT_THAT(ListFiles(project.destination), ElementsAre("Piano.sth", "Piano.sti", "Piano.stw"));

    ByteReader header(ReadFile(project.Out("Piano.sth")));
    EXPECT_EQ(header.Raw(10), Bytes().Text("STH", 4).I16(0x1234).I16(1).I16(0).Get());
    EXPECT_EQ(header.Seek(1262).Text(256), "##AKAI##");
    EXPECT_EQ(header.Skip(3 * 64).Text(64), "Fine Tuning");
    EXPECT_EQ(header.Remaining(), 4u * 32 + 1024);

    ByteReader waves(ReadFile(project.Out("Piano.stw")));
    ByteReader file(ReadFile(project.Out("Piano.sti")));
    EXPECT_EQ(file.Raw(136), Bytes().Raw("I1TS").I16(257).I16(0).Text("Piano", 128).Get());
    // The last number counts the bytes from offset 304 to the end: 512 for two groups, 224, and
    // 128 for four zones make 864.
    EXPECT_THAT(Longs(file, 5), ElementsAre(4, 1, 2, waves.Remaining(), 2 * 256 + 224 + 4 * 32));
    for (int key = 0; key < 128; ++key) {
        const bool mapped = key >= zones[0].keys.low && key <= zones[2].keys.high;
        // The table holds a group number for each key, 0 in the lower range and 1 in the upper,
        // and 255 where no zone lies.
        EXPECT_EQ(file.U8(), mapped ? key >= zones[2].keys.low : 255) << "key " << key;
    }

    file.Seek(304);
    for (const int first : {0, 2}) {
        ByteReader group = file.Take(256);
        EXPECT_THAT(Longs(group, 10), ElementsAre(-1, 2, zones[first].velocities.high, 127, 0, 0, 0, 0, 0, 0));
        EXPECT_THAT(Longs(group, 9), ElementsAre(1, first + 1, first + 2, 0, 0, 0, 0, 0, 0));
        EXPECT_EQ(group.Seek(244).Raw(12), Bytes().F32(0.5f).I32(zones[first].rootKey).I32(0).Get());
    }
    EXPECT_EQ(file.Take(224).Seek(48).Raw(20), Bytes().F32(0.25f).F32(0).F32(0.5f).F32(0).F32(0.6f).Get());

    for (const ZoneFacts& zone : zones) {
        // A loop end of 0 means no loop, which the file marks with a start of -1.
        const int loopStart = zone.loopEnd > 0 ? zone.loopStart : -1;
        EXPECT_THAT(Longs(file, 8), ElementsAre(0, 2, 44100, zone.frames * 4, zone.frames - 1, loopStart, 0, 0));
        // Four bytes are one frame of two 16-bit channels. The pitch tells the key ranges apart,
        // the peak the velocities.
        const Signal audio = Channel(DecodeSamples(waves.Raw(zone.frames * 4), 16), 1);
        EXPECT_NEAR(Cents(Pitch(audio, 44100), KeyFrequency(zone.rootKey)), 0, 10);
        EXPECT_NEAR(Peak(audio), zone.velocities.high == 127 ? 0.8 : 0.4, 0.01);
    }
    EXPECT_TRUE(file.AtEnd() && waves.AtEnd());
}

TEST(KvsExportSti, RefusesANinthLayer) {
    TestExport project;
    project.Map({60}, {10, 20, 30, 40, 50, 60, 70, 80, 127});
    project.RecordTones(project.Program(), 100);
    const testing::AssertionResult result = project.Export(ExportFormat::kSampleTank);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), testing::HasSubstr("Piano: it needs 9 velocity layers"));
    EXPECT_THAT(ListFiles(project.destination), testing::IsEmpty());

    project.Map({60}, {10, 20, 30, 40, 50, 60, 70, 127});
    EXPECT_TRUE(project.Export(ExportFormat::kSampleTank));
}

}  // namespace
}  // namespace vorlane::test
