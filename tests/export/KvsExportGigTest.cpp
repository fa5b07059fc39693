/*
 * Exports programs as a .gig file and reads it back through libgig to check which sample sounds
 * for a key, velocity, channel and switch value. GigFile::Cell does the lookup as libgig does,
 * while EvenlySharedCell imitates a reader that divides controller values differently. ExpectZones
 * compares the cells found with the recorded zones, down to the audio. Switched prepares several
 * programs in one instrument; its tests choose the kind of switch before they export.
 */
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
        // The key must lie in a region of the instrument that is currently chosen.
        gig::Region& region = *file.GetInstrument(instrument)->GetRegion(key);
        // libgig takes eight values, one for each possible dimension; those past the region's last
        // dimension stay 0.
        std::array<uint, 8> values{};
        for (uint slot = 0; slot < region.Dimensions; ++slot) {
            // Values are placed by the type of the dimension, so the test does not depend on the
            // order in which the export writes them.
            const gig::dimension_t type = region.pDimensionDefinitions[slot].dimension;
            values[slot] = type == gig::dimension_samplechannel ? channel
                           : type == gig::dimension_velocity    ? velocity
                                                                : switchValue;
        }
        return *region.GetDimensionRegionByValue(values.data());
    }

    // The gig::File works on the RIFF::File, so riff must be declared first: members are built in
    // this order and destroyed in reverse.
    RIFF::File riff;
    gig::File file;
    int instrument = 0;
};

Signal AudioOf(gig::Sample& sample) {
    // SamplesTotal counts frames, and FrameSize is the bytes of one frame over all its channels.
    std::string bytes(sample.SamplesTotal * sample.FrameSize, '\0');
    // The same sample may have been read before through this file, which leaves its position
    // elsewhere.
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
        // The opposite corner, on the last channel, must lead to the very same sample object. This
        // shows that the zone is not split and that both channels of a stereo sample share one
        // entry.
        EXPECT_EQ(gig.Cell(zone.keys.high, zone.velocities.high, channels - 1, switchValue).pSample, &sample);

        const DLS::range_t keys = cell.GetParent()->KeyRange;
        // A cell stores just the upper limit of its velocities, so the lower one is taken from the
        // zone itself.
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

        // GetNextVel gives the recorded velocity above its argument. With layers at 40 and 90, the
        // zone that starts at 41 asks for the one after 40 and gets 90, so its tone has the
        // amplitude 0.8 × 90 / 127, about 0.57.
        const int velocity = program.GetNextVel(zone.velocities.low - 1);
        const Signal tone = Sine(KeyFrequency(zone.rootKey), 44100, zone.frames, 0.8 * velocity / 127);
        EXPECT_EQ(sample.pInfo->Name, program.SampleName(zone.rootKey, velocity));
        EXPECT_EQ(sample.SamplesPerSecond, 44100u);
        // A 16-bit step is about 0.00003, so the tolerance allows for about three steps of
        // rounding.
        EXPECT_THAT(AudioOf(sample), Pointwise(FloatNear(1e-4f), channels == 1 ? tone : Interleave(tone, tone)));
    }
}

TEST(KvsExportGig, LibgigFindsEveryLayerOfEveryProgram) {
    for (const int channels : {1, 2}) {
        // One, three and four layers cover no split, a split that leaves one of its four cells
        // over, and one that fills them.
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
            // Cell looks in the instrument chosen here, so this must precede the checks of the
            // second program.
            gig.instrument = 1;
            ExpectZones(gig, project.Program(1), organ);
            EXPECT_EQ(gig.file.GetInstrument(1)->pInfo->Name, "Organ");
            EXPECT_EQ(gig.Cell(60, 127, 0).pSample->GetGroup()->Name, "Organ");
            EXPECT_EQ(gig.file.GetInstrument(1)->DimensionKeyRange.high, 0);
        }
    }
}

/// What a reader finds that shares a controller's values evenly among all the cells that its bits give, and looks for a
/// velocity in the first cell whose upper limit holds it. Null where it finds nothing to play.
const gig::DimensionRegion* EvenlySharedCell(gig::Region& region, int velocity, int value) {
    std::array<uint8_t, 8> bits{};
    int velocitySlot = -1;
    for (uint slot = 0; slot < region.Dimensions; ++slot) {
        const gig::dimension_def_t& dim = region.pDimensionDefinitions[slot];
        if (dim.dimension == gig::dimension_velocity) {
            velocitySlot = static_cast<int>(slot);
        } else if (dim.dimension != gig::dimension_samplechannel) {
            // Three programs need 2 bits, which make four cells of 128 >> 2 = 32 values: value 100
            // falls in cell 3. The channel's slot stays 0, the first channel.
            bits[slot] = value / (kMidiValues >> dim.bits);
        }
    }
    if (velocitySlot >= 0) {
        const int layerCells = 1 << region.pDimensionDefinitions[velocitySlot].bits;
        while (region.GetDimensionRegionByBit(bits.data())->VelocityUpperLimit < velocity) {
            // Stops before the index leaves the cells that the velocity bits can address.
            if (++bits[velocitySlot] == layerCells) return nullptr;
        }
    }
    const gig::DimensionRegion* cell = region.GetDimensionRegionByBit(bits.data());
    return cell->pSample ? cell : nullptr;
}

/// Programs of three velocity layers on keys 48 and 60, joined into one instrument.
struct Switched {
    explicit Switched(int programs, int channels = 2) {
        // No name here is the beginning of another, which matters where a sample's program is
        // recognised by the start of its name. The project brings the first program itself, so the
        // second takes names[0].
        const std::array names{"Organ", "Flute", "Harp", "Bass", "Horn", "Oboe", "Bell"};
        project.settings.audio.channels = channels;
        project.Map({48, 60}, {40, 90, 127});
        while (project.ProgramCount() < programs) project.CreateProgram(names[project.ProgramCount() - 1]);
        // zones[n] belongs to program n; the tests index both alike.
        for (int index = 0; index < programs; ++index) zones.push_back(project.RecordZones(project.Program(index)));
    }

    /// The program that the project selects at a controller's value.
    int ProgramAt(int value) {
        int index = 0;
        while (project.GetInstrument().GetRange(index).high < value) ++index;
        return index;
    }

    TestExport project;
    std::vector<std::vector<ZoneFacts>> zones;
};

TEST(KvsExportGigSwitch, KeysSelectThePrograms) {
    Switched switched(3);
    TestExport& project = switched.project;
    project.SwitchByKey(12);
    ASSERT_TRUE(project.Export(ExportFormat::kGiga));

    GigFile gig(project.Out("Switched.gig"));
    gig::Instrument& instrument = *gig.file.GetInstrument(0);
    EXPECT_EQ(instrument.DimensionKeyRange.low, 12);
    EXPECT_EQ(instrument.DimensionKeyRange.high, 14);
    ASSERT_TRUE(instrument.GetRegion(60)->GetDimensionDefinition(gig::dimension_keyboard));
    EXPECT_EQ(instrument.GetRegion(60)->GetDimensionDefinition(gig::dimension_keyboard)->zones, 3);
    // The switch value is the program's position, 0 to 2, and not the key from 12 to 14.
    for (int index = 0; index < 3; ++index) ExpectZones(gig, project.Program(index), switched.zones[index], index);
}

TEST(KvsExportGigSwitch, AControllerSelectsThePrograms) {
    // libgig gives each program 128 / programs values, rounded down, where the project starts the n-th program at
    // n × 128 / programs, rounded down; so at a few values it selects the next program. From programs × (128 /
    // programs) on it looks in the cell past the last program, where it knows nothing of the layers' velocities.
    struct Case {
        int programs, channels;
        std::set<int> selectsTheNext;
        std::set<int> splitsVelocitiesEvenly;
    };
    // With 3 programs libgig gives 42 values to each: 84 / 42 is already 2, where the project's
    // third program starts at 85, and 126 / 42 = 3 is past the last. From five programs on the
    // switch takes 3 bits; with 2 for the layers that fills the 32 cells, so these cases are mono.
    for (const Case& test : {Case{3, 2, {84}, {126, 127}},
                             {5, 1, {50, 75, 100, 101}, {125, 126, 127}},
                             {6, 1, {63, 84, 105}, {126, 127}},
                             {7, 1, {72, 90, 108}, {126, 127}}}) {
        SCOPED_TRACE(testing::Message() << test.programs << " programs");
        Switched switched(test.programs, test.channels);
        TestExport& project = switched.project;
        // libgig's constant for the modulation wheel equals its MIDI controller number, 1, so it
        // serves for both.
        project.SwitchByController(gig::dimension_modwheel);
        ASSERT_TRUE(project.Export(ExportFormat::kGiga));

        GigFile gig(project.Out("Switched.gig"));
        const gig::dimension_def_t* wheel =
            gig.file.GetInstrument(0)->GetRegion(60)->GetDimensionDefinition(gig::dimension_modwheel);
        ASSERT_TRUE(wheel);
        EXPECT_EQ(wheel->zones, test.programs);
        // Filled completely before the checks, because finding an edge needs the program of the
        // following value too.
        std::vector<int> programs;
        for (int value = 0; value < kMidiValues; ++value) {
            programs.push_back(switched.ProgramAt(value) + (test.selectsTheNext.contains(value) ? 1 : 0));
        }

        for (int value = 0; value < kMidiValues; ++value) {
            SCOPED_TRACE(testing::Message() << "value " << value);
            const int index = programs[value];
            for (const int key : {48, 60}) {
                // Starts at 1, because MIDI treats a note-on with velocity 0 as a note-off.
                for (int velocity = 1; velocity < kMidiValues; ++velocity) {
                    const gig::Sample* sample = gig.Cell(key, velocity, 0, value).pSample;
                    ASSERT_TRUE(sample) << "key " << key << ", velocity " << velocity;
                    EXPECT_THAT(sample->pInfo->Name, StartsWith(project.ProgramName(index)))
                        << "key " << key << ", velocity " << velocity;
                }
            }
            // The full comparison, audio included, runs just where the program changes and at both
            // ends. Testing the ends first also keeps the neighbouring indexes within the list.
            const bool edge =
                value == 0 || value == kMidiValues - 1 || programs[value - 1] != index || programs[value + 1] != index;
            if (edge && !test.splitsVelocitiesEvenly.contains(value)) {
                ExpectZones(gig, project.Program(index), switched.zones[index], value);
            }
        }
    }
}

TEST(KvsExportGigSwitch, EveryControllerValueSoundsWhereTheValuesAreSharedEvenly) {
    // A cell that libgig never reaches plays, at every velocity, what the project selects in the middle of the values
    // that an even share gives the cell.
    for (const auto& [programs, channels] : {std::pair{3, 2}, {5, 1}, {6, 1}, {7, 1}}) {
        SCOPED_TRACE(testing::Message() << programs << " programs");
        Switched switched(programs, channels);
        TestExport& project = switched.project;
        project.SwitchByController(gig::dimension_modwheel);
        ASSERT_TRUE(project.Export(ExportFormat::kGiga));

        GigFile gig(project.Out("Switched.gig"));
        for (const int key : {48, 60}) {
            gig::Region& region = *gig.file.GetInstrument(0)->GetRegion(key);
            const int share = kMidiValues >> region.GetDimensionDefinition(gig::dimension_modwheel)->bits;
            for (int value = 0; value < kMidiValues; ++value) {
                SCOPED_TRACE(testing::Message() << "key " << key << ", value " << value);
                const int position = value / share;
                // With 5 programs libgig counts 25 values to a cell: cell 5 starts at 125 and is
                // still reached, cell 6 would start at 150 and is not. For a reached cell this
                // test asks just that something sounds.
                const bool reached = position * (kMidiValues / programs) < kMidiValues;
                // Cell 6 of 5 programs has an even share of 16 values, 96 to 111. Its middle is 96
                // + 7 = 103, where the project selects program 4.
                const VlpProg& program = project.Program(switched.ProgramAt(position * share + (share - 1) / 2));
                for (int velocity = 1; velocity < kMidiValues; ++velocity) {
                    const gig::DimensionRegion* cell = EvenlySharedCell(region, velocity, value);
                    ASSERT_TRUE(cell) << "velocity " << velocity;
                    if (!reached) {
                        EXPECT_EQ(cell->pSample->pInfo->Name, program.SampleName(key, program.GetNextVel(velocity - 1)))
                            << "velocity " << velocity;
                    }
                }
            }
        }
    }
}

TEST(KvsExportGig, RefusesWhatOutgrowsTheGrid) {
    struct Case {
        int channels, layers, programs;
        bool fits;
    };
    // Each dimension takes a whole number of bits, so counts round up to powers of two. Two
    // channels with 17 layers need 1 + 5 bits, or 64 cells; two channels, 5 layers and 3 programs
    // need 1 + 3 + 2 bits, again 64.
    for (const auto [channels, layers, programs, fits] :
         {Case{1, 32, 1, true}, {1, 33, 1, false}, {2, 16, 1, true}, {2, 17, 1, false}, {2, 5, 3, false}}) {
        TestExport project;
        project.settings.audio.channels = channels;
        std::vector<int> velocities;
        // Steps of 3 keep even the 33rd layer positive, at 127 - 96 = 31.
        for (int layer = 0; layer < layers; ++layer) velocities.push_back(127 - 3 * layer);
        project.Map({60}, velocities);
        while (project.ProgramCount() < programs) project.CreateProgram(std::to_string(project.ProgramCount()));
        for (int index = 0; index < programs; ++index) project.RecordTones(project.Program(index), 100);
        project.SwitchByKey(12);

        const testing::AssertionResult result = project.Export(ExportFormat::kGiga);
        EXPECT_EQ(static_cast<bool>(result), fits) << layers << " layers";
        EXPECT_EQ(ListFiles(project.destination).size(), fits ? 1u : 0u);
        // An empty substring matches any message, so a successful export passes here.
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
    // 120 cents are a semitone and 20 cents. Lowering the root key from 60 to 59 raises the pitch
    // by the semitone, and FineTune carries the rest.
    EXPECT_EQ(cell.UnityNote, 59);
    EXPECT_EQ(cell.FineTune, 20);
    EXPECT_EQ(cell.Gain, 240 << 16);
    // libgig's pan runs from -64 to 63, so halfway left is about -32, and the tolerance absorbs
    // the rounding.
    EXPECT_NEAR(cell.Pan, -31, 1);
    // The sample's own fine tuning divides a semitone into 2^32 parts, so one cent is 2^32 / 100,
    // rounded down to 42949672.
    EXPECT_EQ(cell.pSample->FineTune, 20u * 42949672);
}

}  // namespace
}  // namespace vorlane::test
