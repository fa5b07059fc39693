/*
 * Checks envelopes as lists of segments that are stored in neutral levels and seconds, whatever
 * unit they come from or go to. A source unit given to the constructor is applied as segments are
 * added, and a destination unit is applied when they are read. Other tests cover which segments
 * are dropped, how the list is fitted to a pattern of stages, and when two envelopes count as
 * similar.
 */
#include <gtest/gtest.h>

#include "model/KvsEnv.h"

namespace vorlane {
namespace {

using enum KvsEnvUnit;
using enum KvsSegmentType;

// AddSegmentRL takes the time and then the level that the segment reaches. With the default
// sustain of 1 the decay changes no level, but its half second keeps it in the list, so there are
// three segments either way.
KvsEnv Envelope(float attack, float release, float sustain = 1) {
    KvsEnv env;
    env.AddSegmentRL(kAttack, attack, 1);
    env.AddSegmentRL(kDecay, 0.5f, sustain);
    env.AddSegmentRL(kRelease, release, 0);
    return env;
}

TEST(KvsEnv, StartsEachSegmentAtTheLevelThatTheOneBeforeReaches) {
    const KvsEnv env = Envelope(0.005f, 0.6f, 0.25f);
    ASSERT_EQ(env.SegmentCount(), 3);
    // An attack as short as 0.005 seconds is stored as 0.
    EXPECT_EQ(env.SegmentRate(0), 0);
    EXPECT_EQ(env.SegmentLevel(0), 0);
    EXPECT_EQ(env.SegmentLevelByType(kDecay), 1);
    EXPECT_EQ(env.SegmentLevelByType(kRelease), 0.25f);
    EXPECT_EQ(env.SegmentRateByType(kRelease), 0.6f);
    EXPECT_EQ(env.GetSustainIndex(), 2);
    // A type that the envelope lacks answers with level 1 and rate 0 instead of failing.
    EXPECT_EQ(env.SegmentLevelByType(kHold), 1);
    EXPECT_EQ(env.SegmentRateByType(kHold), 0);
    EXPECT_EQ(env.WithDestination(kVSampler).SegmentLevel(2), 32);
}

TEST(KvsEnv, DropsRedundantSegmentsAndThoseBeyondTheSeventh) {
    KvsEnv env = Envelope(0, 0.6f);
    // The return value is the number of segments afterwards. This one is very short and stays at
    // level 0, so it is dropped; the next is as short but changes the level, so it is kept.
    EXPECT_EQ(env.AddSegmentRL(kRelease, 0.0005f, 0), 3);
    EXPECT_EQ(env.AddSegmentRL(kRelease, 0.0005f, 0.1f), 4);
    // Four segments plus five would make nine, but the list stops at seven. The one-second
    // segments that stay at level 0 are long enough to be kept.
    for (int i = 0; i < 5; ++i) env.AddSegmentRL(kRelease, 1, 0);
    EXPECT_EQ(env.SegmentCount(), 7);

    env.Reset();
    EXPECT_EQ(env.AddSegmentLR(kDecay, 0.5f, 0), 1);
    // AddSegmentLR takes the level that a segment starts from, then its time. This call repeats
    // the level 0.5 and is dropped; the next differs from it only in the level and is kept.
    EXPECT_EQ(env.AddSegmentLR(kDecay, 0.5f, 2), 1);
    EXPECT_EQ(env.AddSegmentLR(kDecay, 0.4f, 2), 2);
    EXPECT_EQ(env.SegmentLevel(1), 0.4f);
}

TEST(KvsEnv, AnswersInTheDestinationUnit) {
    struct Case {
        KvsEnvUnit unit;
        float seconds, attack, release;
    };
    // Limits depend on the unit and may depend on the segment: 30 seconds give 15000 ms as an
    // attack but 25000 as a release. In time cents, 1200 times the binary logarithm of the
    // seconds, 8 seconds would be 3600 but are held at 1200. Zero has no logarithm and gives
    // -14400.
    for (const Case& c :
         {Case{kMilliseconds, 30, 15000, 25000}, Case{kMilliseconds, 0.6f, 600, 600}, Case{kHalion, 5, 0.5f, 0.5f},
          Case{kTimeCents, 8, 1200, 1200}, Case{kTimeCents, 0, -14400, -14400}, Case{kMarquent, 0.2f, 0.25f, 0.25f},
          Case{kMarquent, 8, 1.267528f, 1.267528f}, Case{kGiga, 100, 60, 60}}) {
        const KvsEnv env = Envelope(c.seconds, c.seconds).WithDestination(c.unit);
        EXPECT_NEAR(env.SegmentRateByType(kAttack), c.attack, 1e-4) << static_cast<int>(c.unit);
        EXPECT_NEAR(env.SegmentRateByType(kRelease), c.release, 1e-4) << static_cast<int>(c.unit);
    }
}

TEST(KvsEnv, ReadsTheSourceUnit) {
    struct Case {
        KvsEnvUnit unit;
        float value, level, attack, decay, release;
    };
    // One dial value can mean different times by segment type: 60 on kDial127 gives 63/58 seconds
    // for attack, 63/120 for decay and 63/106 for release.
    for (const Case& c : {Case{kDial99, 50, 0.035418f, 0.050088f, 0.265242f, 0.265242f},
                          Case{kDial99LongRelease, 50, 1, 0.050088f, 0.265242f, 1.886888f},
                          Case{kDialShallow, 100, 0.933935f, 9.248065f, 7.295731f, 2.171224f},
                          Case{kDial255, 30, 0.3f, 0.54f, 0.54f, 0.54f},
                          Case{kDial127, 60, 0.075480f, 63 / 58.0f, 63 / 120.0f, 63 / 106.0f},
                          Case{kDial127Slow, 70, 0.012532f, 63 / 17.0f, 2.1f, 2.1f},
                          Case{kDialDoubling, 60, 9 / 43.8f, 3.213f, 3.213f, 3.213f},
                          Case{kUnitDial, 0.5f, 0.5f, 0.002964f, 0.012702f, 0.033333f}}) {
        const KvsEnv env(c.unit);
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_NEAR(env.UniLevel(c.value), c.level, 1e-4);
        EXPECT_NEAR(env.UniRate(c.value, kAttack), c.attack, 1e-4);
        EXPECT_NEAR(env.UniRate(c.value, kDecay), c.decay, 1e-4);
        EXPECT_NEAR(env.UniRate(c.value, kRelease), c.release, 1e-4);
    }

    KvsEnv env(kDial255);
    env.AddSegmentRL(kAttack, 300, 100);
    env.AddSegmentRL(kRelease, 247.5f, 0);
    EXPECT_EQ(env.SegmentRate(0), 60);
    EXPECT_EQ(env.SegmentRate(1), 14);
}

TEST(KvsEnv, FitsItsSegmentsToAPatternOfStages) {
    KvsEnv env;
    env.AddSegmentRL(kDelay, 3, 0.125f);
    env.AddSegmentRL(kAttack, 1, 0.5f);
    env.AddSegmentRL(kAttack, 4, 0.75f);
    env.AddSegmentRL(kRelease, 2, 0);

    using Stages = std::vector<std::pair<float, float>>;
    const auto convert = [&env](std::string_view pattern) {
        Stages stages;
        for (const auto [level, time] : env.Convert(pattern)) stages.emplace_back(level, time);
        return stages;
    };
    // Segments of one type add up, so A lasts 1 + 4 = 5 seconds. The delay has no letter here and
    // its 3 seconds are left out. D finds no segment and gets time 0 at the level of the stage
    // before.
    EXPECT_EQ(convert("ADR"), (Stages{{0.125f, 5}, {0.125f, 0}, {0.75f, 2}}));
    // Four letters give three stages. The first R uses up the release of 2 seconds, which leaves 0
    // for the second.
    EXPECT_EQ(convert("WSRR"), (Stages{{0, 3}, {0.75f, 2}, {0.75f, 0}}));
}

TEST(KvsEnv, IsSimilarWithinTheTolerance) {
    const KvsEnv env = Envelope(0, 0.6f);
    // The tolerance is not a plain difference in seconds: at 0.1, a release that is 0.5 longer
    // still passes and one 0.6 longer does not.
    EXPECT_TRUE(env.IsSimilar(Envelope(0, 1.1f, 0.98f), 0.1f));
    EXPECT_FALSE(env.IsSimilar(Envelope(0, 1.2f), 0.1f));
    EXPECT_FALSE(env.IsSimilar(Envelope(0, 0.6f, 0.97f), 0.1f));
    // No segments against three is never similar, even at a tolerance of 10.
    EXPECT_FALSE(env.IsSimilar(KvsEnv(), 10));
}

}  // namespace
}  // namespace vorlane
