#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowMatch.h"
#include "audio/ZelFft.h"
#include "project/ProjectSettings.h"

namespace vorlane {

class MemoSamp;
class VlpSamp;

/// Finds loop points: a quiet frame for the start, and for the end the frame whose surroundings match it best.
///
/// A short loop spans a number of periods of the loudest partial. A long or music loop joins two regions of the
/// sample, compared first by spectrum and at last by waveform. A pair of windows replaces the best one so far only
/// when it matches better on every channel.
///
/// It runs on the calling thread, and so do the observer's functions.
class LoopSearch {
public:
    /// The passes of a short loop whose settings give none.
    static constexpr int kFallbackQuality = 12;

    /// Each may be left empty.
    struct Observer {
        /// The source now holds the sample.
        std::function<void()> loaded;
        /// At most once for each percent of a pass.
        std::function<void(std::int64_t done, std::int64_t total)> progress;
        /// Asked often. A search that is stopped finds nothing.
        std::function<bool()> stopRequested;
        /// Before each step: the pairs of windows it compares.
        std::function<void(std::int64_t pairs)> comparing;
    };

    /// The loop start is looked for in A and the loop end in B. Frames, with both ends included.
    struct Regions {
        std::int32_t aFirst;
        std::int32_t aLast;
        std::int32_t bFirst;
        std::int32_t bLast;
    };

    explicit LoopSearch(MemoSamp& source, Observer observer = {});

    /// Loads the sample into the source and gives it a forward loop between its start and end. False, and it keeps
    /// the loop it had, when the file does not load, the search is stopped, or there is no loop to find (silence, a
    /// take too short). A quality of 0 in `settings` becomes the fallback.
    bool AutoLoop(VlpSamp& sample, const std::string& path, AutoLoopSettings& settings);

    // The steps, on whatever the source holds. Windows begin every `window / overlap` frames.

    /// Narrows the regions to the pair of windows whose waveforms differ least, and returns the larger of its channels'
    /// scores. 0, and no change, when a region is shorter than the window or the search is stopped.
    float BestRms(Regions& regions, int window, int overlap);
    /// The same by power spectrum. False where `BestRms` changes nothing.
    bool BestSpectrum(Regions& regions, int window, int overlap);
    /// The frame of least energy; the first of equals.
    std::int32_t BestZero(std::int32_t first, int count) const;
    /// The root mean square of the difference.
    static float Rms(std::span<const float> a, std::span<const float> b);
    /// The bin above 0 Hz that is loudest in any of these power spectra of real signals, each of whose upper half only
    /// mirrors its lower one; the first of equals. A constant offset, such as the 16-bit view of a quiet 24-bit take
    /// has, is no pitch, however loud it is.
    static int LoudestBin(std::span<const std::vector<float>> spectra);

private:
    using Channels = std::vector<std::vector<float>>;

    struct Loop {
        std::int32_t start;
        std::int32_t end;
    };

    std::optional<Loop> ShortLoop(const VlpSamp& sample, std::int32_t first, int cycles, int passes);
    std::optional<Loop> LongLoop(const VlpSamp& sample, Regions regions);
    /// How far the passes of a short loop have got: the last one's start, and from there on the first frame found that
    /// holds more than dither and how far it was looked for.
    struct PassPlan {
        std::int32_t start;
        std::int32_t audible;
        std::int32_t searched;
    };

    /// Where each of the next `starts.size()` passes of a short loop starts: at the next quiet frame. Nothing where its
    /// loop cannot fit, or could hold only dither.
    void PassStarts(const VlpSamp& sample, std::int32_t target, int window, PassPlan& plan,
                    std::span<std::optional<std::int32_t>> starts) const;
    int LoudestBin(std::int32_t first);
    /// Within the sample, and more than dither.
    bool IsUsable(const Loop& loop, const VlpSamp& sample) const;
    /// The first frame from `first` to `last` that holds more than dither; `last` + 1 where none does.
    std::int32_t FirstAudible(const VlpSamp& sample, std::int32_t first, std::int32_t last) const;

    /// Region B of several passes at once, whose windows are then transformed once for all of them.
    struct SharedRegion {
        SharedRegion(std::int32_t firstFrame, Channels frames) : first(firstFrame), values(std::move(frames)) {}

        std::int32_t first;
        Channels values;
        std::optional<LeastDistances> least;
    };

    float BestRms(Regions& regions, int window, int overlap, SharedRegion* shared);
    /// Offers `best` the windows `first` to `first + kLanes - 1` of B, a frame apart, against window `a` of A; those of
    /// `least` are `shift` windows further on.
    static void OfferLanes(int a, int first, std::span<const std::span<const float>> windowA,
                           std::span<const std::span<const float>> inB, const LeastDistances& least, int shift,
                           BestMatch& best);

    /// Split by channel. Outside the sample is silence.
    Channels GetSamples(std::int32_t first, int count) const;
    bool IsStopped() const { return observer_.stopRequested && observer_.stopRequested(); }
    void Report(std::int64_t done, std::int64_t total) const;
    void Compare(std::int64_t pairs) const;

    MemoSamp& source_;
    Observer observer_;
    ZelFft fft_;
    PreciseFft preciseFft_;
};

}  // namespace vorlane
