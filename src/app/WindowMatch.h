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
    static constexpr int kGroupSize = 16;
    using Lanes = std::array<float, kGroupSize>;
    using Group = std::array<std::vector<Lanes>, SampleFormat::kMaxChannels>;

    /// As SquaredDistance for each window of a group. False when they all reach the limit.
    static bool GroupDistances(std::span<const float> values, std::span<const Lanes> group, float limit, Lanes& result);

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
/// precision; each is then lowered by a bound on that correlation's error and on the rounding of a sum in single
/// precision.
class LeastDistances {
public:
    /// The windows of `region` (its values for each channel, kept by the caller) start every `step` frames; there are
    /// `count` of them.
    LeastDistances(PreciseFft& fft, std::span<const std::vector<float>> region, int window, int step, int count);

    /// Measures the region's windows against `window`, which holds the values of one window for each channel.
    void Measure(std::span<const std::span<const float>> window);
    /// Whether window `index` of the region may come closer than the best so far on every channel.
    bool MayBeat(int index, const BestMatch& best) const;
    /// SquaredDistance without a limit, where window `index` holds one value throughout on this channel, as silence
    /// does.
    std::optional<float> Known(int channel, int index) const;

private:
    /// Of the windows of one value throughout, on this channel: such windows are often many, and all alike.
    void MeasureEven(int channel, std::span<const float> window);

    PreciseFft& fft_;
    int channels_;
    int window_;
    int step_;
    int count_;
    std::span<const std::vector<float>> values_;
    /// The spectra of the region, two channels in each: one as the real and one as the imaginary part.
    std::vector<PreciseFft::Values> region_;
    /// For each channel: the sums of squares of the region's first n values, and the region's sizes by two measures.
    std::vector<std::vector<double>> squares_;
    std::vector<double> regionEnergy_;
    std::vector<double> regionMagnitude_;
    /// For each channel and window of the region.
    std::vector<std::vector<double>> least_;
    std::vector<std::vector<std::optional<float>>> known_;
    /// For each channel and frame of the region: the values from there on that equal it, itself included.
    std::vector<std::vector<int>> runs_;
    /// Every window of the region is of one value throughout on every channel.
    bool even_ = true;
};

}  // namespace vorlane
