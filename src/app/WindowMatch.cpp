#include "app/WindowMatch.h"

#include <algorithm>
#include <bit>
#include <numbers>
#include <numeric>
#include <tuple>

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

/// A long region is correlated in blocks this many windows long, rounded up to a power of two: long enough that most
/// of each block's transform gives distances, short enough that its error bound follows the values nearby.
constexpr std::size_t kBlockWindows = 4;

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

/// The channels (each a range of floats, less its channel's offset), two by two, as the real and imaginary parts of
/// `length` values; zeros after the end.
void Pack(std::span<const auto> channels, std::span<const double> offsets, std::size_t pair, std::size_t length,
          PreciseFft::Values& packed) {
    packed.assign(length, {});
    const auto& real = channels[2 * pair];
    for (std::size_t i = 0; i < real.size(); ++i) packed[i].real(real[i] - offsets[2 * pair]);
    if (2 * pair + 1 == channels.size()) return;
    const auto& imag = channels[2 * pair + 1];
    for (std::size_t i = 0; i < imag.size(); ++i) packed[i].imag(imag[i] - offsets[2 * pair + 1]);
}

/// The spectrum of each channel (a range of floats, less its channel's offset) over `length` values, zeros after the
/// end: two channels at a time in one transform.
std::vector<PreciseFft::Values> Spectra(PreciseFft& fft, std::span<const auto> channels,
                                        std::span<const double> offsets, std::size_t length) {
    std::vector<PreciseFft::Values> spectra(channels.size());
    for (std::size_t pair = 0; 2 * pair < channels.size(); ++pair) {
        PreciseFft::Values& packed = spectra[2 * pair];
        Pack(channels, offsets, pair, length, packed);
        fft.Transform(packed, false);
        if (2 * pair + 1 == channels.size()) break;
        // The packed spectrum holds two real signals' spectra: the even and the odd part about 0.
        PreciseFft::Values& odd = spectra[2 * pair + 1];
        odd.resize(length);
        for (std::size_t k = 0; k <= length / 2; ++k) {
            const std::size_t mirror = (length - k) % length;
            const auto [atK, atMirror] = std::pair(packed[k], packed[mirror]);
            std::tie(packed[k], odd[k]) = Unpack(atK, atMirror);
            std::tie(packed[mirror], odd[mirror]) = Unpack(atMirror, atK);
        }
    }
    return spectra;
}

/// As SquaredDistance for `kLanes` windows at once, whose values at i are the `kLanes` floats from `lanes(i)` on; given
/// up once `least` of the sums reaches the limit.
template <typename LaneValues, typename Least>
bool LaneDistances(std::span<const float> values, LaneValues lanes, float limit, Least least, Lanes& result) {
    Lanes sums{};
    for (std::size_t first = 0; first < values.size(); first += kStretch) {
        for (std::size_t i = first; i < std::min(first + kStretch, values.size()); ++i) {
            const float* const lane = lanes(i);
#pragma GCC unroll 4
            for (int k = 0; k < kLanes; ++k) {
                const float difference = values[i] - lane[k];
                sums[k] += difference * difference;
            }
        }
        if (least(sums) >= limit) return false;
    }
    result = sums;
    return true;
}

}  // namespace

bool SlidingDistances(std::span<const float> values, std::span<const float> region, float limit, const Lanes& ignored,
                      Lanes& result) {
    const auto least = [&](const Lanes& sums) {
        float value = kNoLimit;
        for (int k = 0; k < kLanes; ++k) value = std::min(value, sums[k] + ignored[k]);
        return value;
    };
    return LaneDistances(
        values, [&](std::size_t i) { return region.data() + i; }, limit, least, result);
}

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
            const std::vector<Lanes>& lanes = group[channel];
            promising = LaneDistances(
                window[channel], [&](std::size_t i) { return lanes[i].data(); }, best.GetLimit(channel),
                [](const Lanes& partial) { return std::ranges::min(partial); }, sums[channel]);
        }
        for (int lane = 0; promising && lane < std::min(kGroupSize, count_ - first); ++lane) {
            best.Offer(a, first + lane, [&](int channel, float /*limit*/) { return sums[channel][lane]; });
        }
        first += kGroupSize;
    }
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
      least_(region.size(), std::vector<double>(count)),
      known_(region.size(), std::vector<std::optional<float>>(count)),
      runs_(region.size()) {
    for (int channel = 0; channel < channels_; ++channel) {
        const std::vector<float>& values = region[channel];
        std::vector<int>& runs = runs_[channel];
        runs.assign(values.size(), 1);
        for (std::size_t i = values.size() - 1; i-- > 0;) {
            if (values[i] == values[i + 1]) runs[i] = runs[i + 1] + 1;
        }
    }

    // Long enough that no product of the correlation wraps around; a long region in blocks of a few windows.
    const std::size_t frames = region.front().size();
    length_ = std::min(std::bit_ceil(std::max<std::size_t>(frames, 2)),
                       std::bit_ceil(kBlockWindows * static_cast<std::size_t>(window_)));
    const int perBlock = static_cast<int>((length_ - window_) / step_) + 1;
    for (int first = 0; first < count_; first += perBlock) {
        Block& block = blocks_.emplace_back();
        block.firstWindow = first;
        block.windows = std::min(perBlock, count_ - first);
        block.firstValue = static_cast<std::size_t>(first) * step_;
        block.values = std::min(length_, frames - block.firstValue);
        for (int channel = 0; channel < channels_ && block.even; ++channel) {
            for (int j = first; j < first + block.windows && block.even; ++j) {
                block.even = runs_[channel][static_cast<std::size_t>(j) * step_] >= window_;
            }
        }
    }
}

void LeastDistances::Prepare(Block& block) {
    std::vector<std::span<const float>> values;
    block.squares.resize(channels_);
    block.energy.assign(channels_, 0);
    block.magnitude.assign(channels_, 0);
    for (int channel = 0; channel < channels_; ++channel) {
        values.push_back(std::span(values_[channel]).subspan(block.firstValue, block.values));
        std::vector<double>& squares = block.squares[channel];
        squares.assign(1, 0);
        for (const double value : values.back()) {
            const double varying = value - offsets_[channel];
            squares.push_back(squares.back() + varying * varying);
            block.magnitude[channel] += std::abs(varying);
        }
        block.energy[channel] = squares.back();
    }
    block.spectra = Spectra(fft_, std::span<const std::span<const float>>(values), offsets_, length_);
}

void LeastDistances::Measure(std::span<const std::span<const float>> window, int first, int count) {
    if (count < 0) count = count_ - first;
    if (offsets_.empty()) {
        // A float, so that a float less it is exact wherever the two lie within a factor of 2^29 of each other.
        for (const std::span<const float> channel : window) {
            offsets_.push_back(static_cast<float>(std::accumulate(channel.begin(), channel.end(), 0.0) /
                                                  static_cast<double>(std::max<std::size_t>(channel.size(), 1))));
        }
    }

    std::vector<double> energy(channels_);
    std::vector<double> magnitude(channels_);
    for (int channel = 0; channel < channels_; ++channel) {
        for (const double value : window[channel]) {
            const double varying = value - offsets_[channel];
            energy[channel] += varying * varying;
            magnitude[channel] += std::abs(varying);
        }
        MeasureEven(channel, window[channel], first, count);
    }

    const double logLength = std::max(std::log2(static_cast<double>(length_)), 1.0);
    // A sum of squares in single precision is never lower than the exact one by more than this share.
    const double rounding = 1 - 2 * (window_ + 2) * kFloatRounding;
    std::vector<PreciseFft::Values> spectra;  // the window's, when first needed
    PreciseFft::Values products(length_);
    for (Block& block : blocks_) {
        const int from = std::max(first, block.firstWindow);
        const int to = std::min(first + count, block.firstWindow + block.windows);
        if (from >= to || block.even) continue;
        if (block.spectra.empty()) Prepare(block);
        if (spectra.empty()) spectra = Spectra(fft_, window, offsets_, length_);

        double size = 0;  // what the correlation's error grows with
        for (int channel = 0; channel < channels_; ++channel) {
            size += (std::sqrt(energy[channel]) + std::sqrt(block.energy[channel])) *
                    (magnitude[channel] + block.magnitude[channel]);
        }
        for (std::size_t pair = 0; 2 * pair < spectra.size(); ++pair) {
            // Two channels' correlations in one inverse transform: one as the real and one as the imaginary part.
            const bool twin = 2 * pair + 1 < spectra.size();
            const PreciseFft::Values& a0 = spectra[2 * pair];
            const PreciseFft::Values& b0 = block.spectra[2 * pair];
            if (!twin) {
                for (std::size_t k = 0; k < length_; ++k) products[k] = Times(std::conj(a0[k]), b0[k]);
            } else {
                const PreciseFft::Values& a1 = spectra[2 * pair + 1];
                const PreciseFft::Values& b1 = block.spectra[2 * pair + 1];
                for (std::size_t k = 0; k < length_; ++k) {
                    const Complex odd = Times(std::conj(a1[k]), b1[k]);
                    products[k] = Times(std::conj(a0[k]), b0[k]) + Complex(-odd.imag(), odd.real());
                }
            }
            fft_.Transform(products, true);

            for (int side = 0; side < (twin ? 2 : 1); ++side) {
                const int channel = static_cast<int>(2 * pair) + side;
                const std::vector<double>& squares = block.squares[channel];
                // The last term also holds what taking the offset may round away: at most 4 eps of those energies.
                const double error = kTransformError * logLength * size +
                                     4 * kDoubleEpsilon * static_cast<double>(length_ + window_ + 1) *
                                         (block.energy[channel] + energy[channel]);
                for (int j = from; j < to; ++j) {
                    if (known_[channel][j]) continue;
                    const std::size_t local = static_cast<std::size_t>(j - block.firstWindow) * step_;
                    const double product = side == 0 ? products[local].real() : products[local].imag();
                    const double distance = energy[channel] + squares[local + window_] - squares[local] - 2 * product;
                    least_[channel][j] = (distance - error) * rounding;
                }
            }
        }
    }
}

void LeastDistances::MeasureEven(int channel, std::span<const float> window, int first, int count) {
    // Each value is summed up once.
    std::vector<std::pair<float, float>> sums;
    for (int j = first; j < first + count; ++j) {
        const std::size_t firstValue = static_cast<std::size_t>(j) * step_;
        if (runs_[channel][firstValue] < window_) {
            known_[channel][j].reset();
            continue;
        }
        const float value = values_[channel][firstValue];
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
