#include <gmock/gmock.h>

#include "export/KvsExportSxt.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

struct Patch {
    struct Reference {
        std::string relative;
        std::string absolute;
    };
    struct Zone {
        ZoneFacts facts;
        int fineTune = 0;
        int release = 0;
        int pan = 0;
        int sample = 0;
    };

    explicit Patch(const std::string& path) {
        ByteReader file(ReadFile(path), std::endian::big);
        ByteReader form = Chunk(file, "FORM");
        EXPECT_EQ(form.Raw(4), "PTCH");
        ByteReader list = Chunk(form, "CAT ");
        EXPECT_EQ(list.Raw(4), "REFS");
        while (!list.AtEnd()) ReadReference(Chunk(list, "REFE"));

        ByteReader description = Chunk(form, "DESC");
        name = Text(description.Skip(6));
        EXPECT_EQ(Text(description), "NNXT Digital Sampler");
        EXPECT_EQ(Chunk(form, "PARM").Remaining(), 25u);
        ReadBody(Chunk(form, "BODY"));
        EXPECT_TRUE(description.AtEnd() && form.AtEnd() && file.AtEnd());
    }

    static ByteReader Chunk(ByteReader& outer, std::string_view id) {
        ByteReader chunk = outer.Chunk(id);
        if (chunk.Remaining() % 2 == 1) outer.Skip(1);
        return chunk;
    }

    static std::string Text(ByteReader& reader) { return reader.Raw(reader.U32()); }

    static std::string Path(ByteReader& reader, int headerBytes) {
        EXPECT_EQ(reader.U8(), 188);
        if (reader.Skip(4).U8() == 0) return "";
        std::string path;
        for (int count = reader.Skip(headerBytes).I32(); count > 0; --count)
            path += Text(reader) + (count > 1 ? "/" : "");
        return path;
    }

    void ReadReference(ByteReader chunk) {
        Reference reference{.relative = Path(chunk.Skip(5), 4)};
        EXPECT_EQ(Path(chunk, 0), "");
        const std::string withVolume = Path(chunk, 5);
        reference.absolute = withVolume.substr(withVolume.find('/'));
        EXPECT_THAT(reference.absolute, testing::EndsWith('/' + Text(chunk)));
        EXPECT_EQ(chunk.Remaining(), 13u);
        references.push_back(reference);
    }

    void ReadBody(ByteReader body) {
        zones.resize(body.Skip(26).U32());
        for (Zone& zone : zones) {
            ByteReader record = body.Take(241);
            zone.facts = {{record.Skip(4).U8(), record.U8()}, {record.U8(), record.U8()}, record.U8()};
            zone.fineTune = record.I16();
            EXPECT_EQ(record.I32(), 0);
            const int end = record.I32();
            zone.facts.loopStart = record.I32();
            zone.facts.loopEnd = record.I32();
            zone.facts.frames = record.I32();
            EXPECT_EQ(end, zone.facts.frames - 1);
            EXPECT_EQ(record.U8(), zone.facts.loopEnd > 0);
            zone.release = record.Seek(220).I32();
            zone.pan = record.Skip(8).I32();
            EXPECT_EQ(record.U8(), 87);
        }
        for (Zone& zone : zones) zone.sample = body.Skip(7).I32();
        EXPECT_EQ(body.Remaining(), 2u * 17);
    }

    std::string name;
    std::vector<Reference> references;
    std::vector<Zone> zones;
};

TEST(KvsExportSxt, EachZoneHasItsOwnSampleAndPoints) {
    TestExport project;
    project.settings.audio.bits = 24;
    // The long names differ only in what is cut from the sample names.
    project.CreateProgram("Strings with a very long name");
    project.CreateProgram("Strings with a very long épée 2");
    std::vector<std::vector<ZoneFacts>> recorded;
    for (int index = 0; index < 3; ++index) recorded.push_back(project.RecordZones(project.Program(index)));
    ASSERT_TRUE(project.Export(ExportFormat::kNnXt));

    for (int index = 0; index < 3; ++index) {
        const Patch patch(project.Out(project.ProgramName(index) + ".sxt"));
        EXPECT_EQ(patch.name, project.ProgramName(index));
        ASSERT_EQ(patch.zones.size(), 4u);
        ASSERT_EQ(patch.references.size(), 4u);
        for (int number = 0; const Patch::Zone& zone : patch.zones) {
            EXPECT_EQ(zone.facts, recorded[index][number++]);
            EXPECT_EQ(zone.release, -3284);  // 0.6 s

            const auto& [relative, absolute] = patch.references.at(zone.sample);
            EXPECT_THAT(relative, testing::MatchesRegex("Samples/.{1,27}\\.wav"));
            EXPECT_EQ(absolute, project.Out(relative));
            const WaveFile wave(absolute);
            EXPECT_EQ(wave.Frames(), zone.facts.frames);
            EXPECT_EQ(wave.bits, 16);
        }
    }
}

TEST(KvsExportSxt, ShortenedNamesStayApartWhenProgramsAreExportedOneByOne) {
    // The cut falls at a character of two bytes.
    TestExport project("Strings with a very long épée");
    const std::vector recorded{project.RecordZones(project.Program()),
                               project.RecordZones(*project.CreateProgram("Strings with a very long épée 2"))};
    for (const int index : {0, 1, 1, 0}) {
        project.bank.ResetAll();
        project.bank.AddProgram(project.Program(index));
        ASSERT_TRUE(project.Convert(ExportFormat::kNnXt));
    }

    EXPECT_EQ(ListFiles(project.Out("Samples")).size(), 8u);
    for (int index = 0; index < 2; ++index) {
        const Patch patch(project.Out(project.ProgramName(index) + ".sxt"));
        for (int number = 0; const Patch::Reference& reference : patch.references) {
            EXPECT_EQ(WaveFile(reference.absolute).Frames(), recorded[index][number++].frames);
        }
    }
}

TEST(KvsExportSxt, CarriesTuningAndPanAndFindsSamplesOutsideItsFolder) {
    TestExport project;
    project.RecordZones(project.Program());
    project.FillBank();
    KvsProg& zone = *project.bank.GetProgram(0)->GetChild(1);
    zone.GetVoice()->OverrideTuno(-70);
    zone.SetPano(-0.5f);

    const TempDir elsewhere;
    project.sampleDestination = elsewhere.GetPath();
    ASSERT_TRUE(project.Convert(ExportFormat::kNnXt));

    const Patch patch(project.Out("Piano.sxt"));
    EXPECT_EQ(patch.zones[1].facts.rootKey, 61);
    EXPECT_EQ(patch.zones[1].fineTune, 30);
    EXPECT_EQ(patch.zones[1].pan, -500);
    EXPECT_EQ(patch.references[1].relative, "");
    EXPECT_EQ(patch.references[1].absolute, elsewhere / "Samples/Piano63_c3.wav");
}

}  // namespace
}  // namespace vorlane::test
