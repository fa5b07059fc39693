#include <cmath>
#include <map>

#include <gmock/gmock.h>

#include "export/KvsExportSf2.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/export/PlaySoundFont.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

constexpr int kRate = kSoundFontRate;

/// Each take has a pitch of its own, so that the pitch of a note tells which take it plays.
double TakePitch(int program, int key, int velocity, int channel) {
    return KeyFrequency(key + (velocity > 63 ? 1 : 0) + 2 * program + 4 * channel);
}

void PlaysEveryTakeInTune(int channels) {
    TestExport project;
    project.settings.audio.sampleRate = 48000;
    project.settings.audio.channels = channels;
    project.maxRate = kRate;
    project.Map({48, 60, 72}, {63, 127});
    project.CreateProgram("Organ");
    for (int program = 0; program < 2; ++program) {
        for (const auto [key, velocity] : project.Cells()) {
            const Signal left = Sine(TakePitch(program, key, velocity, 0), 48000, 16000);
            const Signal right = Sine(TakePitch(program, key, velocity, 1), 48000, 16000);
            VlpSamp& sample = project.RecordFrames(project.Program(program), key, velocity,
                                                   channels == 1 ? left : Interleave(left, right));
            // Whole cycles of either channel, near enough for the cross-fade. The take is over long before we listen.
            const double cycle = 48000 / TakePitch(program, key, velocity, 0);
            sample.SetLoop(2000, 1999 + static_cast<int>(std::lround(std::floor(12000 / cycle / 23) * 23 * cycle)),
                           LoopMode::kForward);
            sample.SetLoopFade(500);
        }
    }
    ASSERT_TRUE(project.Export(ExportFormat::kSoundFont));

    std::vector<SoundFontNote> notes;
    std::vector<SoundFontNote> takes;
    for (const auto [key, velocity] : project.Cells()) {
        const auto [lowKey, highKey] = project.Program().GetKeyRange(key);
        const auto [lowVelocity, highVelocity] = project.Program().GetVelRange(velocity);
        notes.push_back({0, std::max(lowKey, 43), std::max(lowVelocity, 40)});
        notes.push_back({1, highKey, highVelocity});
        takes.insert(takes.end(), {{0, key, velocity}, {1, key, velocity}});
    }
    const std::vector<Signal> sounds = PlaySoundFont(project.Out("Piano.sf2"), notes);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            const Signal sound = Channel(sounds[i], channel);
            const double take = TakePitch(takes[i].program, takes[i].key, takes[i].velocity, channel % channels);
            EXPECT_NEAR(Cents(Pitch(sound, kRate), take), 100 * (notes[i].key - takes[i].key), 10)
                << "key " << notes[i].key << ", velocity " << notes[i].velocity << ", channel " << channel;
            EXPECT_GT(Rms(sound), 0.001);
        }
    }
}

TEST(KvsExportSf2, FluidSynthSustainsEveryMonoTakeInTune) {
    PlaysEveryTakeInTune(1);
}

TEST(KvsExportSf2, FluidSynthSustainsEveryStereoTakeInTune) {
    PlaysEveryTakeInTune(2);
}

TEST(KvsExportSf2, ALoopThatIsSwitchedOffOrEmptyPlaysOnce) {
    TestExport project;
    project.Map({48, 60}, {127});
    project.RecordTones(project.Program(), 2 * kRate);
    project.Program().GetSample(48, 127).SetLoop(100, 5000, LoopMode::kNone);
    project.Program().GetSample(60, 127).SetLoop(0, 0, LoopMode::kForward);
    ASSERT_TRUE(project.Export(ExportFormat::kSoundFont));

    const std::vector<Signal> sounds = PlaySoundFont(project.Out("Piano.sf2"), {{0, 48, 127}, {0, 60, 127}});
    EXPECT_NEAR(Cents(Pitch(Channel(sounds[0], 0), kRate), KeyFrequency(48)), 0, 10);
    EXPECT_NEAR(Cents(Pitch(Channel(sounds[1], 0), kRate), KeyFrequency(60)), 0, 10);
}

/// The chunks of the file's "pdta" list, by id.
std::map<std::string, ByteReader> ReadLists(const std::string& path) {
    ByteReader file(ReadFile(path));
    ByteReader form = file.Chunk("RIFF").Skip(4);
    form.Chunk("LIST");
    form.Chunk("LIST");
    ByteReader lists = form.Chunk("LIST").Skip(4);
    std::map<std::string, ByteReader> chunks;
    for (const char* id : {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"}) {
        chunks.emplace(id, lists.Chunk(id));
    }
    EXPECT_TRUE(lists.AtEnd() && form.AtEnd() && file.AtEnd());
    return chunks;
}

TEST(KvsExportSf2, LinksStereoSamplesAndWritesASharedOneOnce) {
    TestExport project("A program with a long name");
    project.Map({72}, {127});
    project.Record(project.Program(), 72, 127, Noise(1000)).SetLoop(100, 899, LoopMode::kForward);
    project.FillBank();
    KvsProg& program = *project.bank.GetProgram(0);
    KvsProg& drum = program.CreateProgram();
    drum.CreateVoice() = *program.GetChild()->GetVoice();
    drum.SetKeyRange(30, 31);
    drum.SetPitchTracking(0);
    drum.SetTuno(-30);
    drum.SetVcaLevel(0.5f);
    ASSERT_TRUE(project.Convert(ExportFormat::kSoundFont));

    auto lists = ReadLists(project.Out("A program with a long name.sf2"));
    EXPECT_EQ(lists.at("phdr").Raw(20), "A program with a lon");
    EXPECT_EQ(lists.at("ibag").Remaining(), 5u * 4);

    ByteReader& headers = lists.at("shdr");
    EXPECT_EQ(headers.Raw(46), Bytes()
                                   .Raw("A program with a00-L")
                                   .I32(0)
                                   .I32(900)
                                   .I32(100)
                                   .I32(900)
                                   .I32(kRate)
                                   .I8(72)
                                   .I8(0)
                                   .I16(1)
                                   .I16(4)
                                   .Get());
    EXPECT_EQ(headers.Skip(20).Raw(26),
              Bytes().I32(946).I32(1846).I32(1046).I32(1846).I32(kRate).I8(72).I8(0).I16(0).I16(2).Get());
    EXPECT_EQ(headers.Raw(headers.Remaining()), Bytes().Text("EOS", 46).Get());

    ByteReader& generators = lists.at("igen").Skip(3 * 14 * 4);
    std::vector<std::pair<int, int>> lastZone;
    while (!generators.AtEnd()) {
        const int id = generators.U16();
        lastZone.emplace_back(id, generators.I16());
    }
    EXPECT_THAT(lastZone,
                ElementsAre(Pair(43, 31 << 8 | 30), Pair(44, 127 << 8 | 1), Pair(54, 1), Pair(56, 100), Pair(51, -12),
                            Pair(8, 13508), Pair(52, -30), Pair(48, 6), Pair(34, -32768), Pair(36, -32768),
                            Pair(37, 100), Pair(38, 0), Pair(17, 500), Pair(53, 1), Pair(0, 0)));
}

TEST(KvsExportSf2, RefusesMoreZonesThanItsIndexesReach) {
    TestExport project;
    project.settings.audio.channels = 1;
    project.Map({60}, {127});
    project.RecordTones(project.Program(), 100);
    project.FillBank();
    KvsProg& program = *project.bank.GetProgram(0);
    const auto addZone = [&] { program.CreateProgram().CreateVoice() = *program.GetChild()->GetVoice(); };

    while (program.ChildCount() < 4681) addZone();
    ASSERT_TRUE(project.Convert(ExportFormat::kSoundFont));
    EXPECT_EQ(ReadLists(project.Out("Piano.sf2")).at("ibag").Skip(4681 * 4).U16(), 65534);

    addZone();
    const testing::AssertionResult result = project.Convert(ExportFormat::kSoundFont);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), HasSubstr("4682 zones"));
}

}  // namespace
}  // namespace vorlane::test
