#include <set>

#include <gig.h>
#include <gmock/gmock.h>

#include "export/KvsExportGig.h"
#include "support/Files.h"
#include "support/export/TestExport.h"
#include "util/Units.h"

namespace vorlane::test {
namespace {

using testing::FloatNear;
using testing::HasSubstr;
using testing::Pointwise;
using testing::StartsWith;

/// A file as libgig reads it.
struct GigFile {
    explicit GigFile(const std::string& path) : riff(path), file(&riff) {}

    /// What the first instrument plays. `switchValue` is a key switch's position or a controller's value.
    gig::DimensionRegion& Cell(int key, int velocity, int channel, int switchValue = 0) {
        gig::Region& region = *file.GetInstrument(instrument)->GetRegion(key);
        std::array<uint, 8> values{};
        for (uint slot = 0; slot < region.Dimensions; ++slot) {
            const gig::dimension_t type = region.pDimensionDefinitions[slot].dimension;
            values[slot] = type == gig::dimension_samplechannel ? channel
                           : type == gig::dimension_velocity    ? velocity
                                                                : switchValue;
        }
        return *region.GetDimensionRegionByValue(values.data());
    }

    RIFF::File riff;
    gig::File file;
    int instrument = 0;
};

Signal AudioOf(gig::Sample& sample) {
    std::string bytes(sample.SamplesTotal * sample.FrameSize, '\0');
    sample.SetPos(0);
    sample.Read(bytes.data(), sample.SamplesTotal);
    return DecodeSamples(bytes, 16);
}

/// Looks each zone up at two of its corners, and compares what is found with the recording.
void ExpectZones(GigFile& gig, VlpProg& program, const std::vector<ZoneFacts>& zones, int switchValue = 0) {
    const int channels = program.GetProject().settings.audio.channels;
    for (const ZoneFacts& zone : zones) {
        SCOPED_TRACE(testing::PrintToString(zone));
        gig::DimensionRegion& cell = gig.Cell(zone.keys.low, zone.velocities.low, 0, switchValue);
        ASSERT_TRUE(cell.pSample);
        gig::Sample& sample = *cell.pSample;
        EXPECT_EQ(gig.Cell(zone.keys.high, zone.velocities.high, channels - 1, switchValue).pSample, &sample);

        const DLS::range_t keys = cell.GetParent()->KeyRange;
        const ZoneFacts found{.keys = {keys.low, keys.high},
                              .velocities = {zone.velocities.low, cell.VelocityUpperLimit},
                              .rootKey = cell.UnityNote,
                              .frames = static_cast<int>(sample.SamplesTotal),
                              .loopStart = static_cast<int>(sample.LoopStart),
                              .loopEnd = static_cast<int>(sample.LoopEnd)};
        EXPECT_EQ(found, zone);
        ASSERT_EQ(cell.SampleLoops, zone.loopEnd > 0 ? 1u : 0u);
        if (cell.SampleLoops > 0) {
            // A cell's loop plays from its start for its length, so its last frame is one before start + length.
            const DLS::sample_loop_t& loop = cell.pSampleLoops[0];
            EXPECT_EQ(loop.LoopStart, zone.loopStart);
            EXPECT_EQ(loop.LoopStart + loop.LoopLength - 1, zone.loopEnd);
        }
        EXPECT_NEAR(cell.EG1Release, 0.6, 0.001);

        const int velocity = program.GetNextVel(zone.velocities.low - 1);
        const Signal tone = Sine(KeyFrequency(zone.rootKey), 44100, zone.frames, 0.8 * velocity / 127);
        EXPECT_EQ(sample.pInfo->Name, program.SampleName(zone.rootKey, velocity));
        EXPECT_EQ(sample.SamplesPerSecond, 44100u);
        EXPECT_THAT(AudioOf(sample), Pointwise(FloatNear(1e-4f), channels == 1 ? tone : Interleave(tone, tone)));
    }
}

TEST(KvsExportGig, LibgigFindsEveryLayerOfEveryProgram) {
    for (const int channels : {1, 2}) {
        for (const std::vector<int>& velocities : {std::vector{127}, {40, 90, 127}, {30, 60, 90, 127}}) {
            SCOPED_TRACE(testing::Message() << channels << " channels, " << velocities.size() << " layers");
            TestExport project;
            project.settings.audio.channels = channels;
            project.Map({48, 60}, velocities);
            const std::vector<ZoneFacts> piano = project.RecordZones(project.Program());
            const std::vector<ZoneFacts> organ = project.RecordZones(*project.CreateProgram("Organ"));
            ASSERT_TRUE(project.Export(ExportFormat::kGiga));

            GigFile gig(project.Out("Piano.gig"));
            ExpectZones(gig, project.Program(0), piano);
            gig.instrument = 1;
            ExpectZones(gig, project.Program(1), organ);
            EXPECT_EQ(gig.file.GetInstrument(1)->pInfo->Name, "Organ");
            EXPECT_EQ(gig.Cell(60, 127, 0).pSample->GetGroup()->Name, "Organ");
            EXPECT_EQ(gig.file.GetInstrument(1)->DimensionKeyRange.high, 0);
        }
    }
}

struct KvsExportGigSwitch : testing::Test {
    KvsExportGigSwitch() {
        project.Map({48, 60}, {40, 90, 127});
        project.CreateProgram("Organ");
        project.CreateProgram("Flute");
        for (int index = 0; index < 3; ++index) zones.push_back(project.RecordZones(project.Program(index)));
    }

    TestExport project;
    std::vector<std::vector<ZoneFacts>> zones;
};

TEST_F(KvsExportGigSwitch, KeysSelectThePrograms) {
    project.SwitchByKey(12);
    ASSERT_TRUE(project.Export(ExportFormat::kGiga));

    GigFile gig(project.Out("Switched.gig"));
    gig::Instrument& instrument = *gig.file.GetInstrument(0);
    EXPECT_EQ(instrument.DimensionKeyRange.low, 12);
    EXPECT_EQ(instrument.DimensionKeyRange.high, 14);
    ASSERT_TRUE(instrument.GetRegion(60)->GetDimensionDefinition(gig::dimension_keyboard));
    EXPECT_EQ(instrument.GetRegion(60)->GetDimensionDefinition(gig::dimension_keyboard)->zones, 3);
    for (int index = 0; index < 3; ++index) ExpectZones(gig, project.Program(index), zones[index], index);
}

TEST_F(KvsExportGigSwitch, AControllerSelectsThePrograms) {
    project.SwitchByController(gig::dimension_modwheel);
    ASSERT_TRUE(project.Export(ExportFormat::kGiga));

    GigFile gig(project.Out("Switched.gig"));
    const gig::dimension_def_t* wheel =
        gig.file.GetInstrument(0)->GetRegion(60)->GetDimensionDefinition(gig::dimension_modwheel);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->zones, 3);
    // The reader gives each program 128 / 3 values, rounded down, and so starts the third at 2 × 42 where the project
    // starts it at 2 × 128 / 3 rounded down. From 3 × 42 on it looks in a fourth cell, where it knows nothing of the
    // layers' velocities.
    const std::set<int> selectsTheNext{84};
    const std::set<int> splitsVelocitiesEvenly{126, 127};
    std::vector<int> programs;
    for (int value = 0; value < kMidiValues; ++value) {
        int index = 0;
        while (project.GetInstrument().GetRange(index).high < value) ++index;
        programs.push_back(selectsTheNext.contains(value) ? index + 1 : index);
    }

    for (int value = 0; value < kMidiValues; ++value) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        const int index = programs[value];
        for (const int key : {48, 60}) {
            for (int velocity = 1; velocity < kMidiValues; ++velocity) {
                const gig::Sample* sample = gig.Cell(key, velocity, 0, value).pSample;
                ASSERT_TRUE(sample) << "key " << key << ", velocity " << velocity;
                EXPECT_THAT(sample->pInfo->Name, StartsWith(project.ProgramName(index)))
                    << "key " << key << ", velocity " << velocity;
            }
        }
        const bool edge =
            value == 0 || value == kMidiValues - 1 || programs[value - 1] != index || programs[value + 1] != index;
        if (edge && !splitsVelocitiesEvenly.contains(value)) {
            ExpectZones(gig, project.Program(index), zones[index], value);
        }
    }
}

TEST(KvsExportGig, RefusesWhatOutgrowsTheGrid) {
    struct Case {
        int channels, layers, programs;
        bool fits;
    };
    for (const auto [channels, layers, programs, fits] :
         {Case{1, 32, 1, true}, {1, 33, 1, false}, {2, 16, 1, true}, {2, 17, 1, false}, {2, 5, 3, false}}) {
        TestExport project;
        project.settings.audio.channels = channels;
        std::vector<int> velocities;
        for (int layer = 0; layer < layers; ++layer) velocities.push_back(127 - 3 * layer);
        project.Map({60}, velocities);
        while (project.ProgramCount() < programs) project.CreateProgram(std::to_string(project.ProgramCount()));
        for (int index = 0; index < programs; ++index) project.RecordTones(project.Program(index), 100);
        project.SwitchByKey(12);

        const testing::AssertionResult result = project.Export(ExportFormat::kGiga);
        EXPECT_EQ(static_cast<bool>(result), fits) << layers << " layers";
        EXPECT_EQ(ListFiles(project.destination).size(), fits ? 1u : 0u);
        EXPECT_THAT(result.message(), HasSubstr(fits ? "" : "32 cells"));
    }
}

TEST(KvsExportGig, CarriesTuningLevelAndPan) {
    TestExport project;
    project.settings.audio.channels = 1;
    project.Map({60}, {127});
    project.RecordZones(project.Program());
    project.FillBank();
    KvsProg& zone = *project.bank.GetProgram(0)->GetChild();
    zone.GetVoice()->OverrideTuno(120);
    zone.SetVcaLevel(0.75f);
    zone.SetPano(-0.5f);
    ASSERT_TRUE(project.Convert(ExportFormat::kGiga));

    GigFile gig(project.Out("Piano.gig"));
    const gig::DimensionRegion& cell = gig.Cell(60, 127, 0);
    EXPECT_EQ(cell.UnityNote, 59);
    EXPECT_EQ(cell.FineTune, 20);
    EXPECT_EQ(cell.Gain, 240 << 16);
    EXPECT_NEAR(cell.Pan, -31, 1);
    EXPECT_EQ(cell.pSample->FineTune, 20u * 42949672);
}

}  // namespace
}  // namespace vorlane::test
