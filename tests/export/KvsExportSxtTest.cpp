/*
 * Checks .sxt files in two ways. Patch parses an exported file into references and zones, which
 * the first three tests compare with what was recorded or set; SmallPatch builds the whole file
 * for a tiny bank from literal numbers, and the last test compares it byte for byte. Reader and
 * builder describe the same big-endian layout of nested chunks, so a change to the format has to
 * be made in both.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "export/KvsExportSxt.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/export/SmallBank.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

// A parsed patch. The constructor reads the file front to back and checks the fixed parts on the
// way with EXPECT, so a mismatch is reported but parsing goes on. A zone finds its file through
// its sample number, an index into references.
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
        // The zero after an odd chunk is not counted in its length, so it has to be skipped in the
        // outer reader, or the next id would be read one byte off.
        if (chunk.Remaining() % 2 == 1) outer.Skip(1);
        return chunk;
    }

    static std::string Text(ByteReader& reader) { return reader.Raw(reader.U32()); }

    // Reads one path record and joins its names with slashes. A presence byte of 0 ends the
    // record, and the path is then empty. The headerBytes before the number of names differ: 4 in
    // a relative path, 5 in an absolute one.
    static std::string Path(ByteReader& reader, int headerBytes) {
        EXPECT_EQ(reader.U8(), 188);
        if (reader.Skip(4).U8() == 0) return "";
        std::string path;
        for (int count = reader.Skip(headerBytes).I32(); count > 0; --count)
            path += Text(reader) + (count > 1 ? "/" : "");
        return path;
    }

    void ReadReference(ByteReader chunk) {
        // The parts follow one another without an index, so each call has to consume exactly its
        // own bytes: the relative path, an absent one, the absolute one, the bare file name and 13
        // closing bytes.
        Reference reference{.relative = Path(chunk.Skip(5), 4)};
        EXPECT_EQ(Path(chunk, 0), "");
        const std::string withVolume = Path(chunk, 5);
        // The first name is the volume, which is no part of the path on disk: "Root/tmp/a.wav"
        // becomes "/tmp/a.wav".
        reference.absolute = withVolume.substr(withVolume.find('/'));
        EXPECT_THAT(reference.absolute, testing::EndsWith('/' + Text(chunk)));
        EXPECT_EQ(chunk.Remaining(), 13u);
        references.push_back(reference);
    }

    void ReadBody(ByteReader body) {
        // Ahead of the zone count lie 26 bytes: a mark of 5, a block of 16 and another mark of 5.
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
            // Release lies at offset 220 of the 241 bytes and pan at 232, after two more numbers
            // of four bytes. The byte 87 right behind pan shows that the offsets still fit.
            zone.release = record.Seek(220).I32();
            zone.pan = record.Skip(8).I32();
            EXPECT_EQ(record.U8(), 87);
        }
        // The links to the samples follow after the last zone record, so a second pass fills them
        // in. Each has seven bytes before its number.
        for (Zone& zone : zones) zone.sample = body.Skip(7).I32();
        EXPECT_EQ(body.Remaining(), 2u * 17);
    }

    std::string name;
    std::vector<Reference> references;
    std::vector<Zone> zones;
};

TEST(KvsExportSxt, EachZoneHasItsOwnSampleAndPoints) {
    TestExport project;
    // The setting asks for 24 bits, yet the wave files are expected to have 16.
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
            // Times are stored as 1200 * log2(seconds / 4): 1200 * log2(0.15) is -3284.4, kept as
            // -3284.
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
    // Each round puts a single program into the bank, so a clash with the other program's names
    // shows only in the files already on disk. The later rounds have to find their own names
    // again: four takes of two programs stay eight files.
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
    // 70 cents down is one semitone down and 30 cents up. A root key raised from 60 to 61 plays
    // the sample a semitone lower, and the 30 cents go into the fine tuning.
    EXPECT_EQ(patch.zones[1].facts.rootKey, 61);
    EXPECT_EQ(patch.zones[1].fineTune, 30);
    EXPECT_EQ(patch.zones[1].pan, -500);
    // The samples do not lie below the patch's folder, so the relative path is marked absent and
    // the absolute one alone leads to them.
    EXPECT_EQ(patch.references[1].relative, "");
    EXPECT_EQ(patch.references[1].absolute, elsewhere / "Samples/Piano63_c3.wav");
}

// The small bank's patch, laid out by hand.

constexpr auto kBig = std::endian::big;

/// Opens most elements.
Bytes Mark(int major, int minor, int revision) {
    // Five bytes in all; Patch::Path checks the 188 in front of a path and skips the other four.
    return Bytes(kBig).Ints({188, major, minor, revision, 0}, 1);
}

/// A text behind its length.
Bytes Counted(std::string_view text) {
    return Bytes(kBig).I32(std::ssize(text)).Raw(text);
}

/// A chunk, and the zero that follows it when its size is odd.
Bytes EvenChunk(std::string_view id, std::string_view body) {
    Bytes chunk = Bytes(kBig).Chunk(id, body);
    // The zero is added behind the finished chunk, so the stored length stays odd: 25 for PARM,
    // which has 26 bytes of room.
    if (body.size() % 2 == 1) chunk.I8(0);
    return chunk;
}

// Builds what ReadReference takes apart. The file name occurs three times: at the end of both
// paths and once alone.
Bytes Reference(const std::string& fileName, const std::vector<std::string>& sampleFolder) {
    Bytes relative = Bytes(kBig).Raw(Mark(1, 1, 0));
    relative.I8(1);                    // present
    relative.I32(0);                   // levels up
    relative.I32(2);                   // names
    relative.Raw(Counted("Samples"));  // the sample folder
    relative.Raw(Counted(fileName));

    Bytes absolute = Bytes(kBig).Raw(Mark(1, 4, 0));
    absolute.I8(1);  // present
    absolute.I32(0);
    absolute.I8(15);
    absolute.I32(std::ssize(sampleFolder) + 2);  // names: the volume, the folders, the file
    absolute.Raw(Counted("Root"));
    for (const std::string& folder : sampleFolder) absolute.Raw(Counted(folder));
    absolute.Raw(Counted(fileName));

    Bytes body = Bytes(kBig).Raw(Mark(1, 1, 0));
    body.Raw(relative);
    body.Raw(Mark(1, 2, 0)).I8(0);  // no database path
    body.Raw(absolute);
    body.Raw(Counted(fileName));
    body.Ints({0, 0}, 4);
    body.I8(13);
    body.I32(0);
    return EvenChunk("REFE", body);
}

// The values in which the two zones of the small patch differ, already in the units of the file.
// Get puts them among the constants in the file's order.
struct ZoneRecord {
    int lowKey, highKey, lowVelocity, highVelocity;
    int unityNote, unityFine;
    int sampleEnd, loopStart, loopEnd, frames;
    bool looped;
    int bendUp, octaves, semitones, cents;
    int attack, decay, release;
    int pan;

    Bytes Get() const {
        // The record has to come to 241 bytes, the step by which ReadBody moves from zone to zone.
        Bytes zone(kBig);
        zone.I32(0);  // group
        zone.Ints({lowKey, highKey, lowVelocity, highVelocity, unityNote}, 1);
        zone.I16(unityFine);
        zone.Ints({0, sampleEnd, loopStart, loopEnd, frames}, 4);  // sample start and end, loop, size
        zone.Ints({looped, 0, 0, 128, 0}, 1);
        zone.Repeat(8, 0, 4);
        zone.Ints({800, 0, 0}, 4);
        zone.Ints({1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}, 1);
        zone.I32(-9700);  // slowest LFO
        zone.I8(10);
        zone.I32(-10500);  // no delay
        zone.Ints({0, 101}, 1);
        zone.Ints({0, 0, 0}, 4);
        zone.I8(89);
        zone.Ints({-9700, -10500}, 4);
        zone.I8(0);
        zone.Ints({0, 0, -10500}, 4);
        zone.I8(1);
        zone.I32(-13159);
        zone.I8(0);
        zone.I32(-14400);
        zone.I8(0);
        zone.Ints({-1200, 0, -1200, 0, 0, 0}, 4);
        zone.Ints({bendUp, octaves}, 1);
        zone.Ints({semitones, cents}, 2);
        zone.I32(100);
        zone.I8(0);
        zone.Ints({4334, 0}, 4);  // filter cutoff 100 Hz
        zone.I8(61);
        zone.Ints({0, -10500}, 4);  // amplitude envelope: no delay
        zone.I8(1);
        zone.I32(attack);
        zone.I8(0);
        zone.I32(-14400);  // no hold
        zone.I8(1);
        // Decay starts at offset 212, which puts release at 220 and pan at 232, where ReadBody
        // looks for them.
        zone.Ints({decay, 0, release, 0, 0, pan}, 4);
        zone.I8(87);
        zone.I32(0);
        return zone;
    }
};

Bytes SampleLink(int number) {
    return Bytes(kBig).I8(1).Raw(Mark(4, 0, 0)).I8(1).I32(number);
}

// Takes the sample folder as an argument because the absolute paths depend on where the test
// project lies. The chunks are filled from the inside out, as the length of each stands before its
// body.
std::string SmallPatch(const std::vector<std::string>& sampleFolder) {
    Bytes references = Bytes(kBig).Raw("REFS");
    references.Raw(Reference("Piano63_c2.wav", sampleFolder));
    references.Raw(Reference("Piano127_e3.wav", sampleFolder));

    Bytes description = Bytes(kBig).Raw(Mark(1, 3, 0)).I8(18);
    description.Raw(Counted("Piano")).Raw(Counted("NNXT Digital Sampler"));

    Bytes parameters = Bytes(kBig).Raw(Mark(1, 0, 0));
    parameters.Ints({9, 5, 0, 6, 1, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0, 13, 100, 0}, 1);

    // The zones of FillSmallBank, the lowest velocity raised to 1; attack, decay and release in time cents, 0 being
    // four seconds.
    const ZoneRecord plain{.lowKey = 40,
                           .highKey = 55,
                           .lowVelocity = 1,
                           .highVelocity = 63,
                           .unityNote = 48,
                           .unityFine = 0,
                           .sampleEnd = 11,
                           .loopStart = 0,
                           .loopEnd = 0,
                           .frames = 12,
                           .looped = false,
                           .bendUp = 0,
                           .octaves = 1,
                           .semitones = 0,
                           .cents = 34,
                           .attack = 1901,
                           .decay = -3600,
                           .release = 3488,
                           .pan = 250};
    // An attack of -14400 is twelve octaves below four seconds, about 1 ms. The decay of 2786 is
    // 1200 * log2(20 / 4) cut to a whole number, so 20 s, and the release of 4190 is 45 s.
    const ZoneRecord looped{.lowKey = 56,
                            .highKey = 72,
                            .lowVelocity = 64,
                            .highVelocity = 127,
                            .unityNote = 65,
                            .unityFine = 30,
                            .sampleEnd = 15,
                            .loopStart = 4,
                            .loopEnd = 15,
                            .frames = 16,
                            .looped = true,
                            .bendUp = 7,
                            .octaves = 0,
                            .semitones = -2,
                            .cents = 40,
                            .attack = -14400,
                            .decay = 2786,
                            .release = 4190,
                            .pan = -500};
    Bytes body = Bytes(kBig).Raw(Mark(1, 0, 0));
    body.Raw(Mark(2, 0, 0)).I32(1).Ints({16, 47, 0}, 1).I32(-536);
    body.Raw(Mark(2, 2, 0)).I32(2);
    body.Raw(plain.Get()).Raw(looped.Get());
    body.Raw(SampleLink(0)).Raw(SampleLink(1));
    // Each round writes 17 bytes: a mark and two paths marked absent.
    for (int unused = 0; unused < 2; ++unused)
        body.Raw(Mark(1, 0, 0)).Raw(Mark(1, 2, 0)).I8(0).Raw(Mark(1, 4, 0)).I8(0);

    Bytes form = Bytes(kBig).Raw("PTCH");
    form.Raw(EvenChunk("CAT ", references));
    form.Raw(EvenChunk("DESC", description));
    form.Raw(EvenChunk("PARM", parameters));
    form.Raw(EvenChunk("BODY", body));
    return EvenChunk("FORM", form).Get();
}

// Leaves out the root, since the patch stores the volume name in its place: /tmp/x gives "tmp" and
// "x".
std::vector<std::string> Folders(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& name : folder.relative_path()) names.push_back(name);
    return names;
}

TEST(KvsExportSxt, WritesASmallBankAsLaidOutByHand) {
    TestExport project;
    FillSmallBank(project);
    ASSERT_TRUE(project.Convert(ExportFormat::kNnXt));

    EXPECT_TRUE(SameBytes(ReadFile(project.Out("Piano.sxt")), SmallPatch(Folders(project.Out("Samples")))));
    ExpectSmallBankWaves(project);
}

}  // namespace
}  // namespace vorlane::test
