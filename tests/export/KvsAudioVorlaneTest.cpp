/*
 * Checks how a recorded take is turned into the audio of an export: depth, rate, trimming, loops,
 * fades and levels. The fixture records a known signal into a test project, loads it through the
 * project's bank, saves it as a WAV file and reads that back. Expected values are mostly worked
 * out here from the same signal. Settings and sample changes must be in place before the load,
 * while the limits on depth and rate are set on the audio object.
 */
#include <cmath>
#include <filesystem>

#include <gmock/gmock.h>

#include "export/KvsAudioVorlane.h"
#include "support/AllocationCounter.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

using testing::FloatNear;
using testing::HasSubstr;
using testing::Pointwise;

/// Records in mono floats unless a test says otherwise, so that what comes out can be compared exactly.
struct KvsAudioVorlaneTest : testing::Test {
    // Maps the single cell, key 60 at velocity 127, that Record fills. Tests that change the
    // channels must do so before they record.
    KvsAudioVorlaneTest() {
        project.settings.audio = {.sampleRate = 44100, .bits = 32, .channels = 1};
        project.Map({60}, {127});
    }

    // Takes interleaved frames and returns the project's own sample, so that a test can set its
    // span and loop afterwards.
    VlpSamp& Record(const Signal& frames) { return project.RecordFrames(project.Program(), 60, 127, frames); }

    // The bank is filled anew for each load, because the voice comes from it and must show what
    // the test has changed since.
    bool Load() {
        project.FillBank();
        return audio.Load(project.bank.GetProgram(0)->GetChild()->GetVoice());
    }

    // Loads again on each call. A failure is reported with the error text but does not stop the
    // test.
    WaveFile Save(int bits = KvsAudio::kLoadedBits) {
        EXPECT_TRUE(Load() && audio.Save(path, KvsAudio::kAllChannels, bits)) << audio.GetError();
        return WaveFile(path);
    }

    // Must stay the first member: the audio object and the path below are made from it.
    TestExport project;
    KvsAudioVorlane audio{project, project.pool};
    const std::string path = project.Out("sample.wav");
};

TEST_F(KvsAudioVorlaneTest, WritesWaveFilesOfEveryDepth) {
    const Signal take = Noise(2 * 5000);
    // The depth written is the smaller of the recorded depth and the limit, so a limit never
    // raises it: 16 bits under a limit of 24 stay 16.
    for (const auto [recorded, limit, written] : {std::array{16, 24, 16}, {24, 24, 24}, {24, 16, 16}, {32, 64, 32}}) {
        project.settings.audio = {.sampleRate = 44100, .bits = recorded, .channels = 2};
        Record(take);
        audio.SetMaxBits(limit);
        // The tolerance follows the depth written, and stops at 24 bits because a float has no
        // more precision than that.
        EXPECT_THAT(Save().samples, Pointwise(FloatNear(std::ldexp(4.1f, -std::min(written, 24))), take));
        EXPECT_TRUE(PassesSndfileInfo(path));

        ByteReader file(ReadFile(path));
        // Bytes per second are rate * 2 channels * bits / 8, hence the division by 4. Floats have
        // format tag 3 and two more bytes at the end of the chunk.
        Bytes format = Bytes().I16(written == 32 ? 3 : 1).I16(2).I32(44100).I32(44100 * written / 4);
        format.I16(written / 4).I16(written).Zeros(written == 32 ? 2 : 0);
        const Bytes header = Bytes().Chunk("fmt ", format).Chunk("smpl", Bytes().Zeros(8).I32(22675).I32(60).Zeros(20));
        EXPECT_EQ(file.Skip(12).Raw(header.Get().size()), header.Get());
        // Moves past the audio, as the LIST chunk comes after it.
        file.Chunk("data");
        ByteReader info = file.Chunk("LIST").Skip(4);
        // The text has 16 characters and a closing zero, padded to 18. With the 8 bytes of the
        // chunk header that makes 26.
        EXPECT_EQ(info.Raw(26), Bytes().Chunk("ISFT", Bytes().Text("Vorlane 1.0.9.17", 18)).Get());
        EXPECT_EQ(info.Chunk("ICRD").Remaining(), 26u);
    }
}

TEST_F(KvsAudioVorlaneTest, OtherProgramsReadEveryFormatAndLength) {
    for (const int bits : {16, 24}) {
        for (const int channels : {1, 2}) {
            // The odd length gives 14403 bytes for 24-bit mono, which needs a pad byte.
            for (const int frames : {4801, 4800}) {
                SCOPED_TRACE(testing::Message()
                             << bits << " bits, " << channels << " channels, " << frames << " frames");
                project.settings.audio = {.sampleRate = 44100, .bits = bits, .channels = channels};
                Record(Noise(frames * channels));
                EXPECT_EQ(Save().Frames(), frames);
                EXPECT_TRUE(PassesSndfileInfo(path));
            }
        }
    }
}

TEST_F(KvsAudioVorlaneTest, ReadsBigEndianRecordings) {
    project.settings.audio.bits = 16;
    VlpSamp& sample = Record(Signal(2));
    // Replaces the file with 54 zero bytes and two samples, so that just the offset and byte order
    // set below tell how to read it. 0x2000 / 32768 is 0.25 and -0x4000 / 32768 is -0.5.
    WriteFile(project.Program().SamplePath(60, 127), Bytes(std::endian::big).Zeros(54).I16(0x2000).I16(-0x4000));
    sample.dataOffset = 54;
    sample.bigEndian = true;
    EXPECT_THAT(Save().samples, Pointwise(FloatNear(1e-4f), Signal{0.25f, -0.5f}));
}

TEST_F(KvsAudioVorlaneTest, TrimsScalesAndEndsWithTheLoop) {
    struct Case {
        int rate, start;
        LoopMode mode;
        int loopStart, loopEnd;
        // The frames written, then the loop's first and last frame in the written file; zeros
        // stand for no loop.
        std::array<int, 3> sizeAndLoop;
    };
    // At half the rate, frames 4000 to 7999 become 2000 to 3999, and the file ends there with 4000
    // frames. A start at 1000 moves the loop to 3000 to 6999 and leaves 7000 frames. A loop that
    // cannot be used is dropped, and the take keeps its full length from the start on.
    const std::vector<Case> cases{
        {22050, 0, LoopMode::kNone, 4000, 7999, {5000, 0, 0}},
        {22050, 0, LoopMode::kForward, 4000, 7999, {4000, 2000, 3999}},
        {22050, 0, LoopMode::kForward, 4000, 8000, {4000, 2000, 3999}},  // never beyond the audio
        {44100, 1000, LoopMode::kAlternate, 4000, 7999, {7000, 3000, 6999}},
        {44100, 0, LoopMode::kForward, 0, 0, {10000, 0, 0}},          // an empty loop
        {44100, 0, LoopMode::kForward, 4000, 12000, {10000, 0, 0}},   // outside the take
        {44100, 5000, LoopMode::kForward, 1000, 3000, {5000, 0, 0}},  // before its start
    };
    const Signal take = Noise(10000);
    VlpSamp& sample = Record(take);
    for (const Case& c : cases) {
        sample.SetSpan(c.start, 9999);
        sample.SetLoop(c.loopStart, c.loopEnd, c.mode);
        audio.SetMaxRate(c.rate);
        const WaveFile wave = Save();
        EXPECT_EQ((std::array{wave.Frames(), audio.LoopStart(), audio.LoopEnd()}), c.sizeAndLoop);
        EXPECT_EQ(audio.SampleEnd(), wave.Frames() - 1);
        EXPECT_EQ(audio.IsLooped(), c.sizeAndLoop[2] > 0);
        EXPECT_EQ(wave.rate, c.rate);
        // Without resampling the first frame is the start itself. At half the rate it is frame 2,
        // as the position moves on by the ratio before the first read.
        EXPECT_EQ(wave.samples.front(), take[c.rate == 44100 ? c.start : 2]);
    }
}

TEST_F(KvsAudioVorlaneTest, ResamplesAlongTheLineFromTheNearestFrameToTheNext) {
    for (const auto [channels, from, to] : {std::array{2, 48000, 44100}, {1, 192000, 22050}, {2, 66150, 44100}}) {
        project.settings.audio = {.sampleRate = from, .bits = 32, .channels = channels};
        const Signal take = Noise(20000 * channels);
        Record(take);
        audio.SetMaxRate(to);

        const auto at = [&, channels = channels](long frame, int channel) {
            // Frames past the end repeat the last one, so the neighbour of the last frame exists.
            return take[std::min(frame, 19999L) * channels + channel];
        };
        const double ratio = 1.0 * from / to;
        Signal expected;
        double position = 0;
        // The length is rounded down: a ratio of 1.5 gives 13333 frames from 20000.
        for (int frame = 0; frame < static_cast<int>(20000 / ratio); ++frame) {
            // The nearest frame may lie after the position, and then the line is drawn backwards:
            // at 1.5 it is frame 2 with a weight of -0.5. At 4.5 it is frame 4 with +0.5, as
            // halves go to the even frame.
            const long nearest = std::lrint(position += ratio);
            for (int channel = 0; channel < channels; ++channel) {
                const float here = at(nearest, channel);
                expected.push_back(here + (at(nearest + 1, channel) - here) * static_cast<float>(position - nearest));
            }
        }
        EXPECT_THAT(Save().samples, Pointwise(FloatNear(1e-6f), expected)) << from;
    }
}

TEST_F(KvsAudioVorlaneTest, FadesTheLoopEndIntoTheAudioBeforeTheLoop) {
    project.settings.audio.channels = 2;
    const Signal take = Noise(2 * 12000);
    VlpSamp& sample = Record(take);
    sample.SetLoop(5000, 11000, LoopMode::kForward);
    sample.SetLoopFade(3000);

    // The second start leaves room for only part of the fade.
    for (const auto& [start, fade] : {std::pair{100, 3000}, {4000, 1000}}) {
        sample.SetSpan(start, 11999);
        // The file ends with the loop, whose last frame, 11000, is part of it.
        Signal expected(take.begin(), take.begin() + 2 * 11001);
        for (int i = 0; i < 2 * fade; ++i) {
            // The integer division gives both channels of a frame the same mix.
            const double mix = 1.0 * (i / 2) / fade;
            float& value = expected[2 * (11000 - fade) + i];
            // The square roots keep the power steady: halfway, both parts have a gain of about
            // 0.707. With the full fade, frame 8000 is mixed with frame 2000, and so on up to the
            // loop end.
            value = static_cast<float>(std::sqrt(1 - mix) * value + std::sqrt(mix) * take[2 * (5000 - fade) + i]);
        }
        EXPECT_THAT(Save().samples, Pointwise(FloatNear(1e-5f), std::span(expected).subspan(2 * start)));
    }
}

TEST_F(KvsAudioVorlaneTest, RaisesSamplesToTheProjectsLevels) {
    struct Case {
        float normalize, compress, programPeak, peak, expected;
    };
    // The second key sets the peak of the program, while the file checked is that of the first.
    project.Map({60, 72}, {127});
    // Normalizing scales by the program's peak: 0.5 needs a gain of 2, so 0.1 becomes 0.2. Full
    // compression lifts the sample to that peak, 0.2 to 0.8. Together they take 0.1 to 1. Silence
    // must stay 0 and not be divided by its own peak.
    for (const Case c :
         {Case{1, 0, 0.5f, 0.1f, 0.2f}, {0, 1, 0.8f, 0.2f, 0.8f}, {1, 1, 0.5f, 0.1f, 1}, {1, 0.4f, 0, 0, 0}}) {
        project.settings.levels = {c.normalize, c.compress, 0};
        Record(Signal(100, c.peak));
        project.Record(project.Program(), 72, 127, Signal(100, c.programPeak));
        ASSERT_TRUE(project.Export(ExportFormat::kHalion));
        EXPECT_NEAR(WaveFile(project.Out("Samples/Piano127_c3.wav")).samples.back(), c.expected, 1e-5);
    }
}

TEST_F(KvsAudioVorlaneTest, ClampsWhatIntegersCannotHold) {
    Record({1.5f, -1.5f, 1.0001f});
    for (const int bits : {16, 24}) EXPECT_THAT(Save(bits).samples, Pointwise(FloatNear(1e-6f), Signal{1, -1, 1}));
}

TEST_F(KvsAudioVorlaneTest, FadesEachChannelInAndStreamsWithoutAllocating) {
    project.settings.audio.channels = 2;
    project.settings.levels.fadeInFrames = 10;
    // The channels differ in level and sign, so a mix-up between them would show.
    Record(Interleave(Signal(20000, 0.5f), Signal(20000, -1)));
    audio.SetMaxRate(22050);
    ASSERT_TRUE(Load());

    CExpRiff file;
    ASSERT_TRUE(file.OpenRiff(path));
    // Counting starts after the load and the opening of the file, so it covers the two writes and
    // nothing before them.
    const AllocationCounter allocations;
    // Each call writes one channel, 10000 frames at half the rate. The channels follow one another
    // in the file, so the right one starts at sample 10000.
    const int frames = audio.Write(file, 0, 32) + audio.Write(file, 1, 32);
    EXPECT_EQ(allocations.Count(), 0);
    ASSERT_EQ(frames, 20000);
    ASSERT_TRUE(file.CloseRiff());

    const Signal samples = DecodeSamples(ReadFile(path), 32);
    // The fade follows the square of the position: at frame 5 of 10 the level is 0.25. It counts
    // frames of the output, not of the take, and both channels get it from their own start.
    for (const auto& [frame, level] : {std::pair{0, 0.0f}, {5, 0.25f}, {10, 1.0f}, {2048, 1.0f}}) {
        EXPECT_EQ(samples[frame], 0.5f * level);
        EXPECT_EQ(samples[10000 + frame], -level);
    }
}

TEST_F(KvsAudioVorlaneTest, KnowsTheFileOfATakeSetAsideEvenWhileItIsAway) {
    Record(Noise(100));
    const std::string file = project.Program().SamplePath(60, 127);
    project.Program().GetSample(60, 127).SetAside();
    std::filesystem::rename(file, project.Out("away.wav"));
    // The link gives the folder a second path, so comparing path texts is not enough, and the file
    // itself is not there to be looked up.
    std::filesystem::create_directory_symlink(project.SampleDir().GetPath(), project.Out("link"));

    EXPECT_TRUE(audio.IsRecording(project.Out("link/Piano127_c3.wav")));
    EXPECT_FALSE(audio.IsRecording(project.Out("link/Piano127_c4.wav")));
    std::filesystem::rename(project.Out("away.wav"), file);
    EXPECT_TRUE(audio.IsRecording(project.Out("link/Piano127_c3.wav")));
}

TEST_F(KvsAudioVorlaneTest, ReportsARecordingThatShrinksOrIsMissing) {
    Record(Noise(10000));
    const std::string recording = project.Program().SamplePath(60, 127);
    ASSERT_TRUE(Load());
    // 10000 mono floats need 40000 bytes. The cut comes after a good load, so it is Save that must
    // notice the missing frames.
    std::filesystem::resize_file(recording, 30000);
    EXPECT_FALSE(audio.Save(path, KvsAudio::kAllChannels, 16));
    EXPECT_THAT(audio.GetError(), HasSubstr(recording));

    project.Program().DeleteSample(60, 127, true);
    // With the file gone the load itself fails. In both cases the message names the recording and
    // not the file being written.
    EXPECT_FALSE(Load());
    EXPECT_THAT(audio.GetError(), HasSubstr(recording));
}

}  // namespace
}  // namespace vorlane::test
