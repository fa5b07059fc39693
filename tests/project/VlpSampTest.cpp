/*
 * Checks that the start, end, loop and cross-fade of a sample stay within its size, whether they
 * are edited singly, edited at random or repaired by Verify. MakeSample sets up the points before
 * a step, and PointsOf reads all five back as one array to compare. The edits go through member
 * pointers, so that a table row or a random number can choose the setter.
 */
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "project/VlpSamp.h"

namespace vorlane::test {
namespace {

/// Start, end, loop start, loop end, cross-fade.
using Points = std::array<std::int32_t, 5>;
using Setter = void (VlpSamp::*)(std::int32_t);

Points PointsOf(const VlpSamp& sample) {
    return {sample.GetSampleStart(), sample.GetSampleEnd(), sample.GetLoopStart(), sample.GetLoopEnd(),
            sample.GetLoopFade()};
}

/// Looped if the loop has an end.
VlpSamp MakeSample(std::int32_t size, const Points& points) {
    VlpSamp sample;
    sample.SetSize(size);
    sample.SetLoop(size / 2, size - 1, LoopMode::kNone);  // room for the cross-fade
    // The fade is set while the temporary loop gives it room, and the loop that is wanted comes
    // last. With a size of 1000 the temporary one runs from 500 to 999, enough for the fade of 400
    // in the cases for Verify.
    sample.SetLoopFade(points[4]);
    sample.SetSpan(points[0], points[1]);
    sample.SetLoop(points[2], points[3], points[3] != 0 ? LoopMode::kForward : LoopMode::kNone);
    return sample;
}

TEST(Sample, ClampsEditedPoints) {
    constexpr Setter kStart = &VlpSamp::SetSampleStart, kEnd = &VlpSamp::SetSampleEnd;
    constexpr Setter kLoopStart = &VlpSamp::SetLoopStart, kLoopEnd = &VlpSamp::SetLoopEnd;
    constexpr Setter kFade = &VlpSamp::SetLoopFade;
    constexpr Points kPlain{0, 44099, 0, 0, 0};
    constexpr Points kLooped{1000, 44099, 10000, 20000, 5000};
    // Each row applies one setter to the points before. Where there is room, 1024 frames are kept
    // between points: a start of 44200 becomes 44099 - 1024 = 43075, and a loop start of 20000
    // becomes 18976, which also cuts the fade to the new loop length of 1024. A fade of 15000 ends
    // up as 9000, the distance from sample start 1000 to loop start 10000. In a sample of 500
    // frames a start that is too high falls back to 0.
    const struct {
        std::int32_t size;
        Points before;
        Setter setter;
        std::int32_t value;
        Points after;
    } cases[] = {
        {44100, kPlain, kStart, -5, kPlain},
        {44100, kPlain, kStart, 44200, {43075, 44099, 0, 0, 0}},
        {44100, kLooped, kStart, 15000, {10000, 44099, 10000, 20000, 5000}},
        {44100, kPlain, kEnd, 50000, {0, 43075, 0, 0, 0}},
        {44100, kPlain, kEnd, -1, {0, 1024, 0, 0, 0}},
        {44100, {44000, 44050, 0, 0, 0}, kEnd, 50000, {44000, 44099, 0, 0, 0}},
        {44100, kLooped, kEnd, 15000, {1000, 20000, 10000, 20000, 5000}},
        {44100, kLooped, kLoopStart, 0, {1000, 44099, 1000, 20000, 0}},
        {44100, kLooped, kLoopStart, 20000, {1000, 44099, 18976, 20000, 1024}},
        {44100, kLooped, kLoopEnd, 9000, {1000, 44099, 10000, 11024, 1024}},
        {44100, kLooped, kLoopEnd, 50000, {1000, 44099, 10000, 44099, 5000}},
        {44100, kLooped, kFade, 15000, {1000, 44099, 10000, 20000, 9000}},
        {44100, kLooped, kFade, -1, {1000, 44099, 10000, 20000, 0}},
        {7000000, {0, 6999999, 3000000, 6000000, 0}, kFade, 5000000, {0, 6999999, 3000000, 6000000, 2880000}},
        {500, {10, 499, 0, 0, 0}, kStart, 600, {0, 499, 0, 0, 0}},
        {500, {10, 300, 0, 0, 0}, kEnd, 600, {10, 499, 0, 0, 0}},
        {500, {10, 499, 100, 300, 50}, kLoopStart, 400, {10, 499, 0, 300, 0}},
    };
    for (const auto& each : cases) {
        VlpSamp sample = MakeSample(each.size, each.before);
        (sample.*each.setter)(each.value);
        EXPECT_EQ(PointsOf(sample), each.after) << "case " << &each - cases;
    }
}

TEST(Sample, NoSeriesOfEditsLeavesTheSample) {
    constexpr std::array kSetters{&VlpSamp::SetSampleStart, &VlpSamp::SetSampleEnd, &VlpSamp::SetLoopStart,
                                  &VlpSamp::SetLoopEnd, &VlpSamp::SetLoopFade};
    // Every 17th edit uses one of these. Multiples of 17 are even and odd by turns, so edit 0
    // takes the minimum, 17 the maximum and 34 the minimum again.
    constexpr std::array kExtremes{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    // It has its default seed, so each run makes the same edits.
    std::minstd_rand random;
    // The sizes lie on both sides of the 1024 frames kept between points. With size 1 the only
    // valid point is 0.
    for (const std::int32_t size : {1, 2, 500, 1024, 1025, 1026, 3000}) {
        VlpSamp sample;
        sample.SetSize(size);
        for (int edit = 0; edit < 2000; ++edit) {
            // From -100 to size + 99, so that some values miss the sample at either end.
            const auto value = static_cast<std::int32_t>(random() % (size + 200)) - 100;
            sample.SetLoopMode(edit % 200 < 100 ? LoopMode::kNone : LoopMode::kForward);
            (sample.*kSetters[random() % kSetters.size()])(edit % 17 == 0 ? kExtremes[edit % 2] : value);
            for (const std::int32_t point : PointsOf(sample)) ASSERT_TRUE(point >= 0 && point < size) << size;
            ASSERT_LE(sample.GetSampleStart(), sample.GetSampleEnd()) << size;
        }
    }
}

TEST(Sample, VerifyRepairsPointsAndKeepsTheLoopMode) {
    // A loop that ends outside the sample or before it starts is reset to 0 together with its
    // fade. A fade that is too long is cut to the room before the loop, 200 - 100, or to the loop
    // length, 600 - 500. Without a loop it stays as it is.
    const std::pair<Points, Points> cases[] = {
        {{10, 900, 200, 600, 190}, {10, 900, 200, 600, 190}},
        {{10, 5000, 200, 1200, 50}, {10, 999, 0, 0, 0}},
        {{10, 1000, 0, 0, 0}, {10, 999, 0, 0, 0}},
        {{-4, -9, 0, 0, 0}, {0, 999, 0, 0, 0}},
        {{900, 900, 600, 200, 0}, {0, 900, 0, 0, 0}},
        {{100, 900, 200, 600, 400}, {100, 900, 200, 600, 100}},
        {{0, 900, 500, 600, 400}, {0, 900, 500, 600, 100}},
        {{0, 900, 0, 0, 400}, {0, 900, 0, 0, 400}},
    };
    for (const auto& [before, after] : cases) {
        VlpSamp sample = MakeSample(1000, before);
        // The mode outlasts the points: the second case is still kForward after its loop has
        // become 0 to 0.
        const LoopMode mode = sample.GetLoopMode();
        sample.Verify();
        EXPECT_EQ(PointsOf(sample), after);
        EXPECT_EQ(sample.GetLoopMode(), mode);
    }
}

}  // namespace
}  // namespace vorlane::test
