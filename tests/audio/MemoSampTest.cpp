/*
 * Plays recorded takes through a MemoSamp and checks which frames come out. Record writes a ramp
 * to a sample file, Start loads and plays it, and Play pulls audio as the device callback would
 * and turns the values back into frame numbers. Expected results can therefore be written as lists
 * of frames.
 */
#include <cmath>
#include <thread>

#include <gmock/gmock.h>

#include "audio/MemoPool.h"
#include "audio/MemoSamp.h"
#include "support/project/TestProject.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

using testing::ElementsAre;

/// Frame i of a take holds the value i + 1, so what is played tells which frames were read.
class Audition : public testing::Test {
protected:
    VlpSamp& Record(int frames, int key = 60, int channels = 1) {
        project_.settings.audio.channels = channels;
        test::Signal ramp(frames);
        // The extra half keeps float error from dropping the 16-bit value below i + 1 when the
        // fraction is cut off.
        for (int i = 0; i < frames; ++i) ramp[i] = (static_cast<float>(i) + 1.5f) / 32767;
        return project_.Record(project_.Program(), key, 127, ramp);
    }

    std::string Path(const VlpSamp& sample) { return project_.Program().SamplePath(sample.GetKey(), 127); }

    void Start(VlpSamp& sample) {
        ASSERT_TRUE(source_.LoadSample(Path(sample), sample));
        source_.Play();
    }

    std::vector<int> Play(int frames) {
        test::Signal block(2 * frames);
        // The source returns how many frames it delivered, so the block is cut to that and a short
        // or empty result shows the end of the sample.
        block.resize(2 * source_.OnAudioPlay(block.data(), frames, 2, 32));
        EXPECT_EQ(test::Channel(block, 0), test::Channel(block, 1));
        std::vector<int> played;
        for (const float value : test::Channel(block, 0)) played.push_back(std::lround(value * 32767) - 1);
        return played;
    }

    test::TestProject project_;
    MemoPool pool_;
    MemoSamp source_{pool_};
};

TEST_F(Audition, PlaysToTheEndOfASampleLargerThanThePool) {
    ASSERT_TRUE(pool_.SetSize(100));
    Start(Record(1000, 60, 2));
    EXPECT_EQ(Play(512).back(), 511);
    // Only 1000 - 512 = 488 frames are left here. The source counts as playing until a later call
    // finds nothing to deliver.
    EXPECT_EQ(Play(512).back(), 999);
    EXPECT_TRUE(source_.IsPlaying());
    EXPECT_THAT(Play(512), testing::IsEmpty());
    EXPECT_FALSE(source_.IsPlaying());

    std::array<std::int16_t, 4> edge{};
    // Positions outside the sample read as silence, in stereo pairs: frame 999 is followed by
    // zeros, and frame -1 comes before frame 0.
    source_.GetSamples(edge, 999);
    EXPECT_THAT(edge, ElementsAre(1000, 1000, 0, 0));
    source_.GetSamples(edge, -1);
    EXPECT_THAT(edge, ElementsAre(0, 0, 1, 1));
}

TEST_F(Audition, LoopsWithoutLeavingTheSample) {
    // The end frame belongs to the loop. An alternating loop 1..3 turns on frame 4, one past its
    // end; with 3..5 there is no frame 6, so 5 sounds twice. An end of 99 is held to the last
    // frame, and 0..0 means no loop.
    const struct {
        int start, end;
        LoopMode mode;
        std::vector<int> frames;
    } cases[] = {
        {2, 4, LoopMode::kForward, {0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4}},
        {1, 3, LoopMode::kAlternate, {0, 1, 2, 3, 4, 3, 2, 1, 2, 3, 4}},
        {3, 5, LoopMode::kAlternate, {0, 1, 2, 3, 4, 5, 5, 4, 3, 4, 5}},
        {4, 99, LoopMode::kForward, {0, 1, 2, 3, 4, 5, 4, 5, 4, 5, 4}},
        {0, 0, LoopMode::kForward, {0, 1, 2, 3, 4, 5}},
    };
    VlpSamp& sample = Record(6);
    for (const auto& [start, end, mode, frames] : cases) {
        sample.SetLoop(start, end, mode);
        Start(sample);
        EXPECT_EQ(Play(11), frames) << start << ".." << end;
    }
}

TEST_F(Audition, CrossFadesIntoTheLeadInAndNoFurtherBack) {
    VlpSamp& sample = Record(4000);
    sample.SetLoop(1000, 2999, LoopMode::kForward);
    sample.SetLoopFade(400);
    Start(sample);
    const std::vector<int> played = Play(3001);
    EXPECT_EQ(played[2600], 2600);
    // The fade covers the last 400 frames, 2600 to 2999. Halfway, frame 2800 (value 2801) mixes
    // with the frame one loop length of 2000 earlier (value 801), each at a gain of sqrt(0.5).
    EXPECT_NEAR(played[2800], (2801 + 801) * std::sqrt(0.5) - 1, 1);
    EXPECT_EQ(played[3000], 1000);

    sample.SetLoop(2, 2999, LoopMode::kForward);  // the cross-fade is now longer than the lead-in
    source_.UpdatePoints(sample);
    source_.SetAudioPos(2997);
    // Only two frames precede the loop, so the fade shrinks to two: 2998 still sounds as itself
    // and 2999 is a mix, left unchecked.
    EXPECT_THAT(Play(4), ElementsAre(2997, 2998, testing::_, 2));
}

TEST_F(Audition, ReadsAFileOnlyOnceAndIsEmptyAfterAFailure) {
    VlpSamp& sample = Record(10);
    Start(sample);
    Play(5);
    ZelFileDelete(Path(sample));
    // The file is gone, so this succeeds only because the sample is still loaded; Reset below
    // forgets it.
    Start(sample);
    EXPECT_THAT(Play(2), ElementsAre(0, 1));

    source_.Reset();
    EXPECT_FALSE(source_.LoadSample(Path(sample), sample));
    source_.Play();
    EXPECT_THAT(Play(2), testing::IsEmpty());
}

TEST_F(Audition, IsReloadedWhileItPlays) {
    std::array samples{&Record(300, 60, 1), &Record(20000, 61, 2)};
    samples[1]->SetLoop(10000, 19999, LoopMode::kAlternate);
    std::jthread audio([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) Play(64);
    });
    for (int i = 0; i < 100; ++i) {
        Start(*samples[i % 2]);
        // Positions reach 24750, beyond the end of either take, while the other thread is reading.
        // The jthread stops and joins when the test ends.
        source_.SetAudioPos(i * 250);
    }
}

}  // namespace
}  // namespace vorlane
