#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "fileio/SampleFormat.h"

// The loop search's inner work: finding the closest of very many pairs of windows.
//
// Nearly every pair is worse than the best so far, and a sum of squares only grows, so a sum is given up as soon as
// it reaches the best one. Each sum is still added up from its first value on, which leaves the result unchanged.

namespace vorlane {

inline constexpr float kNoLimit = std::numeric_limits<float>::infinity();

/// The sum of the squared differences; or, once that reaches `limit`, whatever it is by then.
float SquaredDistance(std::span<const float> a, std::span<const float> b, float limit = kNoLimit);

/// Windows compared side by side, so that the processor's vector instructions sum them up at once.
inline constexpr int kLanes = 16;
using Lanes = std::array<float, kLanes>;

/// As SquaredDistance for each of `kLanes` windows of `region` that begin a frame apart, from its first value on: each
/// sum is added up in the same order. False, and `result` left as it was, once every lane that `ignored` leaves at 0
/// has reached the limit; the others hold infinity there. The region holds at least `kLanes` - 1 values more than
/// `values`.
bool SlidingDistances(std::span<const float> values, std::span<const float> region, float limit, const Lanes& ignored,
                      Lanes& result);

inline float RootMean(float sum, int count) {
    return std::sqrt(sum / static_cast<float>(count));
}

/// The best pair of windows so far.
class BestMatch {
public:
    BestMatch(int channels, int window) : channels_(channels), window_(window) {}

    /// Takes the pair if it scores lower on every channel. `distance(channel, limit)` is as SquaredDistance.
    template <typename Distance>
    void Offer(int a, int b, Distance distance) {
        Sums sums{};
        for (int channel = 0; channel < channels_; ++channel) {
            sums[channel] = distance(channel, sums_[channel]);
            if (sums[channel] >= sums_[channel]) return;
            if (RootMean(sums[channel], window_) >= RootMean(sums_[channel], window_)) return;
        }
        sums_ = sums;
        a_ = a;
        b_ = b;
    }

    int GetA() const { return a_; }
    int GetB() const { return b_; }
    float GetLimit(int channel) const { return sums_[channel]; }
    float GetWorstScore() const { return RootMean(std::max(sums_[0], sums_[1]), window_); }

private:
    using Sums = std::array<float, SampleFormat::kMaxChannels>;

    int channels_;
    int window_;
    Sums sums_{kNoLimit, kNoLimit};
    int a_ = 0;
    int b_ = 0;
};

/// The windows of one region, stored in groups with their values side by side, so that the processor's vector
/// instructions compare a window with a whole group at once.
class WindowBank {
public:
    /// The values of one window for each channel.
    using Window = std::span<const std::vector<float>>;

    WindowBank(int channels, int window) : channels_(channels), window_(window) {}

    void Add(Window window);
    /// Offers `best` the pairs of `window`, number `a` of its region, with each window here in the order added.
    void OfferAll(int a, Window window, BestMatch& best) const;

private:
    static constexpr int kGroupSize = kLanes;
    using Group = std::array<std::vector<Lanes>, SampleFormat::kMaxChannels>;

    int channels_;
    int window_;
    int count_ = 0;
    std::vector<Group> groups_;
};

/// A complex Fourier transform in double precision, for lengths that are powers of two. Its tables are kept for the
/// last length.
class PreciseFft {
public:
    using Values = std::vector<std::complex<double>>;

    /// In place. The forward transform turns by exp(-2 pi i k / n); the inverse one back, and divides by n.
    void Transform(Values& values, bool inverse);

private:
    void Prepare(int n);

    std::vector<int> reversed_;
    /// Those of the pass that joins halves of length h are at h to 2h - 1.
    std::vector<std::complex<double>> twiddles_;
};

/// What SquaredDistance gives at least for one window against each of the windows of a region: a search that keeps
/// only what beats its best need not sum up the windows that this shows cannot.
///
/// All the distances come at once, from the sums of squares and one cross-correlation per channel, in double
/// precision, of the values less an offset for each channel (the mean of the first window measured). A long region is
/// correlated in blocks, each as if it were a region of its own, whose spectra are kept for the next window; each
/// distance is then lowered by a bound on its block's correlation error and on the rounding of a sum in single
/// precision. Both bounds grow with how much the values vary around the offset in that block, not with their size.
class LeastDistances {
public:
    /// The windows of `region` (its values for each channel, kept by the caller) start every `step` frames; there are
    /// `count` of them.
    LeastDistances(PreciseFft& fft, std::span<const std::vector<float>> region, int window, int step, int count);

    /// Measures the region's windows `first` to `first + count - 1` (all of them by default) against `window`, which
    /// holds the values of one window for each channel. Only those may then be asked about.
    void Measure(std::span<const std::span<const float>> window, int first = 0, int count = -1);
    /// Whether window `index` of the region may come closer than the best so far on every channel.
    bool MayBeat(int index, const BestMatch& best) const;
    /// SquaredDistance without a limit, where window `index` holds one value throughout on this channel, as silence
    /// does.
    std::optional<float> Known(int channel, int index) const;

private:
    /// A stretch of the region that holds whole windows, correlated as a region of its own.
    struct Block {
        int firstWindow;
        int windows;
        /// Where its values begin in the region, and how many there are.
        std::size_t firstValue;
        std::size_t values;
        /// Every one of its windows holds one value throughout on every channel.
        bool even = true;
        /// For each channel, of the values less the offset: the sums of squares of the first n, and the size by two
        /// measures. Empty until first needed.
        std::vector<std::vector<double>> squares;
        std::vector<double> energy;
        std::vector<double> magnitude;
        /// The spectrum of each channel.
        std::vector<PreciseFft::Values> spectra;
    };

    void Prepare(Block& block);
    /// Of the windows of one value throughout, on this channel: such windows are often many, and all alike.
    void MeasureEven(int channel, std::span<const float> window, int first, int count);

    PreciseFft& fft_;
    int channels_;
    int window_;
    int step_;
    int count_;
    std::span<const std::vector<float>> values_;
    /// Taken from every value of a channel before it is correlated, so that the error allowance follows how much the
    /// values vary and not how large they are: the differences of two windows stay as they were.
    std::vector<double> offsets_;
    /// The length of each block's transforms.
    std::size_t length_;
    std::vector<Block> blocks_;
    /// For each channel and window of the region.
    std::vector<std::vector<double>> least_;
    std::vector<std::vector<std::optional<float>>> known_;
    /// For each channel and frame of the region: the values from there on that equal it, itself included.
    std::vector<std::vector<int>> runs_;
};

}  // namespace vorlane
