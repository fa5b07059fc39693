#include "app/WindowMatch.h"

#include <algorithm>
#include <bit>
#include <numbers>

namespace vorlane {
namespace {

/// Values added between two looks at the limit.
constexpr std::size_t kStretch = 32;

/// A generous bound on the relative error of a transform and its inverse, for each halving of the length.
constexpr double kTransformError = 1e-13;
constexpr double kDoubleEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kFloatRounding = std::numeric_limits<float>::epsilon() / 2;

using Complex = std::complex<double>;

/// As many as a processor's cache holds with room to spare.
constexpr int kCachedValues = 8192;

/// Plain arithmetic: the library's product also looks after infinities, and is slow for it.
Complex Times(Complex a, Complex b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

/// The spectra at k of the real and of the imaginary part of a signal, from its spectrum at k and at -k.
std::pair<Complex, Complex> Unpack(Complex value, Complex mirror) {
    const Complex even = (value + std::conj(mirror)) * 0.5;
    const Complex odd = (value - std::conj(mirror)) * 0.5;
    return {even, Complex(odd.imag(), -odd.real())};  // odd / i
}

/// The channels (each a range of floats), two by two, as the real and imaginary parts of `length` values; zeros
/// after the end.
void Pack(std::span<const auto> channels, std::size_t pair, std::size_t length, PreciseFft::Values& packed) {
    packed.assign(length, {});
    const auto& real = channels[2 * pair];
    for (std::size_t i = 0; i < real.size(); ++i) packed[i].real(real[i]);
    if (2 * pair + 1 == channels.size()) return;
    const auto& imag = channels[2 * pair + 1];
    for (std::size_t i = 0; i < imag.size(); ++i) packed[i].imag(imag[i]);
}

}  // namespace

float SquaredDistance(std::span<const float> a, std::span<const float> b, float limit) {
    float sum = 0;
    for (std::size_t i = 0; i < a.size() && sum < limit; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

void WindowBank::Add(Window window) {
    const int lane = count_++ % kGroupSize;
    if (lane == 0) groups_.emplace_back();
    for (int channel = 0; channel < channels_; ++channel) {
        std::vector<Lanes>& values = groups_.back()[channel];
        values.resize(window_);
        for (int i = 0; i < window_; ++i) values[i][lane] = window[channel][i];
    }
}

void WindowBank::OfferAll(int a, Window window, BestMatch& best) const {
    for (int first = 0; const Group& group : groups_) {
        std::array<Lanes, SampleFormat::kMaxChannels> sums;
        bool promising = true;
        for (int channel = 0; promising && channel < channels_; ++channel) {
            promising = GroupDistances(window[channel], group[channel], best.GetLimit(channel), sums[channel]);
        }
        for (int lane = 0; promising && lane < std::min(kGroupSize, count_ - first); ++lane) {
            best.Offer(a, first + lane, [&](int channel, float /*limit*/) { return sums[channel][lane]; });
        }
        first += kGroupSize;
    }
}

bool WindowBank::GroupDistances(std::span<const float> values, std::span<const Lanes> group, float limit,
                                Lanes& result) {
    Lanes sums{};
    for (std::size_t first = 0; first < values.size(); first += kStretch) {
        for (std::size_t i = first; i < std::min(first + kStretch, values.size()); ++i) {
#pragma GCC unroll 4
            for (int lane = 0; lane < kGroupSize; ++lane) {
                const float difference = values[i] - group[i][lane];
                sums[lane] += difference * difference;
            }
        }
        if (std::ranges::min(sums) >= limit) return false;
    }
    result = sums;
    return true;
}

void PreciseFft::Prepare(int n) {
    if (std::ssize(reversed_) == n) return;
    const int bits = std::countr_zero(static_cast<unsigned>(n));
    reversed_.resize(n);
    for (int i = 0; i < n; ++i) {
        int reversed = 0;
        for (int bit = 0; bit < bits; ++bit) reversed |= ((i >> bit) & 1) << (bits - 1 - bit);
        reversed_[i] = reversed;
    }
    twiddles_.resize(std::max(n, 2));
    for (int half = 1; half < n; half *= 2) {
        for (int k = 0; k < half; ++k) twiddles_[half + k] = std::polar(1.0, -std::numbers::pi * k / half);
    }
}

void PreciseFft::Transform(Values& values, bool inverse) {
    const int n = static_cast<int>(values.size());
    Prepare(n);
    for (int i = 0; i < n; ++i) {
        if (i < reversed_[i]) std::swap(values[i], values[reversed_[i]]);
    }
    const auto pass = [&](int half, int from, int to) {
        for (int first = from; first < to; first += 2 * half) {
            for (int k = 0; k < half; ++k) {
                const Complex twiddle = inverse ? std::conj(twiddles_[half + k]) : twiddles_[half + k];
                const Complex turned = Times(twiddle, values[first + half + k]);
                values[first + half + k] = values[first + k] - turned;
                values[first + k] += turned;
            }
        }
    };
    // The short passes one block at a time, while it stays in the cache.
    const int block = std::min(n, kCachedValues);
    for (int from = 0; from < n; from += block) {
        for (int half = 1; half < block; half *= 2) pass(half, from, from + block);
    }
    for (int half = block; half < n; half *= 2) pass(half, 0, n);
    if (inverse) {
        for (Complex& value : values) value /= n;
    }
}

LeastDistances::LeastDistances(PreciseFft& fft, std::span<const std::vector<float>> region, int window, int step,
                               int count)
    : fft_(fft),
      channels_(static_cast<int>(region.size())),
      window_(window),
      step_(step),
      count_(count),
      values_(region),
      region_((region.size() + 1) / 2),
      squares_(region.size()),
      regionEnergy_(region.size()),
      regionMagnitude_(region.size()),
      least_(region.size(), std::vector<double>(count)),
      known_(region.size(), std::vector<std::optional<float>>(count)),
      runs_(region.size()) {
    for (int channel = 0; channel < channels_; ++channel) {
        std::vector<double>& squares = squares_[channel];
        squares.assign(1, 0);
        for (const double value : region[channel]) {
            squares.push_back(squares.back() + value * value);
            regionMagnitude_[channel] += std::abs(value);
        }
        regionEnergy_[channel] = squares.back();

        const std::vector<float>& values = region[channel];
        std::vector<int>& runs = runs_[channel];
        runs.assign(values.size(), 1);
        for (std::size_t i = values.size() - 1; i-- > 0;) {
            if (values[i] == values[i + 1]) runs[i] = runs[i + 1] + 1;
        }
        for (int j = 0; j < count_ && even_; ++j) even_ = runs[static_cast<std::size_t>(j) * step_] >= window_;
    }
    if (even_) return;

    // Long enough that no product of the correlation wraps around.
    const std::size_t length = std::bit_ceil(std::max<std::size_t>(region.front().size(), 2));
    for (std::size_t pair = 0; pair < region_.size(); ++pair) {
        Pack(region, pair, length, region_[pair]);
        fft_.Transform(region_[pair], false);
    }
}

void LeastDistances::Measure(std::span<const std::span<const float>> window) {
    std::vector<double> energy(channels_);
    double size = 0;  // what the correlation's error grows with
    for (int channel = 0; channel < channels_; ++channel) {
        double magnitude = 0;
        for (const double value : window[channel]) {
            energy[channel] += value * value;
            magnitude += std::abs(value);
        }
        size +=
            (std::sqrt(energy[channel]) + std::sqrt(regionEnergy_[channel])) * (magnitude + regionMagnitude_[channel]);
    }

    if (even_) {
        for (int channel = 0; channel < channels_; ++channel) MeasureEven(channel, window[channel]);
        return;
    }

    const std::size_t length = region_.front().size();
    const double logLength = std::max(std::log2(static_cast<double>(length)), 1.0);
    // A sum of squares in single precision is never lower than the exact one by more than this share.
    const double rounding = 1 - 2 * (window_ + 2) * kFloatRounding;
    PreciseFft::Values correlation;
    for (std::size_t pair = 0; pair < region_.size(); ++pair) {
        const bool twin = 2 * pair + 1 < window.size();
        Pack(window, pair, length, correlation);
        fft_.Transform(correlation, false);
        // Each packed spectrum holds two real signals' spectra: the even and the odd part about 0.
        const PreciseFft::Values& region = region_[pair];
        PreciseFft::Values products(length);
        for (std::size_t k = 0; k < length; ++k) {
            const std::size_t mirror = (length - k) % length;
            if (!twin) {
                products[k] = Times(std::conj(correlation[k]), region[k]);
                continue;
            }
            const auto [a0, a1] = Unpack(correlation[k], correlation[mirror]);
            const auto [b0, b1] = Unpack(region[k], region[mirror]);
            const Complex odd = Times(std::conj(a1), b1);
            products[k] = Times(std::conj(a0), b0) + Complex(-odd.imag(), odd.real());
        }
        fft_.Transform(products, true);

        for (int side = 0; side < (twin ? 2 : 1); ++side) {
            const int channel = static_cast<int>(2 * pair) + side;
            const std::vector<double>& squares = squares_[channel];
            const double error = kTransformError * logLength * size + 4 * kDoubleEpsilon *
                                                                          static_cast<double>(length + window_) *
                                                                          (regionEnergy_[channel] + energy[channel]);
            MeasureEven(channel, window[channel]);
            for (int j = 0; j < count_; ++j) {
                if (known_[channel][j]) continue;
                const std::size_t first = static_cast<std::size_t>(j) * step_;
                const double product = side == 0 ? products[first].real() : products[first].imag();
                const double distance = energy[channel] + squares[first + window_] - squares[first] - 2 * product;
                least_[channel][j] = (distance - error) * rounding;
            }
        }
    }
}

void LeastDistances::MeasureEven(int channel, std::span<const float> window) {
    // Each value is summed up once.
    std::vector<std::pair<float, float>> sums;
    for (int j = 0; j < count_; ++j) {
        const std::size_t first = static_cast<std::size_t>(j) * step_;
        if (runs_[channel][first] < window_) {
            known_[channel][j].reset();
            continue;
        }
        const float value = values_[channel][first];
        auto known = std::ranges::find(sums, value, &std::pair<float, float>::first);
        if (known == sums.end())
            known = sums.insert(known, {value, SquaredDistance(window, std::vector(window_, value))});
        known_[channel][j] = known->second;
        least_[channel][j] = known->second;
    }
}

std::optional<float> LeastDistances::Known(int channel, int index) const {
    return known_[channel][index];
}

bool LeastDistances::MayBeat(int index, const BestMatch& best) const {
    for (int channel = 0; channel < channels_; ++channel) {
        if (least_[channel][index] >= best.GetLimit(channel)) return false;
    }
    return true;
}

}  // namespace vorlane
