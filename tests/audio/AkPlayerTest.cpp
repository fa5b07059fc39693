/*
 * Plays notes through the sample player and compares the rendered audio with computed signals,
 * lengths and gains. AddZone gives the player a file whose first frames are already in memory, the
 * pre-buffer, while the rest has to come from disk. Render takes the device's part and calls
 * Preload and OnAudioPlay in turn on one thread, which makes the results repeatable. Two tests
 * also call OnAudioPlay without Preload, which leaves the reading to the player's own thread. The
 * last test uses FastWav by itself.
 */
#include <cmath>
#include <deque>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>

#include "audio/AkPlayer.h"
#include "audio/FastWav.h"
#include "fileio/SampLoader.h"
#include "support/AllocationCounter.h"
#include "support/Process.h"
#include "support/WaitUntil.h"
#include "support/project/TestProject.h"

namespace vorlane {
namespace {

using test::Signal;

constexpr int kRate = 44100;
constexpr int kRoot = 60;
// The factor on a sample's values at velocity 127 and level 1.
constexpr float kFullGain = 0.7f;

class Player : public testing::Test {
protected:
    // Four voices, so a fifth note has to steal one.
    Player() { player_.Init(4); }

    /// Makes a file the zone of these keys.
    VlpSamp& AddZone(const std::string& path, int preBufferFrames, int keyLow = 0, int keyHigh = 127, int start = 0) {
        // The zones are changed only while the player is stopped.
        player_.Stop();
        VlpSamp& sample = samples_.emplace_back();
        SampLoader loader;
        EXPECT_TRUE(loader.Open(path, sample));
        sample.SetSpan(start, sample.size - 1);
        // The pre-buffer begins at the zone's start and not at the file's, so that the frames from
        // disk can follow on from it.
        loader.SetPos(start);
        auto& memory = preBuffers_.emplace_back(preBufferFrames * sample.channels);
        sample.SetPreBuffer(memory.data(), loader.GetSamples(std::span(memory), preBufferFrames));
        // A zone of one key is its own root and sounds untransposed; a wider one is rooted at
        // kRoot.
        player_.GetZoneMap().AddZone({keyLow, keyHigh, 1, 127, path, keyLow == keyHigh ? keyLow : kRoot, &sample});
        player_.Start();
        return sample;
    }

    std::string Record(const Signal& signal, int key = kRoot) {
        project_.Record(project_.Program(), key, 127, signal);
        return project_.Program().SamplePath(key, 127);
    }

    /// A constant sample, so that the output is the gain.
    VlpSamp& AddConstant(float level, int keyLow = 0, int keyHigh = 127) {
        return AddZone(Record(Signal(100'000, level), keyLow), 1000, keyLow, keyHigh);
    }

    /// The disk keeps up: it has its turn before each block.
    Signal Render(int frames, int block = 256, int channel = 0) {
        Signal out(2 * static_cast<std::size_t>(frames));
        for (int done = 0; done < frames; done += block) {
            player_.Preload();
            player_.OnAudioPlay(&out[2 * done], std::min(block, frames - done), 2, 32);
        }
        return test::Channel(out, channel);
    }

    static int Length(const Signal& signal) {
        // Searches from the back for the last value that is not 0 and returns its index plus one:
        // 0, 0.35, 0 gives 2, and silence gives 0.
        return static_cast<int>(signal.rend() - std::find_if(signal.rbegin(), signal.rend(), std::identity()));
    }

    test::TestProject project_;
    // The zones point to these samples, and the samples to their pre-buffers. A deque does not
    // move its elements when it grows at the end, and both are declared before player_, so they
    // outlive it.
    std::deque<VlpSamp> samples_;
    std::deque<std::vector<std::int16_t>> preBuffers_;
    AkPlayer player_;
};

TEST_F(Player, HandsOverFromThePreBufferToTheFileInEveryFormat) {
    const std::vector<std::vector<std::string>> formats = {
        {"-b", "16", "-c", "1", "a.wav"},
        {"-b", "24", "-c", "2", "-t", "wavpcm", "b.wav"},
        {"-e", "float", "-b", "32", "-c", "2", "c.wav"},
        {"-b", "16", "-c", "2", "d.aiff"},
        {"-b", "24", "-c", "1", "e.aiff"},
    };
    const Signal expected = test::Sine(440, kRate, 44100, 0.5 * kFullGain);
    const std::string source = Record(test::Sine(440, kRate, 44100));
    for (std::vector<std::string> command : formats) {
        const std::string path = command.back() = project_.Folder() / command.back();
        // The first command becomes sox -D source -b 16 -c 1 and the path of a.wav. -D turns off
        // dither, whose noise would disturb the comparison.
        command.insert(command.begin(), {"sox", "-D", source});
        ASSERT_EQ(test::Run(command).exitCode, 0);

        // 1001 frames are three blocks of 256 and 233 more, so the change from memory to file
        // falls within a block.
        AddZone(path, 1001, 0, 127, /*start=*/50);
        player_.NoteOn(kRoot, 127);
        // These are the 44100 frames less the 50 skipped. Listening to channel 1 shows that mono
        // files reach the right side too.
        const Signal played = Render(44050, 256, 1);
        EXPECT_THAT(played,
                    testing::Pointwise(testing::FloatNear(1e-4f), Signal(expected.begin() + 50, expected.end())))
            << path;
        EXPECT_EQ(Length(Render(256)), 0) << path;
    }
}

TEST_F(Player, PlaysTransposedNotesInTuneToTheirEndAtEveryBlockSize) {
    constexpr int kFrames = 200'000;
    project_.settings.audio.sampleRate = 96000;
    const std::string path = Record(test::Sine(300, 96000, kFrames));
    for (const auto& [block, semitones] : {std::pair{16, 24}, {8192, 24}, {1000, 7}, {4096, -5}}) {
        player_.SetBufferSize(block);
        // Eight blocks of the file are used up in two output blocks when a note is 24 semitones
        // up.
        AddZone(path, 8 * block);
        // 24 semitones up is a ratio of 4, so 200000 frames last 50000; 5 down is 0.749, and they
        // last about 267000.
        const double ratio = std::exp2(semitones / 12.0);
        const int frames = static_cast<int>(kFrames / ratio);

        player_.NoteOn(kRoot + semitones, 127);
        const Signal played = Render(frames + 100, block);
        EXPECT_NEAR(Length(played), frames, 2) << block;
        // The first output frame is one step into the sample.
        const Signal expected = test::Sine(300 * ratio, 96000, frames, 0.5 * kFullGain);
        float worst = 0;
        for (int i = 1; i < frames - 2; ++i) worst = std::max(worst, std::abs(played[i - 1] - expected[i]));
        EXPECT_LT(worst, 1e-3) << block;
    }
}

TEST_F(Player, StreamsOnItsOwnThreadWithoutAPreBufferAndLosesNothingWhenTheDiskIsLate) {
    constexpr int kFrames = 150'000;  // several ringfuls, which the loop below empties far too fast
    AddZone(Record(Signal(kFrames, 0.5f)), 0);
    player_.NoteOn(kRoot, 127);

    Signal block(2 * 8192);
    std::ptrdiff_t heard = 0;
    const bool complete = test::WaitUntil([&] {
        player_.OnAudioPlay(block.data(), 8192, 2, 32);
        // The note comes out at 0.5 * 0.7 = 0.35, so values above 0.3 are sound and not a gap.
        // Both channels are counted, hence the division by 2.
        heard += std::ranges::count_if(block, [](float value) { return value > 0.3f; }) / 2;
        return heard >= kFrames;
    });
    EXPECT_TRUE(complete);
    // Equality means that waiting for the disk neither drops a frame nor plays one twice.
    EXPECT_EQ(heard, kFrames);
}

TEST_F(Player, EndsTheNoteWhereItsFileEndsOrIsMissing) {
    const std::string path = Record(Signal(20000, 0.5f));
    const VlpSamp& sample = AddZone(path, 1000);
    // Cuts the file one byte into frame 5000, so 5000 whole frames are left and the torn one must
    // not sound.
    std::filesystem::resize_file(path, sample.FrameOffset(5000) + 1);
    player_.NoteOn(kRoot, 127);
    EXPECT_EQ(Length(Render(20000)), 5000);

    std::filesystem::remove(path);
    player_.NoteOn(kRoot, 127);
    // With the file gone, the pre-buffer's 1000 frames are all that can sound.
    EXPECT_EQ(Length(Render(20000)), 1000);
}

TEST_F(Player, GainFollowsVelocityNormalisationAndLevel) {
    // The sample peaks at 0.25 and the set maximum is 0.5. Full normalisation lifts the peak to
    // that maximum, a factor of 2, and full compensation lifts the maximum to 1, another 2. Half
    // of the compensation gives 1.5, hence 0.375. In the last case 0.7 * 2 = 1.4 is limited to 1.
    const struct {
        int velocity;
        float exponent, normalisation, compensation, level, output;
    } cases[] = {
        {127, 1, 0, 0, 1, 0.25f * kFullGain},
        {64, 0.5f, 0, 0, 1, 0.25f * kFullGain * std::sqrt(64 / 127.0f)},
        {127, 1, 1, 0, 1, 0.5f * kFullGain},
        {127, 1, 1, 1, 1, kFullGain},
        {127, 1, 0, 0.5f, 0.5f, 0.375f * kFullGain * 0.5f},
        {127, 1, 1, 1, 2, 1},
    };
    AddConstant(0.25f).SetPeak(0.25f, 0);
    player_.SetMaxPeak(0.5f);
    for (const auto& c : cases) {
        // The previous case's note would otherwise add to this one.
        player_.Reset();
        player_.SetVelocity(c.exponent);
        player_.SetNormComp(c.normalisation, c.compensation);
        player_.SetLevel(c.level);
        player_.NoteOn(kRoot, c.velocity);
        EXPECT_NEAR(Render(10).back(), c.output, 1e-3);
    }
}

TEST_F(Player, AttacksSustainsAndReleases) {
    AddConstant(1);
    player_.SetAttack(10);
    player_.NoteOn(kRoot, 127);
    const Signal attack = Render(1000);
    EXPECT_EQ(attack[0], 0);
    // An attack of 10 ms is 441 frames, over which the gain rises in a straight line.
    EXPECT_NEAR(attack[220], kFullGain * 220 / 441, 1e-4);
    EXPECT_NEAR(attack[441], kFullGain, 2e-3);

    // Sustain is set on the class and not on a voice, so it must be off again before another test
    // plays.
    AkVoice::SetSustain(true);
    player_.NoteOff(kRoot);
    EXPECT_EQ(Render(1000).back(), attack.back());

    AkVoice::SetSustain(false);
    const Signal release = Render(50000, 100);
    // The gain falls by a factor of e in 16 * 401 = 6416 frames. After 41968 frames 0.7 is down to
    // about 0.001, and the note ends.
    EXPECT_NEAR(release[16 * 401], attack.back() / std::exp(1), 1e-3);
    EXPECT_NEAR(Length(release), 41968, 16);
}

TEST_F(Player, SoundsAndReleasesANoteThatIsShorterThanABlock) {
    AddConstant(1);
    player_.SetRelease(25);
    player_.NoteOn(kRoot, 127);
    // Both calls come before the first block, yet the note must be heard, for 1360 of the 8192
    // frames.
    player_.NoteOff(kRoot);
    EXPECT_EQ(Length(Render(8192)), 85 * 16);
}

TEST_F(Player, StealsTheOldestVoiceAndFadesARestruckKey) {
    // Levels that are powers of two: the sum tells which keys sound.
    for (int key = 0; key < 5; ++key) AddConstant(std::exp2(static_cast<float>(key) - 5), key, key);
    // Key k has the level 2^(k - 5), so times 32 it becomes bit k: key 0 adds 1 and key 4 adds 16.
    const auto sounding = [&](int frames) { return std::lround(Render(frames).back() / kFullGain * 32); };
    for (const int key : {2, 0, 1, 3}) {
        player_.NoteOn(key, 127);
        Render(16);
    }
    player_.NoteOn(4, 127);
    player_.NoteOn(99, 127);  // no zone
    // Key 2 was struck first, so the fifth note took its voice. Key 99 must not cost another.
    EXPECT_EQ(sounding(2000), 0b11011);

    player_.NoteOn(4, 127);
    // The new stroke takes the voice of key 0, now the oldest, while the first voice of key 4
    // fades out. If both kept sounding, 16 would be added twice.
    EXPECT_EQ(sounding(2000), 0b11010);
}

TEST_F(Player, NeitherAllocatesNorLosesANoteOffWithNotesFromAnotherThread) {
    AddZone(Record(Signal(1'000'000, 0.1f)), 64);
    player_.SetRelease(25);
    std::atomic<int> blocks = 0;
    std::atomic<bool> done = false;
    std::jthread midi([&] {
        // The threads end each other: notes go on until 300 blocks have been played, and blocks
        // until the last NoteOff is sent.
        for (int i = 0; blocks < 300; ++i) {
            player_.NoteOn(55 + i % 9, 100);
            std::this_thread::yield();
            player_.NoteOff(55 + i % 9);
        }
        done = true;
    });

    Signal block(2 * 64);
    // Created after the block, whose own allocation must not count.
    const test::AllocationCounter allocations;
    for (; !done; ++blocks) player_.OnAudioPlay(block.data(), 64, 2, 32);
    EXPECT_EQ(allocations.Count(), 0);
    // The sample is far longer than this render, so a note whose NoteOff was lost would still
    // sound at its end.
    EXPECT_LT(Length(Render(6000)), 3000);
}

TEST(FastWav, StreamsFromStartToEndAsRoomAllows) {
    test::TestProject project;
    const Signal signal = test::Noise(2 * 80000);
    const VlpSamp& sample = project.RecordFrames(project.Program(), kRoot, 127, signal);
    FastWav reader;
    ASSERT_TRUE(reader.Open(project.Program().SamplePath(kRoot, 127),
                            {.channels = 2, .bits = 16, .dataOffset = sample.dataOffset, .start = 100, .end = 75100}));

    EXPECT_EQ(reader.ReadAudio(60000), 60000 * 8);
    EXPECT_EQ(reader.ReadAudio(60000), 65536 - 60000);  // the room that is left
    Signal read(2 * 75000);
    // One value more than 50000 stereo frames need; only whole frames are delivered.
    EXPECT_EQ(reader.GetSamples(std::span(read).first(2 * 50000 + 1)), 50000);
    // Positions count from the file's first frame, so this is 100 + 50000.
    EXPECT_EQ(reader.GetReadPos(), 50100);
    EXPECT_EQ(reader.ReadAudio(60000), 15000 * 8);
    EXPECT_EQ(reader.ReadAudio(1), 0);
    reader.MoveTo(100);
    EXPECT_EQ(reader.ReadAudio(1), 0) << "it would read on beyond the end";
    EXPECT_EQ(reader.Render(std::span(read).subspan(2 * 50000)), 25000);
    // Frame 100 begins at value 200. Both reads are compared as one, so a gap or repeat between
    // them would show.
    EXPECT_TRUE(std::ranges::equal(read, std::span(signal).subspan(200, read.size()),
                                   [](float a, float b) { return std::abs(a - b) < 1e-4f; }));
}

}  // namespace
}  // namespace vorlane
