/*
 * Exports projects to SoundFont 2 files and checks them in three ways. Some tests play notes
 * through PlaySoundFont and measure the pitch they hear, some use ReadLists to pick single records
 * out of the file, and one builds the expected file itself and compares every byte. Where a test
 * edits the bank, it calls FillBank first and Convert afterwards, so that the edits are what gets
 * written.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <string>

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
using testing::MatchesRegex;
using testing::Pair;

constexpr int kRate = kSoundFontRate;

/// Each take has a pitch of its own, so that the pitch of a note tells which take it plays.
double TakePitch(int program, int key, int velocity, int channel) {
    // The offsets 1, 2 and 4 add up to a different number of semitones, 0 to 7, for each mix of
    // velocity layer, program and channel. Program 1 at key 60, velocity 127, channel 1 sounds
    // like key 60 + 1 + 2 + 4 = 67. Root keys an octave apart therefore never share a pitch.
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
            // The right channel is four semitones above the left, a ratio of 1.25992, so 23 cycles
            // on the left last almost as long as 29 on the right (28.98). The loop is the largest
            // multiple of 23 left cycles that fits into 12000 frames. With a cycle of 100 frames,
            // 12000 / 100 / 23 = 5.2 gives 5 × 23 × 100 = 11500 frames and an end at 1999 + 11500
            // = 13499, the last frame inside the loop.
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
        // Program 0 is tried at the low corner of each cell and program 1 at the high one. The
        // lower limits 43 and 40 keep the notes from getting too deep or too quiet, yet stay
        // inside the lowest cell. Notes and takes are filled in step, so one index serves both.
        notes.push_back({0, std::max(lowKey, 43), std::max(lowVelocity, 40)});
        notes.push_back({1, highKey, highVelocity});
        takes.insert(takes.end(), {{0, key, velocity}, {1, key, velocity}});
    }
    const std::vector<Signal> sounds = PlaySoundFont(project.Out("Piano.sf2"), notes);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            const Signal sound = Channel(sounds[i], channel);
            // A mono take must be heard on both output channels, so the channel wraps to 0.
            const double take = TakePitch(takes[i].program, takes[i].key, takes[i].velocity, channel % channels);
            // A note away from its take's key must be shifted by 100 cents a key: the take of key
            // 48, played at 43, has to sound 500 cents lower.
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
    // Played as a loop, 0 to 0 would repeat a single frame and lose the pitch measured below.
    project.Program().GetSample(60, 127).SetLoop(0, 0, LoopMode::kForward);
    ASSERT_TRUE(project.Export(ExportFormat::kSoundFont));

    const std::vector<Signal> sounds = PlaySoundFont(project.Out("Piano.sf2"), {{0, 48, 127}, {0, 60, 127}});
    EXPECT_NEAR(Cents(Pitch(Channel(sounds[0], 0), kRate), KeyFrequency(48)), 0, 10);
    EXPECT_NEAR(Cents(Pitch(Channel(sounds[1], 0), kRate), KeyFrequency(60)), 0, 10);
}

/// The chunks of the file's "pdta" list, by id.
std::map<std::string, ByteReader> ReadLists(const std::string& path) {
    // Reading a chunk moves the reader past it, so the calls must follow the order of the file.
    // The first two lists are passed over to reach the third, and its nine chunks must come in the
    // order given. Skip(4) steps over the type that opens a RIFF or LIST chunk.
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
    // Two zones with two channels make four instrument zones, and a closing record makes five, at
    // 4 bytes each.
    EXPECT_EQ(lists.at("ibag").Remaining(), 5u * 4);

    ByteReader& headers = lists.at("shdr");
    // The name is cut to 16 characters so that "00-L" still fits into the 20 of the field. The
    // loop's last frame is 899 and nothing after it is written, so both ends, which point past the
    // last frame, are 900. The right channel follows after 46 frames of silence, at 946. The last
    // two numbers are the index of the other channel's sample and the type, 4 for left and 2 for
    // right.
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

    // Steps over three zones of 14 generators, 4 bytes each, to the right channel of the drum.
    ByteReader& generators = lists.at("igen").Skip(3 * 14 * 4);
    std::vector<std::pair<int, int>> lastZone;
    while (!generators.AtEnd()) {
        const int id = generators.U16();
        lastZone.emplace_back(id, generators.I16());
    }
    // Ranges hold the low end in the low byte. The tuning is -30 + (60 - 72) × 100 = -1230 cents,
    // split into -12 semitones and -30 cents. A level of 0.5 is 6.02 dB down, cut to 6, and pan
    // 500 is fully right. The format wants the key range first, then the velocity range, and the
    // sample id last; the final pair of zeros closes the whole list.
    EXPECT_THAT(lastZone,
                ElementsAre(Pair(43, 31 << 8 | 30), Pair(44, 127 << 8 | 1), Pair(54, 1), Pair(56, 100), Pair(51, -12),
                            Pair(8, 13508), Pair(52, -30), Pair(48, 6), Pair(34, -32768), Pair(36, -32768),
                            Pair(37, 100), Pair(38, 0), Pair(17, 500), Pair(53, 1), Pair(0, 0)));
}

// The takes of the whole-file test, as recorded floats and as the file's 16-bit points (× 32767, truncated).
const Signal kLowTake = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f};
// For example, 0.5 × 32767 = 16383.5 becomes 16383, and -0.5 becomes -16383, as truncation goes
// towards zero.
constexpr std::array kLowPoints = {0, 16383, 32767, 16383, 0, -16383, -32767, -16383};
const Signal kHighTake = {0.25f,    -0.25f, 0.75f, -0.75f, 0.125f,  -0.125f, 0.0625f,
                          -0.0625f, 0.5f,   -0.5f, 0.375f, -0.375f, 1.0f,    -1.0f};
constexpr std::array kHighPoints = {8191,  -8191, 24575,  -24575, 4095,   -4095, 2047,
                                    -2047, 16383, -16383, 12287,  -12287, 32767, -32767};

/// Every byte of a bank of two programs with a zone each, so that each index in the file counts more than one thing: a
/// low zone that plays once, and a high one that loops from frame 3 to `loopEnd`. The second case ends the loop
/// before frame 11, too soon to be played, and takes the low zone's level to 0.
TEST(KvsExportSf2, WritesEveryByteOfASmallBank) {
    struct Case {
        int loopEnd;
        int highSampleMode;
        float lowLevel;
        int lowAttenuation;
    };
    // From frame 3, an end at 11 makes a loop of 9 frames, which is played, and an end at 10 one
    // of 8, which is not. A level of 0.5 gives 6 dB; the logarithm of 0 has no finite value, so
    // that level is written as 100.
    for (const auto [loopEnd, highSampleMode, lowLevel, lowAttenuation] :
         {Case{11, 1, 0.5f, 6}, Case{10, 0, 0.0f, 100}}) {
        SCOPED_TRACE("loop end " + std::to_string(loopEnd));
        TestExport project;
        project.settings.audio.sampleRate = 44100;
        project.settings.audio.bits = 32;
        project.settings.audio.channels = 1;
        project.Map({48, 72}, {127});
        project.Record(project.Program(), 48, 127, kLowTake);
        project.Record(project.Program(), 72, 127, kHighTake).SetLoop(3, loopEnd, LoopMode::kForward);
        project.FillBank();

        project.bank.SetName("Keys");
        KvsProg& piano = *project.bank.GetProgram(0);
        KvsProg& low = *piano.GetChild(0);
        KvsProg& organ = project.bank.CreateProgram("Organ");
        // Moves the second zone instead of copying it, which leaves both programs with one zone.
        // `low` was fetched before and is still the first child of the piano.
        auto& high = static_cast<KvsProg&>(organ.AddChild(piano.GetChild(1)->Detach()));
        piano.SetTuno(-1275);
        low.GetVoice()->GetSample()->SetFileName("Low");  // the file's names, whatever the project's are
        low.SetKeyRange(48, 59);
        low.SetVelRange(1, 90);
        low.SetTuno(20);
        low.SetPitchTracking(0);
        low.SetVcaLevel(lowLevel);
        low.SetPano(-0.25f);
        organ.SetTuno(250);
        high.GetVoice()->GetSample()->SetFileName("High");
        high.GetVoice()->GetSample()->SetTuno(7, 0);
        high.SetKeyRange(60, 84);
        high.SetVelRange(64, 127);
        high.SetTuno(-120);
        high.SetVcaLevel(0.25f);
        high.SetPano(0.5f);
        ASSERT_TRUE(project.Convert(ExportFormat::kSoundFont));
        const std::string file = ReadFile(project.Out("Keys.sf2"));

        // The date differs from run to run, so it is taken from the file, after 4 bytes of id and
        // 4 of length. The regular expression checks its form, since the comparison below cannot.
        const std::string created = file.substr(file.find("ICRD") + 8, 24);
        EXPECT_THAT(created, MatchesRegex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}"));
        Bytes info;
        info.Raw("INFO");
        info.Chunk("ifil", Bytes().I16(2).I16(0));       // version 2.00
        // Texts end with a zero and are padded to an even length: 7 characters take 8 bytes, 4
        // take 6, and the 24 of the date take 26.
        info.Chunk("isng", Bytes().Text("EMU8000", 8));  // sound engine
        info.Chunk("INAM", Bytes().Text("Keys", 6));     // bank name
        info.Chunk("ICRD", Bytes().Text(created, 26));   // creation date
        info.Chunk("ISFT", Bytes().Text("Vorlane", 8));  // software

        // The high sample starts at 54 and ends at 66 in the first case, at 65 in the second.
        const int highStart = 8 + 46;                 // after the low sample and the silence that follows every sample
        const int highEnd = highStart + loopEnd + 1;  // nothing after the loop is written
        Bytes points;
        for (const int point : kLowPoints) points.I16(point);
        points.Zeros(2 * 46);
        for (const int point : std::span(kHighPoints).first(loopEnd + 1)) points.I16(point);
        points.Zeros(2 * 46);

        // name, preset, bank, first bag, library, genre, morphology
        Bytes presets;
        presets.Text("Piano", 20).I16(0).I16(0).I16(0).I32(0).I32(0).I32(0);
        presets.Text("Organ", 20).I16(1).I16(0).I16(1).I32(0).I32(0).I32(0);
        // The entries of a record run up to the first index of the next one, so the closing record
        // is needed to show where the organ's bags end.
        presets.Text("EOP", 20).I16(255).I16(255).I16(2).I32(0).I32(0).I32(0);
        // first generator, first modulator
        const Bytes presetBags = Bytes().I16(0).I16(0).I16(4).I16(0).I16(8).I16(0);
        // generator, amount
        Bytes presetGenerators;
        // Division truncates towards zero, so -1275 cents split into -12 semitones and -75 cents,
        // not -13 and 25.
        presetGenerators.I16(51).I16(-12);   // coarse tune: -1275 cents
        presetGenerators.I16(52).I16(-75);   // fine tune
        presetGenerators.I16(22).I16(2800);  // modulation LFO frequency
        presetGenerators.I16(41).I16(0);     // instrument
        presetGenerators.I16(51).I16(2);     // coarse tune: 250 cents
        presetGenerators.I16(52).I16(50);    // fine tune
        presetGenerators.I16(22).I16(2800);  // modulation LFO frequency
        presetGenerators.I16(41).I16(1);     // instrument
        presetGenerators.I16(0).I16(0);      // end

        // name, first bag
        Bytes instruments;
        instruments.Text("Piano", 20).I16(0);
        instruments.Text("Organ", 20).I16(1);
        instruments.Text("EOI", 20).I16(2);
        // Each zone has 14 generators, so the bags start at 0 and 14, and the closing one points
        // to 28.
        const Bytes instrumentBags = Bytes().I16(0).I16(0).I16(14).I16(0).I16(28).I16(0);
        // generator, amount
        Bytes zones;
        zones.I16(43).I8(48).I8(59);        // key range
        zones.I16(44).I8(1).I8(90);         // velocity range
        zones.I16(54).I16(0);               // sample modes: no loop
        zones.I16(56).I16(100);             // scale tuning
        zones.I16(51).I16(0);               // coarse tune: -1275 + 20 + (60 - 48) × 100 = -55 cents
        zones.I16(8).I16(13508);            // initial filter cutoff
        zones.I16(52).I16(-55);             // fine tune
        zones.I16(48).I16(lowAttenuation);  // initial attenuation: -20 × log10(level), truncated
        zones.I16(34).I16(-32768);          // volume attack
        zones.I16(36).I16(-32768);          // volume decay
        zones.I16(37).I16(100);             // volume sustain
        zones.I16(38).I16(0);               // volume release
        // Pan is scaled by 500: -0.25 gives -125 here, and 0.5 gives 250 for the high zone.
        zones.I16(17).I16(-125);            // pan
        zones.I16(53).I16(0);               // sample id
        zones.I16(43).I8(60).I8(84);        // key range
        zones.I16(44).I8(64).I8(127);       // velocity range
        zones.I16(54).I16(highSampleMode);  // sample modes
        zones.I16(56).I16(100);             // scale tuning
        zones.I16(51).I16(1);               // coarse tune: 250 - 120 + 7 = 137 cents
        zones.I16(8).I16(13508);            // initial filter cutoff
        zones.I16(52).I16(37);              // fine tune
        zones.I16(48).I16(12);              // initial attenuation: level 0.25
        zones.I16(34).I16(-32768);          // volume attack
        zones.I16(36).I16(-32768);          // volume decay
        zones.I16(37).I16(100);             // volume sustain
        zones.I16(38).I16(0);               // volume release
        zones.I16(17).I16(250);             // pan
        zones.I16(53).I16(1);               // sample id
        zones.I16(0).I16(0);                // end

        // name, start, end, loop start, loop end, rate, key, pitch correction, link, type
        Bytes samples;
        // A mono sample has no partner and gets the link 65535. This one has no loop and is
        // written with the points 0 and 1, while its zone's sample mode is 0.
        samples.Text("Low", 20).I32(0).I32(8).I32(0).I32(1).I32(44100).I8(48).I8(0).I16(65535).I16(1);
        samples.Text("High", 20).I32(highStart).I32(highEnd).I32(highStart + 3).I32(highEnd);
        // The sample's own tuning of 7 is already part of the zone's 137 cents, so the pitch
        // correction stays 0.
        samples.I32(44100).I8(72).I8(0).I16(65535).I16(1);
        samples.Text("EOS", 20).Zeros(26);

        Bytes presetData;
        // No modulators are used, but both modulator lists still hold their closing record of 10
        // zero bytes.
        presetData.Raw("pdta").Chunk("phdr", presets).Chunk("pbag", presetBags).Chunk("pmod", Bytes().Zeros(10));
        presetData.Chunk("pgen", presetGenerators).Chunk("inst", instruments).Chunk("ibag", instrumentBags);
        presetData.Chunk("imod", Bytes().Zeros(10)).Chunk("igen", zones).Chunk("shdr", samples);
        Bytes form;
        form.Raw("sfbk").Chunk("LIST", info).Chunk("LIST", Bytes().Raw("sdta").Chunk("smpl", points));
        form.Chunk("LIST", presetData);
        const std::string expected = Bytes().Chunk("RIFF", form).Get();

        EXPECT_EQ(file, expected) << "first difference at byte "
                                  << std::ranges::mismatch(file, expected).in1 - file.begin();
    }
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
    // Bags refer to generators by 16-bit index, which ends at 65535. With 14 generators a zone,
    // the closing bag of 4681 zones points to 65534, the last multiple that fits; one more zone
    // would need 65548.
    EXPECT_EQ(ReadLists(project.Out("Piano.sf2")).at("ibag").Skip(4681 * 4).U16(), 65534);

    addZone();
    const testing::AssertionResult result = project.Convert(ExportFormat::kSoundFont);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), HasSubstr("4682 zones"));
}

}  // namespace
}  // namespace vorlane::test
