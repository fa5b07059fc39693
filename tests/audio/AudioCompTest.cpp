/*
 * Checks a compressor against values worked out by formula: its gain curve, the pace of its
 * envelope, and its recovery from rounding and from bad samples. Process handles whole stereo
 * buffers in place, while Follow and RmsVal are called sample by sample to expose the steps
 * within. A compressor keeps its state between calls, so the order of the samples matters.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "audio/AudioComp.h"
#include "support/Signals.h"

namespace vorlane {
namespace {

using namespace test;

Signal Compressed(AudioComp& compressor, Signal stereo) {
    compressor.Process(stereo.data(), static_cast<int>(stereo.size()) / 2);
    return stereo;
}

TEST(AudioComp, FollowsItsGainCurveWithBothSidesLinked) {
    const struct {
        float level, threshold, ratio, gain;
        double expected;
    } cases[] = {
        {0.003f, -24, 4, 0, 0.003},  // below the threshold
        {0.003f, -24, 4, 20, 0.03},  // make-up gain alone
        {0.16f, -20, 4, 0, 0.08},    // (0.01 / 0.16) ^ (1/4)
        {0.16f, -20, 2, 0, 0.04},    // (0.01 / 0.16) ^ (1/2)
        {0.16f, -20, 4, 40, 1},      // clipped
    };
    for (const auto& c : cases) {
        AudioComp compressor;
        compressor.SetThreshold(c.threshold);
        compressor.SetRatio(c.ratio);
        compressor.SetGain(c.gain);
        constexpr int kFrames = 20000;  // more than one block
        // The right side is 16 times louder and sets the gain for both. In the clipped case the
        // left side stays in range: 0.01 * 0.5 * 100 = 0.5.
        const Signal out = Compressed(compressor, Interleave(Signal(kFrames, c.level / 16), Signal(kFrames, -c.level)));

        EXPECT_NEAR(out[1], -c.expected, 1e-5);
        EXPECT_NEAR(out.back(), -c.expected, 1e-5);
        EXPECT_NEAR(out[0], c.expected < 1 ? c.expected / 16 : 0.5, 1e-5);
    }
}

TEST(AudioComp, TheEnvelopeRisesAndFallsAtThePaceOfAttackAndDecay) {
    AudioComp compressor;
    // At this rate the attack takes 1000 frames and the decay 2000, so half of each is the 500 and
    // 1000 frames compared below.
    compressor.SetRate(10000);
    compressor.SetAttack(0.1f);
    compressor.SetDecay(0.2f);
    std::vector<double> envelope(6000);
    for (int i = 0; i < 6000; ++i) compressor.Follow(i >= 100 && i < 2000 ? 1 : 0, 0, &envelope[i], i);

    // Either time spans the 60 dB between the floor and full scale, so half of it spans 30 dB.
    EXPECT_EQ(envelope[0], 0.001);
    EXPECT_NEAR(envelope[900] / envelope[400], std::sqrt(1000.0), 0.1);
    EXPECT_NEAR(envelope[1999], 1, 1e-6);
    EXPECT_NEAR(envelope[2500] / envelope[3500], std::sqrt(1000.0), 0.1);
    EXPECT_EQ(envelope.back(), 0.001);
}

TEST(AudioComp, ASuddenAttackReachesBackFortyEightFrames) {
    AudioComp compressor;
    std::vector<double> envelope(101);
    // Follow also writes to frames before the address it gets, so that address must point into one
    // continuous buffer. The jump at frame 100 lifts frames 52 to 100, which makes 49 steps of the
    // rise.
    for (int i = 0; i <= 100; ++i) compressor.Follow(0, i == 100 ? 1 : 0, &envelope[i], i);

    const double rise = std::pow(1000, 1 / (0.2 * 44100 + 0.5));
    EXPECT_EQ(envelope[51], 0.001);
    EXPECT_NEAR(envelope[52], 0.001 * rise, 1e-12);
    EXPECT_NEAR(envelope[100], 0.001 * std::pow(rise, 49), 1e-12);
}

TEST(AudioComp, RecoversFromRoundingAndFromBadInput) {
    AudioComp compressor;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        for (const float sample : Noise(137, 1, seed)) compressor.RmsVal(sample, 0);
        // A running sum that rounding left slightly below zero would yield a NaN as its root, and
        // silence is where that would show.
        for (int i = 0; i < 200; ++i) ASSERT_GE(compressor.RmsVal(0, 0), 0.0f);  // false for a NaN, too
    }

    Signal bad(2000, 0.5f);
    bad[500] = NAN;
    bad[701] = INFINITY;
    for (const float sample : Compressed(compressor, bad)) ASSERT_LE(std::abs(sample), 1.0f);
    // The same compressor must settle at its normal level again, about 0.149; a NaN kept in its
    // state would spoil this result.
    EXPECT_NEAR(Compressed(compressor, Signal(40000, 0.5f)).back(), 0.5 * std::pow(0.003981 / 0.5, 0.25), 1e-4);
}

}  // namespace
}  // namespace vorlane
