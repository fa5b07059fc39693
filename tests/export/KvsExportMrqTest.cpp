/*
 * Exports small projects to the Marquent format, reads the output back and compares it with what
 * was recorded. PatchFile unpacks and parses the document inside each part of the .patch file, and
 * ZonesOf turns such a document into ZoneFacts, opening the referenced samples on the way. Tests
 * that edit the exporter's own model call FillBank, change the bank and then Convert; the others
 * set up the project and call Export.
 */
#include <gmock/gmock.h>

#include "export/KvsExportMrq.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/export/TestExport.h"
#include "support/export/XmlElement.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Pair;

// Undoes three layers: base64 text, a 32-bit big-endian length, and compressed data that must
// inflate to exactly that many bytes. The base64 command reads its input from a file, hence the
// temporary folder.
std::string Unpack(const std::string& base64) {
    const TempDir folder;
    WriteFile(folder / "text", base64);
    const RunResult decoded = Run({"base64", "--decode", folder / "text"});
    EXPECT_EQ(decoded.exitCode, 0);
    ByteReader packed(decoded.output, std::endian::big);
    const std::size_t length = packed.U32();
    const std::string document = Inflate(packed.Raw(packed.Remaining()));
    EXPECT_EQ(document.size(), length);
    return document;
}

// Members are initialised in the order of their declaration, so `root` must stay ahead of `parts`,
// which is built from it. The constructor's body runs after both.
struct PatchFile {
    /// `stem` is the path without its extension.
    explicit PatchFile(const std::string& stem) : root(XmlElement::Parse(ReadFile(stem + ".patch"))) {
        std::string plain;
        for (const XmlElement& part : parts) {
            const std::string document = Unpack(part["MultiSampleData"].text);
            programs.push_back(XmlElement::Parse(document));
            plain += document;
        }
        EXPECT_EQ(ReadFile(stem + ".xml"), plain);
    }

    XmlElement root;
    std::vector<XmlElement> parts = root.All("Y4Part");
    std::vector<XmlElement> programs;  ///< the document inside each part
};

/// Follows each cell to its segment, and that to its file.
std::vector<ZoneFacts> ZonesOf(const XmlElement& program, const TestExport& project) {
    const auto range = [](const XmlElement& dim) { return KvsRange{dim["rangeMin"].Int(), dim["rangeMax"].Int()}; };
    std::map<std::string, XmlElement> segments;
    const std::vector<XmlElement> files = program.All("AudioFile");
    for (const XmlElement& segment : program.All("Segment")) {
        // The map grows by one per segment, so its size is the index of the segment at hand: the
        // n-th segment must name the same file as the n-th AudioFile. With as many segments as
        // files, a repeated uid leaves the map short and fails the size check after the loop.
        EXPECT_EQ(segment["Region"]["Filename"].text, files.at(segments.size())["File"].text);
        segments[segment["uid"].text] = segment;
    }
    EXPECT_EQ(segments.size(), files.size());

    std::vector<ZoneFacts> zones;
    for (const XmlElement& cell : program.All("Cell")) {
        const std::vector<XmlElement> dims = cell.All("Dimension");
        const XmlElement& segment = segments.at(cell["Segment"].text);
        zones.push_back(
            {range(dims.at(0)), range(dims.at(1)), segment["TagInfo"]["baseKey"].Int(), segment["Length"].Int()});

        const std::string& reference = segment["Region"]["Filename"].text;
        // Drops the ten characters of the prefix, so "@prgpath@/Samples/Piano63_c2.wav" is opened
        // as "Samples/Piano63_c2.wav" in the output folder.
        const WaveFile wave(project.Out(reference.substr(std::string_view("@prgpath@/").size())));
        EXPECT_EQ(wave.Frames(), zones.back().frames);
        EXPECT_EQ(wave.channels, segment["Channels"].Int());
    }
    return zones;
}

/// The format has no place for loop points.
std::vector<ZoneFacts> WithoutLoops(std::vector<ZoneFacts> zones) {
    for (ZoneFacts& zone : zones) zone.loopStart = zone.loopEnd = 0;
    return zones;
}

TEST(Marquent, WritesAPlainProgramAsOnePart) {
    TestExport project;
    project.settings.audio.bits = 24;
    project.settings.audio.channels = 2;
    project.Program().SetRelease(200);
    const std::vector<ZoneFacts> zones = project.RecordZones(project.Program());
    ASSERT_TRUE(project.Export(ExportFormat::kMarquent));

    const PatchFile file(project.Out("Piano"));
    ASSERT_EQ(file.parts.size(), 1u);
    EXPECT_EQ(file.parts[0].attributes.at("Name"), "Group#1");
    EXPECT_EQ(file.parts[0]["AmpRelease"].text, "0.250000");
    EXPECT_TRUE(file.root.All("KeyswitchStartNote").empty());
    // Checked on the raw text, because parsing would turn the escaped document back into plain
    // tags.
    EXPECT_THAT(ReadFile(project.Out("Piano.patch")), EndsWith("&lt;/DBValueMap&gt;\n</MetaData>\n</Y4Patch>\n"));

    const XmlElement& program = file.programs[0];
    EXPECT_EQ(ZonesOf(program, project), WithoutLoops(zones));
    EXPECT_EQ(program["Metadata"].text, "<!DOCTYPE DBValueMap> <DBValueMap/>");
    EXPECT_EQ(program["AudioFile"]["File"].text, "@prgpath@/Samples/Piano63_c2.wav");
    EXPECT_EQ(program["AudioFile"]["Format"].text, "Len:3000, Freq:44100, Ch:2, SF:2, BO:0");
    EXPECT_THAT(program["uid"].text, MatchesRegex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
    EXPECT_THAT(ReadFile(project.Out("Piano.xml")),
                EndsWith("<done></done>\n</TagInfo>\n<Folder Name=\"\"></Folder>\n</OrvaProgram>\n"));
    EXPECT_TRUE(PassesSndfileInfo(project.Out("Samples/Piano63_c2.wav")));
}

TEST(Marquent, GivesEachProgramOfAnInstrumentASwitchedPart) {
    TestExport project;
    // A braced list is evaluated from left to right, so the first program is recorded before the
    // second is created.
    const std::array zones{project.RecordZones(project.Program()),
                           project.RecordZones(*project.CreateProgram("Organ"))};
    project.SwitchByKey(12);
    ASSERT_TRUE(project.Export(ExportFormat::kMarquent));

    const PatchFile file(project.Out("Switched"));
    EXPECT_EQ(file.root["KeyswitchStartNote"].Int(), 12);
    ASSERT_EQ(file.parts.size(), 2u);
    for (const auto& [index, source, value] : {std::tuple{0u, "Keyswitch1", "1.0"}, {1u, "Keyswitch2", "0.0"}}) {
        EXPECT_EQ(ZonesOf(file.programs[index], project), WithoutLoops(zones[index]));
        EXPECT_EQ(file.parts[index].All("MidiMute").size(), index);
        EXPECT_THAT(file.parts[index]["Y4Assign"].attributes,
                    ElementsAre(Pair("Dest", "MidiMute"), Pair("Mode", "Current"), Pair("Source", source),
                                Pair("SourceValue", value)));
        EXPECT_EQ(file.root.All("Y4Assign").at(index).attributes.at("Source"), source);
    }
}

TEST(Marquent, WritesASharedSampleOnce) {
    TestExport project;
    project.Map({60}, {127});
    const ZoneFacts zone = project.RecordZones(project.Program()).front();
    project.FillBank();
    KvsProg& program = *project.bank.GetProgram(0);
    // The right side of an assignment is evaluated first, so the child to copy is looked up before
    // the new one is added. The program ends up with three children on one sample: two without a
    // switch, which share the first part, and one switched by a controller, which gets the second.
    program.CreateProgram() = *program.GetChild();
    (program.CreateProgram() = *program.GetChild()).AddControlSwitch(1, 64, 127);
    ASSERT_TRUE(project.Convert(ExportFormat::kMarquent));

    const PatchFile file(project.Out("Piano"));
    EXPECT_EQ(file.programs.at(0).All("Segment").size(), 1u);
    EXPECT_THAT(ZonesOf(file.programs[0], project), ElementsAre(zone, zone));
    EXPECT_THAT(ZonesOf(file.programs.at(1), project), ElementsAre(zone));
    EXPECT_THAT(ListFiles(project.Out()), ElementsAre("Piano.patch", "Piano.xml", "Samples/Piano127_c3.wav"));
    EXPECT_EQ(file.root["KeyswitchStartNote"].Int(), 24);
}

TEST(Marquent, FindsItsSamplesWithoutASampleFolderAndUnderAnyName) {
    TestExport project;
    project.sampleFolder.clear();
    // Holds a slash, XML's special characters and a printf directive. The file name gets an
    // underscore for the slash, while the Name element keeps the text as it is.
    project.Program().SetName("../R&B <%s>");
    const std::vector<ZoneFacts> zones = project.RecordZones(project.Program());
    ASSERT_TRUE(project.Export(ExportFormat::kMarquent));

    const PatchFile file(project.Out(".._R&B <%s>"));
    EXPECT_EQ(file.root["Name"].text, "../R&B <%s>");
    EXPECT_EQ(ZonesOf(file.programs.at(0), project), WithoutLoops(zones));
}

TEST(Marquent, LeavesNoPatchWhenItsSecondFileCannotBeWritten) {
    TestExport project;
    project.RecordZones(project.Program());
    // Writing a file below Piano.xml turns that name into a folder, so the export cannot create
    // its own file there.
    WriteFile(project.Out("Piano.xml/in the way"), "");
    const auto result = project.Export(ExportFormat::kMarquent);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), HasSubstr("Piano.xml"));
    // Neither the patch nor a sample may be left behind.
    EXPECT_THAT(ListFiles(project.Out()), ElementsAre("Piano.xml/in the way"));
}

}  // namespace
}  // namespace vorlane::test
