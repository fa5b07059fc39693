/*
 * Checks LeastDistances against brute force. For each candidate window of a region,
 * SquaredDistance gives the exact distance to the measured window, and MayBeat is asked about
 * limits just above and just below it. It must not rule out a candidate that could win, and must
 * rule out nine tenths of those that cannot. BestOf wraps such limits in the BestMatch that
 * MayBeat compares with.
 */
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "app/WindowMatch.h"
#include "fileio/Pcm.h"
#include "support/Signals.h"

namespace vorlane {
namespace {

/// The best so far, with these sums.
BestMatch BestOf(const std::vector<float>& sums, int window) {
    // A single offer to a new BestMatch makes the given sums the ones to beat, one for each
    // channel.
    BestMatch best(static_cast<int>(sums.size()), window);
    best.Offer(0, 0, [&](int channel, float /*limit*/) { return sums[channel]; });
    return best;
}

TEST(LeastDistances, RulesOutOnlyWhatTheSumsRuleOutAndNearlyAllOfThat) {
    constexpr int kFrames = 12000;
    constexpr float kMost = std::numeric_limits<float>::max();
    const test::Signal silence(kFrames);
    // Half a 16-bit step below zero and constant, so its windows are at distance 0 from each
    // other.
    const test::Signal offset(kFrames, -0.5f / 32767);
    test::Signal burst = silence;
    for (int i = 5000; i < 5100; ++i) burst[i] = 0.3f;
    // Full scale, as from a DC-coupled interface, with a slow square of one step and with noise of one step.
    test::Signal square(kFrames);
    test::Signal dcNoise(kFrames);
    std::mt19937 random(4);
    for (int i = 0; i < kFrames; ++i) {
        // The division comes first, so 32767 and 32766 take turns every 2205 frames.
        square[i] = PcmToFloat(static_cast<std::int16_t>(32767 - i / 2205 % 2));
        dcNoise[i] = PcmToFloat(static_cast<std::int16_t>(32767 - static_cast<int>(random() % 2)));
    }
    const struct {
        test::Signal left, right;
    } regions[] = {
        {test::Noise(kFrames, 0.5, 1), test::PinkNoise(kFrames, 0.5, 2)},
        {test::Sine(441, 44100, kFrames), test::Note(220, 44100, kFrames)},  // the sine repeats exactly
        {silence, offset},
        {burst, test::Decay(440, 44100, kFrames, -80)},
        {square, dcNoise},
    };
    for (std::size_t r = 0; r < std::size(regions); ++r) {
        for (const int channels : {1, 2}) {
            for (const auto& [window, step] : {std::pair{600, 1}, {1024, 7}}) {
                std::vector<std::vector<float>> region{regions[r].left};
                if (channels == 2) region.push_back(regions[r].right);
                // The last candidate still fits: for window 1024 and step 7 there are 1569, and
                // the last runs from 1568 * 7 = 10976 to the region's end at 12000.
                const int count = (kFrames - window) / step + 1;
                PreciseFft fft;
                // Built once and measured twice below, so nothing of the first measurement may
                // linger in the second.
                LeastDistances least(fft, region, window, step, count);
                // A window of the region itself, and one of a louder signal.
                for (const int first : {3000, -1}) {
                    std::vector<std::vector<float>> values;
                    for (const std::vector<float>& channel : region) {
                        values.push_back(first < 0
                                             ? test::Noise(window, 0.8, 3)
                                             : std::vector(channel.begin() + first, channel.begin() + first + window));
                    }
                    least.Measure(std::vector<std::span<const float>>(values.begin(), values.end()));

                    int ruledOut = 0;
                    int rulable = 0;
                    for (int j = 0; j < count; ++j) {
                        std::vector<float> sums;
                        for (int c = 0; c < channels; ++c) {
                            const std::span<const float> b(region[c].data() + std::ptrdiff_t{j} * step, window);
                            sums.push_back(SquaredDistance(values[c], b));
                            // Compared for exact equality, so an approximation must not be handed
                            // out as known.
                            if (const std::optional<float> known = least.Known(c, j)) {
                                ASSERT_EQ(*known, sums[c]);
                            }
                        }
                        ASSERT_TRUE(least.MayBeat(j, BestOf(std::vector(channels, kMost), window)));
                        for (int c = 0; c < channels; ++c) {
                            // The other channels get the largest limit, so channel c alone
                            // decides. One float above its true sum is the narrowest win there is.
                            std::vector<float> limits(channels, kMost);
                            limits[c] = std::nextafter(sums[c], kMost);
                            ASSERT_TRUE(least.MayBeat(j, BestOf(limits, window)))
                                << "region " << r << ", " << channels << " channels, window " << window << " at " << j;
                            // No distance is below 0, so an exact match can never be ruled out and
                            // is not counted.
                            if (sums[c] == 0) continue;
                            // Missing the limit in one channel is enough to rule a candidate out,
                            // even with the others wide open.
                            limits[c] = sums[c] * 0.999f;
                            ++rulable;
                            ruledOut += least.MayBeat(j, BestOf(limits, window)) ? 0 : 1;
                        }
                    }
                    // All but near ties, such as a tone that repeats itself has, or a quiet channel beside a loud one.
                    EXPECT_GE(ruledOut, rulable * 9 / 10) << "region " << r << ", " << channels << " channels";
                }
            }
        }
    }
}

}  // namespace
}  // namespace vorlane
