/*
 * Exports HALion programs and banks and checks them by walking their nested chunks. Content
 * verifies the outer preset and hands on the inner bytes; Group reads a record with its zones and
 * subgroups from there, and Zone decodes one sample entry and opens its WAVE file. The readers
 * move forward as they are used, so the order of the reads is part of the format being tested.
 */
#include <gmock/gmock.h>

#include "export/KvsExportHal.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

Bytes Big() {
    return Bytes(std::endian::big);
}

// Consumes the terminating zero as well, so the caller's reader stands at the next field.
std::string CString(ByteReader& reader) {
    std::string text;
    while (const int c = reader.U8()) text += static_cast<char>(c);
    return text;
}

double F64(ByteReader& reader) {
    return std::bit_cast<double>(reader.Unsigned(8));
}

// Two texts of varying length come early in the record, so later blocks are reached by skipping
// onwards, and fixed offsets hold just inside a block cut out with Take.
struct Zone {
    explicit Zone(ByteReader record) : parameters("") {
        path = CString(record.Skip(8 + 70));
        EXPECT_THAT(path, testing::EndsWith('/' + CString(record) + ".wav"));
        facts.frames = WaveFile(path).Frames();

        ByteReader loop = record.Take(48);
        facts.loopStart = static_cast<int>(F64(loop));
        facts.loopEnd = static_cast<int>(F64(loop));
        // With the loop switched on, the stored end is one past the loop's last frame, so 1000
        // becomes 999. Otherwise the end stays as stored.
        if (loop.Seek(44).I32() == 1) --facts.loopEnd;

        // Two envelopes of 160 bytes follow each other, and the amplitude's is the second. Each
        // has four integers, eight points of 16 bytes and 16 more bytes; the second integer counts
        // the points in use.
        ByteReader amplitude = record.Skip(144 + 160).Take(160);
        EXPECT_EQ(amplitude.Skip(4).I32(), 4);
        EXPECT_NEAR(F64(amplitude.Seek(16 + 2 * 16)), 0.06, 1e-6);  // the release, in tens of seconds
        EXPECT_EQ(amplitude.Seek(144).I32(), 2);

        parameters = record.Take(752);
        // Braces evaluate from left to right, so low and high come from consecutive integers.
        facts.keys = {parameters.Seek(172).I32(), parameters.I32()};
        facts.velocities = {parameters.I32(), parameters.I32()};
        facts.rootKey = parameters.Skip(12).I32();
        trigger = record.Raw(56);
        EXPECT_TRUE(record.AtEnd());
    }

    std::string path;
    ZoneFacts facts;
    ByteReader parameters;
    std::string trigger;
};

struct Group {
    // Takes the zones and then the subgroups from the shared reader, which afterwards stands
    // behind the whole tree. The next Group built from it is therefore the next sibling.
    explicit Group(ByteReader& reader) {
        ByteReader record = reader.Chunk("HaPa");
        EXPECT_EQ(record.Remaining(), 2040u);
        int zoneCount = record.Skip(8).I32();
        int groupCount = record.I32();
        name = record.Seek(360).Text(64);
        for (; zoneCount > 0; --zoneCount) zones.emplace_back(reader.Chunk("HaSm"));
        for (; groupCount > 0; --groupCount) groups.push_back(Group(reader));
    }

    std::vector<ZoneFacts> Facts() const {
        std::vector<ZoneFacts> facts;
        for (const Zone& zone : zones) facts.push_back(zone.facts);
        return facts;
    }

    std::string name;
    std::vector<Zone> zones;
    std::vector<Group> groups;
};

/// The plug-in's own records inside a preset file.
ByteReader Content(const std::string& path, const Bytes& header) {
    ByteReader file(ReadFile(path), std::endian::big);
    ByteReader preset = file.Chunk("CcnK");
    EXPECT_EQ(preset.Raw(header.Get().size()), header.Get());
    // The length must cover exactly the rest of the file, which the check below confirms.
    ByteReader content = preset.Take(preset.U32());
    EXPECT_TRUE(preset.AtEnd() && file.AtEnd());
    return content;
}

Group ReadProgramFile(const TestExport& project, const std::string& name) {
    const std::string path = project.Out(name + ".fxp");
    ByteReader content = Content(path, Big().Raw("FPCh").I32(1).Raw("VsSr").I32(1).I32(3920).Text(name, 28));
    const Group program(content);
    // Behind the program comes just the preset's own path, in a last chunk; anything more would
    // make the comparison fail.
    EXPECT_EQ(content.Raw(content.Remaining()), Big().Chunk("Harp", Big().Zeros(70).Raw(path).I8(0)).Get());
    return program;
}

TEST(KvsExportHal, SeveralProgramsFillTheSlotsOfABank) {
    TestExport project;
    project.settings.audio.bits = 24;
    const std::vector recorded{project.RecordZones(project.Program()),
                               project.RecordZones(*project.CreateProgram("Organ"))};
    ASSERT_TRUE(project.Export(ExportFormat::kHalion));

    const std::string path = project.Out("Piano.fxb");
    ByteReader content = Content(path, Big().Raw("FBCh").I32(1).Raw("VsSr").I32(1).I32(1).Zeros(128));
    ByteReader bank = content.Chunk("Hali");
    ByteReader globals = bank.Skip(1016).Chunk("HaGl");
    ByteReader location = globals.Skip(696).Chunk("Harp");
    EXPECT_EQ(CString(location), path);
    EXPECT_EQ(CString(location.Skip(70)), path);
    EXPECT_EQ(globals.Remaining(), 28672u);

    for (int slot = 0; slot < 2; ++slot) {
        const Group program(bank);
        EXPECT_EQ(program.name, project.ProgramName(slot));
        EXPECT_EQ(program.Facts(), recorded[slot]);
        // ZoneFacts says nothing of the bit depth, so it is checked in the WAVE file.
        EXPECT_EQ(WaveFile(program.zones.at(0).path).bits, 24);
    }
    // A bank has 128 slots, and the unused ones hold placeholder programs numbered from 0 like the
    // slots.
    for (int slot = 2; slot < 128; ++slot) EXPECT_EQ(Group(bank).name, "Program " + std::to_string(slot));
    EXPECT_TRUE(bank.AtEnd() && content.AtEnd());
}

TEST(KvsExportHal, SwitchedProgramsAreGroupsWhoseZonesCarryTheSwitch) {
    TestExport project;
    const std::vector recorded{project.RecordZones(project.Program()),
                               project.RecordZones(*project.CreateProgram("Organ"))};
    // The bounds are floats because they are stored as shares of 127: 36 / 127 is about 0.283,
    // where integers would give 0.
    const auto expectSecondProgram = [&](int controller, float low, float high) {
        ASSERT_TRUE(project.Export(ExportFormat::kHalion));
        const Group instrument = ReadProgramFile(project, "Switched");
        ASSERT_EQ(instrument.groups.size(), 2u);
        EXPECT_EQ(instrument.groups[0].Facts(), recorded[0]);
        EXPECT_EQ(instrument.groups[1].Facts(), recorded[1]);
        // Three conditions of 12 bytes, each a low share, a high share and a source. The first is
        // the switch, with 122 as the source for keys; the other two span the full range.
        const Bytes ranges =
            Big().F32(low / 127).F32(high / 127).I32(controller).F32(0).F32(1).I32(2).F32(0).F32(1).I32(11);
        for (const Zone& zone : instrument.groups[1].zones) {
            EXPECT_EQ(zone.trigger, Big().Raw(ranges).I32(1).I32(5).Zeros(12).Get());
        }
    };
    // The first program takes key 35, so the second answers to 36.
    project.SwitchByKey(35);
    expectSecondProgram(122, 36, 36);
    project.SwitchByController(4);
    expectSecondProgram(4, 64, 127);
}

TEST(KvsExportHal, AZoneWithoutAnEnvelopeHasOnePoint) {
    TestExport project;
    project.Map({60}, {127});
    project.RecordZones(project.Program());
    project.FillBank();
    project.bank.SetName("Bank");
    KvsProg& bare = project.bank.CreateProgram("Bare");
    // Copies the voice alone, so the new zone has a sample but none of the envelope settings of
    // the recorded one.
    bare.CreateProgram().CreateVoice() = *project.bank.GetProgram(0)->GetChild()->GetVoice();
    ASSERT_TRUE(project.Convert(ExportFormat::kHalion));

    const std::string path = project.Out("Bank.fxb");
    ByteReader content = Content(path, Big().Raw("FBCh").I32(1).Raw("VsSr").I32(1).I32(1).Zeros(128));
    ByteReader bank = content.Chunk("Hali");
    bank.Skip(1016).Chunk("HaGl");
    EXPECT_EQ(Group(bank).name, "Piano");
    // Read by hand, because Zone expects the four points of a recorded zone's envelope.
    EXPECT_EQ(bank.Chunk("HaPa").Skip(8).I32(), 1);
    ByteReader zone = bank.Chunk("HaSm");
    CString(zone.Skip(8 + 70));
    CString(zone);
    // The two envelopes differ in the second integer, the number of points: none for the
    // modulation, one for the amplitude.
    const Bytes modulation = Big().I32(1).I32(0).I32(8).I32(8).Zeros(16 * 8).I32(0).Zeros(12);
    const Bytes amplitude = Big().I32(1).I32(1).I32(8).I32(8).Zeros(16 * 8).I32(0).Zeros(12);
    EXPECT_EQ(zone.Skip(48 + 144).Raw(320), modulation.Get() + amplitude.Get());
}

TEST(KvsExportHal, CarriesTuningModulationAndTriggersAndSharesASample) {
    TestExport project;
    project.Map({60}, {127});
    project.RecordZones(project.Program());
    project.FillBank();
    KvsProg& program = *project.bank.GetProgram(0);
    KvsProg& added = program.CreateProgram();
    added.CreateVoice() = *program.GetChild()->GetVoice();
    added.SetTuno(-150);
    added.SetPitchBend(2, 0);
    added.SetQuickMode(KvsQuickMode::kFadeIn);
    added.AddControlSwitch(1, 0, 127);
    added.AddControlSwitch(2, 0, 127);
    added.AddControlSwitch(KvsDim::kDamper, 64, 127);
    added.AddReleaseTrigger(1);
    ASSERT_TRUE(project.Convert(ExportFormat::kHalion));
    // The added zone has a copy of the first one's voice, so both refer to a single sample file.
    EXPECT_THAT(ListFiles(project.destination), testing::ElementsAre("Piano.fxp", "Samples/Piano127_c3.wav"));

    // Copied out, because the group that holds the zone is gone at the end of this statement.
    Zone zone = ReadProgramFile(project, "Piano").zones.at(1);
    ByteReader& parameters = zone.parameters;
    EXPECT_EQ(parameters.Seek(0).Raw(24), Big().I32(4).I32(22).I32(5).I32(21).I32(23).I32(3).Get());
    EXPECT_EQ(parameters.Seek(104).F32(), 0.25f);
    EXPECT_EQ(parameters.Seek(188).I32(), 5);
    // The bend of 2 is stored as its share of 24 above the middle: 2 / 24 + 0.5, about 0.583.
    EXPECT_EQ(parameters.Seek(220).Raw(8), Big().F32(2.0f / 24 + 0.5f).F32(1).Get());
    EXPECT_EQ(parameters.Seek(260).I32(), -1);
    EXPECT_EQ(parameters.Seek(584).Raw(8), Big().F32(0).F32(1).Get());
    // The first 36 bytes are the three conditions; the comparison covers the 20 bytes after them.
    EXPECT_EQ(zone.trigger.substr(36), Big().I32(2).I32(3).I32(5).Zeros(8).Get());
}

}  // namespace
}  // namespace vorlane::test
