/*
 * Exports small projects to Kontakt .nki files and checks what they contain. NkiFile verifies the
 * binary header, inflates the XML document behind it and gives access to its groups and zones.
 * Values turns the name and value pairs of an element into a map, and FactsOf uses it to rebuild
 * the ZoneFacts of a zone, which the tests compare with those returned when the takes were
 * recorded.
 */
#include <gmock/gmock.h>

#include "export/KvsExportNki.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/export/TestExport.h"
#include "support/export/XmlElement.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Pair;

// The packed document starts at byte 36, after 24 bytes that must match exactly and three 32-bit
// numbers. The first of these has no fixed value and must be above 0, the second is the total of
// sample bytes, and the third must be 0.
struct NkiFile {
    explicit NkiFile(const std::string& path) {
        ByteReader file(ReadFile(path));
        EXPECT_EQ(file.Raw(24), Bytes().I32(0xB36EE55E).I32(36).I16(80).I16(1).Zeros(8).I16(1).I16(0).Get());
        EXPECT_GT(file.U32(), 0u);
        sampleBytes = file.U32();
        EXPECT_EQ(file.U32(), 0u);
        document = Inflate(file.Raw(file.Remaining()));
        program = XmlElement::Parse(document);
    }

    const std::vector<XmlElement>& Groups() const { return program["Groups"].children; }
    const std::vector<XmlElement>& Zones() const { return program["Zones"].children; }

    std::uint32_t sampleBytes = 0;
    std::string document;
    XmlElement program;
};

// If a name occurs twice, the last value wins.
std::map<std::string, std::string> Values(const XmlElement& element) {
    std::map<std::string, std::string> values;
    for (const XmlElement& value : element.All("V")) values[value.attributes.at("name")] = value.attributes.at("value");
    return values;
}

/// Also opens the zone's sample.
ZoneFacts FactsOf(const XmlElement& zone, const TestExport& project) {
    const auto number = [](const XmlElement& block, const char* name) { return std::stoi(Values(block).at(name)); };
    const XmlElement& parameters = zone["Parameters"];
    // The sample's end is its last frame, not the one after it: a take of 3000 frames that starts
    // at 0 ends at 2999, and 2999 + 1 - 0 gives 3000 again.
    ZoneFacts facts{{number(parameters, "lowKey"), number(parameters, "highKey")},
                    {number(parameters, "lowVelocity"), number(parameters, "highVelocity")},
                    number(parameters, "rootKey"),
                    number(parameters, "sampleEnd") + 1 - number(parameters, "sampleStart")};
    // The file stores a loop as start and length, ZoneFacts as start and end. A zone without loops
    // keeps the initial values of both fields.
    for (const XmlElement& loop : zone["Loops"].children) {
        facts.loopStart = number(loop, "loopStart");
        facts.loopEnd = facts.loopStart + number(loop, "loopLength");
    }
    EXPECT_EQ(WaveFile(project.Out(Values(zone["Sample"]).at("file"))).Frames(), facts.frames);
    return facts;
}

TEST(Kontakt, WritesTheZonesAndTheEnvelopeOfAProgram) {
    TestExport project;
    project.settings.audio.bits = 24;
    project.Program().SetAttack(250);
    const std::vector<ZoneFacts> zones = project.RecordZones(project.Program());
    ASSERT_TRUE(project.Export(ExportFormat::kKontakt));

    const NkiFile file(project.Out("Piano.nki"));
    EXPECT_EQ(file.program.attributes.at("name"), "Piano");
    // Counts sample data without the headers of the sample files: 12060 frames of 3 bytes, so
    // 36180 bytes for each channel.
    EXPECT_EQ(file.sampleBytes, (3000 + 3010 + 3020 + 3030) * 3 * project.settings.audio.channels);
    EXPECT_THAT(file.document, HasSubstr(R"(<V name="name" value="&lt;instrument" />)"));
    EXPECT_THAT(Values(file.program["Parameters"]),
                IsSupersetOf({Pair("lowKey", "24"), Pair("highKey", "83"), Pair("masterPan", "0.500000")}));

    ASSERT_EQ(file.Groups().size(), 1u);
    const XmlElement& group = file.Groups()[0];
    EXPECT_EQ(group.attributes.at("name"), "Group 1");
    EXPECT_TRUE(group.All("StartCriteria").empty());
    EXPECT_THAT(Values(group["IntModulators"]["NiSS_IntMod"]["Envelope"]),
                IsSupersetOf({Pair("attack", "250"), Pair("decay", "500"), Pair("release", "600"),
                              Pair("sustain", "1.000000")}));

    ASSERT_EQ(file.Zones().size(), zones.size());
    // The counter goes up in the last check of the body, so zones[index] has to be read before it.
    for (int index = 0; const XmlElement& zone : file.Zones()) {
        EXPECT_EQ(FactsOf(zone, project), zones[index]);
        EXPECT_EQ(zone.attributes.at("index"), std::to_string(index++));
    }
    EXPECT_TRUE(PassesSndfileInfo(project.Out("Samples/Piano63_c2.wav")));
}

TEST(Kontakt, GivesEachProgramOfAnInstrumentASwitchedGroup) {
    TestExport project;
    project.RecordZones(project.Program());
    const std::vector<ZoneFacts> secondZones = project.RecordZones(*project.CreateProgram("Organ"));
    // A failed ASSERT leaves just the lambda, so the test goes on to its second call. Both calls
    // export to the same Switched.nki and look at the second program, whose zones have the group
    // index 1 because groups count from 0.
    const auto checkSecondGroup = [&](const char* name, const std::map<std::string, std::string>& criteria) {
        ASSERT_TRUE(project.Export(ExportFormat::kKontakt));
        const NkiFile file(project.Out("Switched.nki"));
        ASSERT_EQ(file.Groups().size(), 2u);
        EXPECT_EQ(file.Groups()[1].attributes.at("name"), name);
        EXPECT_THAT(Values(file.Groups()[1]["StartCriteria"]), IsSupersetOf(criteria));

        std::vector<ZoneFacts> zones;
        for (const XmlElement& zone : file.Zones()) {
            if (zone.attributes.at("groupIdx") == "1") zones.push_back(FactsOf(zone, project));
        }
        EXPECT_EQ(zones, secondZones);
    };

    project.SwitchByKey(12);
    // The programs take consecutive keys from 12 on, so the second one answers to 13. Switched by
    // a controller, it gets the upper half of the values, 64 to 127.
    checkSecondGroup("Key C#-1", {{"mode", "on_key"}, {"key", "13"}, {"controller", "0"}, {"cc_max", "13"}});
    project.SwitchByController(4);
    checkSecondGroup("Ctrl 4 64-127", {{"mode", "on_controller"}, {"key", "0"}, {"controller", "4"}, {"cc_min", "64"}});
}

TEST(Kontakt, TranslatesSettingsThatOnlyTheModelHas) {
    TestExport project;
    project.Map({60}, {127});
    project.RecordZones(project.Program());
    project.FillBank();
    KvsProg& program = *project.bank.GetProgram(0);
    program.SetQuickMode(KvsQuickMode::kFadeOut);
    KvsProg& twin = program.CreateProgram() = *program.GetChild();
    twin.AddReleaseTrigger(1);
    twin.SetTuno(100);
    twin.SetPano(-0.5f);
    ASSERT_TRUE(project.Convert(ExportFormat::kKontakt));

    const NkiFile file(project.Out("Piano.nki"));
    const XmlElement& group = file.Groups().at(1);
    EXPECT_EQ(group.attributes.at("name"), "Group 2 rel.");
    EXPECT_EQ(Values(group["Parameters"]).at("releaseTrigger"), "yes");
    EXPECT_TRUE(group["StartCriteria"].children.empty());
    EXPECT_THAT(Values(group["ExtModulators"].children.at(1)),
                IsSupersetOf({Pair("intensity", "-1"), Pair("source", "midiCC"), Pair("ccNumber", "1")}));
    // A tuning of 100 cents becomes the ratio 2^(100 / 1200) = 1.059463. Pan moves from the range
    // -1 to 1 into 0 to 1: (-0.5 + 1) / 2 = 0.25.
    EXPECT_THAT(Values(file.Zones().at(1)["Parameters"]),
                IsSupersetOf({Pair("zoneTune", "1.059463"), Pair("zonePan", "0.250000")}));

    // The two zones share their sample.
    EXPECT_EQ(Values(file.Zones()[1]["Sample"]), Values(file.Zones()[0]["Sample"]));
    EXPECT_EQ(file.sampleBytes, twin.GetVoice()->DataSize());
    EXPECT_THAT(ListFiles(project.Out()), ElementsAre("Piano.nki", "Samples/Piano127_c3.wav"));
}

TEST(Kontakt, StaysWellFormedWhateverTheProgramIsCalled) {
    TestExport project;
    // The byte 0x9A is ö in Mac Roman and comes out as that letter. XML 1.0 does not allow the
    // control character 0x01, which becomes a space in the document and an underscore in the file
    // name.
    project.Program().SetName("<R&B> \"Fl\x9Ate\"\x01");
    const std::vector<ZoneFacts> zones = project.RecordZones(project.Program());
    ASSERT_TRUE(project.Export(ExportFormat::kKontakt));

    const NkiFile file(project.Out("<R&B> \"Flöte\"_.nki"));
    EXPECT_EQ(file.program.attributes.at("name"), "<R&B> \"Flöte\" ");
    EXPECT_EQ(FactsOf(file.Zones().at(0), project), zones[0]);
}

TEST(Kontakt, RefusesMoreSampleBytesThanItsHeaderCanCount) {
    TestExport project;
    project.RecordZones(project.Program());
    project.FillBank();
    // The header's total is a 32-bit number and ends at 4,294,967,295. Setting the sizes by hand
    // reaches the limit without recording that much.
    for (KvsSamp& sample : project.bank.Samples()) sample.SetSize(600'000'000, 0, 0);
    const auto result = project.Convert(ExportFormat::kKontakt);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), HasSubstr("bytes of samples"));
    EXPECT_TRUE(ListFiles(project.Out()).empty());
}

}  // namespace
}  // namespace vorlane::test
