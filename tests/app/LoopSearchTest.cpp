#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "app/LoopSearch.h"
#include "audio/MemoPool.h"
#include "audio/MemoSamp.h"
#include "support/loops/LoopSet.h"
#include "support/loops/PlainLoopSearch.h"
#include "support/project/TestProject.h"

namespace vorlane {
namespace {

constexpr AutoLoopSettings kShort{.type = LoopType::kShort, .searchStart = 0.5f, .searchEnd = 1, .searchSize = 0.1f};
constexpr AutoLoopSettings kLong{.type = LoopType::kLong, .searchStart = 0.3f, .searchEnd = 0.99f, .searchSize = 0.3f};
constexpr AutoLoopSettings kMusic{.type = LoopType::kMusic, .searchStart = 0, .searchEnd = 1, .searchSize = 0.4f};

class LoopSearchTest : public testing::Test {
protected:
    bool Search(VlpSamp& sample, AutoLoopSettings settings, LoopSearch::Observer observer = {}) {
        source_.Reset();
        return LoopSearch(source_, observer).AutoLoop(sample, project_.Program().SamplePath(60, 127), settings);
    }

    VlpSamp& Record(const test::Signal& signal) { return project_.Record(project_.Program(), 60, 127, signal); }
    static std::pair<int, int> LoopOf(const VlpSamp& sample) { return {sample.GetLoopStart(), sample.GetLoopEnd()}; }

    test::TestProject project_;
    MemoPool pool_;
    MemoSamp source_{pool_};
};

TEST_F(LoopSearchTest, FindsThePointsOfThePlainSearch) {
    const struct {
        int rate, frames, channels;
    } takes[] = {{44100, 70000, 1}, {44100, 70000, 2}, {96000, 120000, 2}, {44100, 20000, 2} /* no coarse pass */};
    for (const auto& [rate, frames, channels] : takes) {
        project_.settings.audio.sampleRate = rate;
        project_.settings.audio.channels = channels;
        const test::Signal left = test::Note(523, rate, frames, 1);
        const test::Signal signal = channels == 1 ? left : test::Interleave(left, test::Note(524, rate, frames, 2));
        VlpSamp& sample = project_.RecordFrames(project_.Program(), 60, 127, signal);

        // With the most passes the last quiet frames of the short take lie too late for a loop.
        AutoLoopSettings thorough = kShort;
        thorough.quality = 20;
        for (const AutoLoopSettings& settings : {kShort, thorough, kLong, kMusic}) {
            ASSERT_TRUE(Search(sample, settings));
            std::vector<std::int16_t> stored(signal.size());
            source_.GetSamples(stored, 0);
            EXPECT_EQ(LoopOf(sample), test::PlainLoopSearch(stored, channels, rate, settings))
                << frames << " frames, " << channels << " channels, type " << static_cast<int>(settings.type)
                << ", quality " << settings.quality;
            EXPECT_EQ(sample.GetLoopMode(), LoopMode::kForward);
        }
    }
}

TEST_F(LoopSearchTest, FindsThePointsOfThePlainSearchNearFullScale) {
    // A low hum of a few steps on full scale, as from a DC-coupled interface, with noise of a step: long windows, whose
    // values vary little against how large they are.
    constexpr int kFrames = 60000;
    std::mt19937 random(7);
    test::Signal left(kFrames);
    test::Signal right(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const double hum = 3 * std::sin(2 * std::numbers::pi * 110 * i / 44100);
        left[i] = static_cast<float>((32763 + std::round(hum) + static_cast<int>(random() % 2) + 0.5) / 32767);
        right[i] = static_cast<float>((-32000 - std::round(hum) + 0.5 * (random() % 3) - 0.5) / 32767);
    }
    AutoLoopSettings few = kShort;
    few.quality = 4;
    few.minCycles = 8;
    for (const int channels : {1, 2}) {
        project_.settings.audio.channels = channels;
        const test::Signal signal = channels == 1 ? left : test::Interleave(left, right);
        VlpSamp& sample = project_.RecordFrames(project_.Program(), 60, 127, signal);
        ASSERT_TRUE(Search(sample, few));
        std::vector<std::int16_t> stored(signal.size());
        source_.GetSamples(stored, 0);
        EXPECT_EQ(LoopOf(sample), test::PlainLoopSearch(stored, channels, 44100, few)) << channels << " channels";
    }
}

TEST_F(LoopSearchTest, LoopsASteadyToneOverWholePeriods) {
    for (const double hertz : {82.4, 261.6, 440.0, 1318.5}) {
        VlpSamp& sample = Record(test::Sine(hertz, 44100, 100000));
        const double period = 44100 / hertz;
        for (const AutoLoopSettings& settings : {kShort, kLong, kMusic}) {
            ASSERT_TRUE(Search(sample, settings));
            const int length = sample.GetLoopEnd() - sample.GetLoopStart();
            EXPECT_NEAR(std::remainder(length, period), 0, 2) << hertz;
            EXPECT_GT(length, 21 * period) << hertz;
        }
    }
}

TEST(LoopSearch, HearsThePitchInTheLowerHalfOfTheSpectrum) {
    // A real signal's spectrum mirrors its lower half: the upper one gives no pitch, however loud it is there.
    std::vector<float> left(8192);
    std::vector<float> right(8192);
    left[99] = 1;
    left[8192 - 99] = 3;
    EXPECT_EQ(LoopSearch::LoudestBin(std::array{left}), 99);
    right[300] = 2;
    EXPECT_EQ(LoopSearch::LoudestBin(std::array{left, right}), 300);
    // Nor is an offset, such as half a step below zero in the 16-bit view of a 24-bit take.
    left[0] = 100;
    right[0] = 100;
    EXPECT_EQ(LoopSearch::LoudestBin(std::array{left, right}), 300);
}

TEST_F(LoopSearchTest, LoopsAQuiet24BitTailAsIts16BitTwin) {
    // Quiet from the middle on, where the search starts: the 24-bit take's 16-bit view lies half a step lower.
    for (const int channels : {1, 2}) {
        project_.settings.audio.channels = channels;
        for (const double db : {-70.0, -82.0, -95.0}) {
            const test::Signal tone = test::Decay(440, 44100, 10 * 44100, db);
            std::pair<bool, std::int64_t> found[2];
            for (const int bits : {16, 24}) {
                project_.settings.audio.bits = bits;
                VlpSamp& sample = Record(tone);
                std::int64_t pairs = 0;
                found[bits / 24] = {Search(sample, kShort, {.comparing = [&](std::int64_t n) { pairs += n; }}), pairs};
            }
            EXPECT_EQ(found[0].first, found[1].first) << db << " dB, " << channels << " channels";
            // From -82 dB down, only two steps or less are left from the middle on: dither.
            EXPECT_EQ(found[0].first, db > -80) << db << " dB, " << channels << " channels";
            // As long: about as many windows are compared, and none where only dither is left.
            EXPECT_LE(found[1].second, 2 * found[0].second) << db << " dB, " << channels << " channels";
        }
    }
}

TEST_F(LoopSearchTest, KeepsTheOldLoopWhenThereIsNoneToFind) {
    AutoLoopSettings crossed = kLong;
    crossed.searchStart = 0.7f;
    crossed.searchEnd = 0.3f;
    const struct {
        test::Signal signal;
        int end;
        AutoLoopSettings settings;
    } cases[] = {
        {test::Signal(50000), 49999, kShort},
        {test::Signal(50000), 49999, kMusic},
        {test::Sine(110, 44100, 50000), 9000, kShort},
        {test::Sine(110, 44100, 20), 19, kLong},
        {test::Sine(110, 44100, 50000), 49999, crossed},
    };
    for (const auto& [signal, end, settings] : cases) {
        VlpSamp& sample = Record(signal);
        sample.SetSpan(0, end);
        sample.SetLoop(3, 9, LoopMode::kAlternate);
        EXPECT_FALSE(Search(sample, settings)) << signal.size();
        EXPECT_EQ(LoopOf(sample), std::pair(3, 9));
        EXPECT_EQ(sample.GetLoopMode(), LoopMode::kAlternate);
    }
}

TEST_F(LoopSearchTest, ComparesNothingForALoopThatCannotFit) {
    // From the middle of the take on, 24 periods reach past its end, however quiet the start.
    VlpSamp& sample = Record(test::Sine(110, 44100, 18000));
    AutoLoopSettings thorough = kShort;
    thorough.quality = 20;
    std::int64_t pairs = 0;
    EXPECT_FALSE(Search(sample, thorough, {.comparing = [&](std::int64_t n) { pairs += n; }}));
    EXPECT_EQ(pairs, 0);
}

TEST_F(LoopSearchTest, ComparesNothingWhereOnlyDitherIsLeft) {
    // A note whose tail, from the search start on, is digital silence at 16 bits and lies just below zero at 24 bits:
    // its 16-bit view is then one step below zero throughout, and silence past the end.
    test::Signal tone = test::Note(220, 44100, 10 * 44100);
    for (std::size_t i = tone.size() * 85 / 100; i < tone.size(); ++i) tone[i] = -0.4f / 32767;
    AutoLoopSettings tail = kShort;
    tail.searchStart = 0.9f;
    tail.minCycles = 8;
    tail.quality = 20;
    for (const int channels : {1, 2}) {
        project_.settings.audio.channels = channels;
        for (const int bits : {16, 24}) {
            project_.settings.audio.bits = bits;
            VlpSamp& sample = Record(tone);
            std::int64_t pairs = 0;
            EXPECT_FALSE(Search(sample, tail, {.comparing = [&](std::int64_t n) { pairs += n; }}));
            EXPECT_EQ(pairs, 0) << bits << " bits, " << channels << " channels";
        }
    }
}

TEST_F(LoopSearchTest, TakesDitherForSilence) {
    for (const int steps : {1, 2, 3}) {
        VlpSamp& sample = Record(test::Noise(50000, (steps + 0.5) / 32767));
        for (const AutoLoopSettings& settings : {kShort, kMusic}) {
            sample.SetLoop(3, 9, LoopMode::kAlternate);
            EXPECT_EQ(Search(sample, settings), steps > 2)
                << steps << " steps, type " << static_cast<int>(settings.type);
            if (steps <= 2) {
                EXPECT_EQ(LoopOf(sample), std::pair(3, 9));
            }
        }
    }
}

TEST_F(LoopSearchTest, StopsAtItsFirstReportAndChangesNothing) {
    VlpSamp& sample = Record(test::Note(220, 44100, 200000));
    for (const AutoLoopSettings& settings : {kShort, kMusic}) {
        int reports = 0;
        EXPECT_FALSE(
            Search(sample, settings,
                   {.progress = [&](auto, auto) { ++reports; }, .stopRequested = [&] { return reports > 0; }}));
        EXPECT_EQ(reports, 1);
        EXPECT_FALSE(sample.IsLooped());
    }
}

/// The loops found on each take of the comparison set, for each of its settings; {-1, -1} where none is found. A search
/// that is made faster must find the same: where a row differs, the test prints it as it now is.
using SetLoops = std::array<std::pair<int, int>, 6>;
const SetLoops kSetLoops[] = {
#include "LoopSetLoops.inc"
};

class LoopSearchSetTest : public LoopSearchTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(LoopSearchSetTest, KeepsTheLoopsOfTheComparisonSet) {
    const test::LoopTake take = test::LoopTakes().at(GetParam());
    project_.settings.audio.sampleRate = take.rate;
    project_.settings.audio.bits = take.bits;
    project_.settings.audio.channels = take.channels;
    VlpSamp& sample = project_.RecordFrames(project_.Program(), 60, 127, take.frames());

    SetLoops found;
    std::string row;
    for (std::size_t i = 0; const AutoLoopSettings& settings : test::LoopSettings()) {
        sample.SetLoop(-1, -1, LoopMode::kNone);
        found[i] = Search(sample, settings) ? LoopOf(sample) : std::pair(-1, -1);
        row += (i == 0 ? "{" : ", {") + std::to_string(found[i].first) + ", " + std::to_string(found[i].second) + "}";
        ++i;
    }
    EXPECT_EQ(found, kSetLoops[GetParam()]) << take.name << ": {{" << row << "}},";
}

INSTANTIATE_TEST_SUITE_P(Takes, LoopSearchSetTest, testing::Range<std::size_t>(0, std::size(kSetLoops)));

}  // namespace
}  // namespace vorlane
