/*
 * Finds a loop by comparing windows near a possible start (range a) with windows near a possible
 * end (range b) and keeping the pair that differs least. `Best` narrows both ranges to the winning
 * windows, so a later step depends on what the step before left in `Search`. A short loop is
 * measured in cycles of the strongest frequency and compared as samples; the other types go from
 * coarse spectra to finer ones and end with samples.
 */
#include "support/loops/PlainLoopSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/ZelFft.h"

namespace vorlane::test {
namespace {

struct Search {
    std::span<const std::int16_t> frames;
    int channels;
    ZelFft fft;
    int aFirst, aLast, bFirst, bLast;

    // Frames outside the take read as silence, so windows may reach over its edges. The index is a
    // ptrdiff_t because frame times channels can exceed an int.
    float At(int frame, int channel) const {
        const std::ptrdiff_t index = std::ptrdiff_t{frame} * channels + channel;
        return index >= 0 && index < std::ssize(frames) ? frames[index] * (1.0f / 32767) : 0;
    }

    std::vector<float> Window(int first, int length, int channel, bool spectrum) {
        std::vector<float> values(length);
        for (int i = 0; i < length; ++i) values[i] = At(first + i, channel);
        if (spectrum) fft.PowerSpectrum(std::vector(values), values);
        return values;
    }

    // Moves a window over both ranges in steps of length / overlap. A range of 24576 frames with
    // length 8192 and overlap 2 gives 3 whole windows and 2 between them. If a range is shorter
    // than one window, the result is 0 and the ranges stay as they are.
    float Best(int length, int overlap, bool spectrum) {
        const int wholeA = (aLast - aFirst + 1) / length;
        const int wholeB = (bLast - bFirst + 1) / length;
        if (wholeA <= 0 || wholeB <= 0) return 0;

        std::array<float, 2> best{9999999, 9999999};
        int bestA = aFirst;
        int bestB = bFirst;
        for (int i = 0; i < wholeA + (overlap - 1) * (wholeA - 1); ++i) {
            const int a = aFirst + i * (length / overlap);
            const std::array inA{Window(a, length, 0, spectrum), Window(a, length, channels - 1, spectrum)};
            for (int j = 0; j < wholeB + (overlap - 1) * (wholeB - 1); ++j) {
                const int b = bFirst + j * (length / overlap);
                std::array<float, 2> score{};
                for (int side = 0; side < 2; ++side) {
                    const std::vector<float> inB = Window(b, length, side * (channels - 1), spectrum);
                    for (int k = 0; k < length; ++k) score[side] += (inA[side][k] - inB[k]) * (inA[side][k] - inB[k]);
                    score[side] = std::sqrt(score[side] / static_cast<float>(length));
                }
                // Both sides must improve: after 0.2 and 0.3, a pair with 0.1 and 0.3 is refused.
                // In mono both sides are the same channel. Among equals the first pair stays.
                if (score[0] < best[0] && score[1] < best[1]) {
                    best = score;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        aFirst = bestA, aLast = bestA + length - 1, bFirst = bestB, bLast = bestB + length - 1;
        return std::max(best[0], best[1]);
    }

    /// Inside the take, and louder somewhere than dither.
    bool Usable(int start, int end) const {
        if (start < 0 || end <= start || std::ptrdiff_t{end} * channels >= std::ssize(frames)) return false;
        return std::any_of(frames.begin() + std::ptrdiff_t{start} * channels,
                           frames.begin() + (std::ptrdiff_t{end} + 1) * channels,
                           [](std::int16_t value) { return std::abs(value) > 2; });
    }

    int Quietest(int first, int count) const {
        int quietest = first;
        double least = 999;
        for (int frame = first; frame < first + count; ++frame) {
            double energy = 0;
            for (int channel = 0; channel < channels; ++channel) energy += std::pow(double{At(frame, channel)}, 2);
            if (energy < least) least = energy, quietest = frame;
        }
        return quietest;
    }

    std::pair<int, int> Short(float rate, int cycles, int passes) {
        const std::array power{Window(aFirst, 8192, 0, true), Window(aFirst, 8192, channels - 1, true)};
        int peak = 1;
        for (int i = 1; i <= 4096; ++i) {
            if (std::max(power[0][i], power[1][i]) > std::max(power[0][peak], power[1][peak])) peak = i;
        }
        // With a peak at 40, 24 cycles and a rate of 44100 this gives about 220.7 Hz, a target of
        // 4795 frames and a window of two cycles, 399 frames, made even as 400.
        const float frequency = static_cast<float>(peak + 1) * rate / 8192;
        const int target = static_cast<int>(rate * static_cast<float>(cycles) / frequency);
        int length = static_cast<int>(2 * rate / frequency);
        length += length % 2;

        std::pair<int, int> loop;
        float best = 999999;
        for (int start = aFirst - 16; passes > 0; --passes) {
            start = Quietest(start + 16, 2048);
            // The windows are centred on the loop's ends, so the first end tried is start + target
            // and the last one is 19 windows later.
            aFirst = start - length / 2, aLast = aFirst + length - 1;
            bFirst = aFirst + target, bLast = bFirst + 20 * length;
            const float score = Best(length, length, false);
            // A pass that fails `Usable` leaves the best score alone, so a worse but usable one
            // can still win. If none is usable, the loop is 0 to 0.
            if (score < best && Usable(start, bFirst + length / 2)) {
                best = score;
                loop = {start, bFirst + length / 2};
            }
        }
        return loop;
    }

    std::pair<int, int> Long(int rate) {
        if (aLast - aFirst <= 409599) Best(rate > 49999 ? 16384 : 8192, 2, true);
        Best(1024, 4, true);
        const int start = Quietest(aFirst, 1024);
        // These 32 frames hold a single window, so the start stays fixed and just the end moves,
        // in steps of 2 frames. The start is the middle of its window, hence the 16 added to the
        // end.
        aFirst = start - 16, aLast = start + 15;
        Best(32, 16, false);
        return {start, bFirst + 16};
    }
};

}  // namespace

std::pair<int, int> PlainLoopSearch(std::span<const std::int16_t> frames, int channels, int rate,
                                    const AutoLoopSettings& settings) {
    const auto length = static_cast<float>(frames.size() / channels);
    const int first = static_cast<int>(length * settings.searchStart);
    const int last = static_cast<int>(length * settings.searchEnd);
    const int size = static_cast<int>(length * settings.searchSize);
    Search search{frames, channels, {}, first, first + size, last - size, last};
    if (settings.type != LoopType::kShort) return search.Long(rate);
    return search.Short(static_cast<float>(rate), settings.minCycles, settings.quality);
}

}  // namespace vorlane::test
