/*
 * A radix-2 transform that works out of place. FFT copies its input into bit-reversed order, then
 * joins neighbouring halves of length 1, 2, 4 and so on within the output arrays, taking its
 * factors from the tables that Init builds. PowerSpectrum runs it into the member work arrays.
 */
#include "audio/ZelFft.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace vorlane {

using std::numbers::pi;

int ZelFft::NumberOfBitsNeeded(int n) {
    return std::countr_zero(static_cast<unsigned>(n));
}

// Moves bits from the low end of `i` into the low end of the result: 6 of 3 bits, 110, becomes
// 011, which is 3.
int ZelFft::ReverseBits(int i, int bits) {
    int reversed = 0;
    for (; bits > 0; --bits, i >>= 1) reversed = reversed << 1 | (i & 1);
    return reversed;
}

void ZelFft::Hanning(std::span<float> samples) {
    if (samples.size() < 2) return;
    // Dividing by one less than the size puts the last sample at a full turn, hence at 0: five
    // samples are scaled by 0, 0.5, 1, 0.5 and 0. A single sample would divide by zero.
    const double step = 2 * pi / static_cast<double>(samples.size() - 1);
    for (int i = 0; float& sample : samples) sample *= static_cast<float>(0.5 - 0.5 * std::cos(step * i++));
}

void ZelFft::Init(int n) {
    if (n <= std::ssize(reversed_)) return;
    tableBits_ = NumberOfBitsNeeded(n);
    reversed_.resize(n);
    for (int i = 0; i < n; ++i) reversed_[i] = ReverseBits(i, tableBits_);

    // Each from its own angle: a recurrence in single precision is percents off at these lengths.
    twiddles_.resize(n);
    // The factors depend on the half length alone, so shorter transforms can use the same table.
    // For half 4, entries 4 to 7 hold the angles 0, 45, 90 and 135 degrees.
    for (int half = 1; half < n; half *= 2) {
        for (int j = 0; j < half; ++j) twiddles_[half + j] = std::complex<float>(std::polar(1.0, pi * j / half));
    }
    real_.resize(n);
    imag_.resize(n);
}

int ZelFft::FastReverseBits(int i, int bits) const {
    // A table for more bits also serves fewer, once the surplus low zeros are shifted out: with 4
    // table bits, 3 is stored as 12, and for 3 bits 12 >> 1 gives 6.
    return bits <= tableBits_ && i < std::ssize(reversed_) ? reversed_[i] >> (tableBits_ - bits) : ReverseBits(i, bits);
}

void ZelFft::FFT(bool inverse, std::span<const float> realIn, std::span<const float> imagIn, std::span<float> realOut,
                 std::span<float> imagOut) {
    const int n = static_cast<int>(realIn.size());
    const int bits = NumberOfBitsNeeded(n);
    Init(n);
    const float scale = inverse ? 1.0f / static_cast<float>(n) : 1.0f;
    for (int i = 0; i < n; ++i) {
        const int place = FastReverseBits(i, bits);
        realOut[place] = realIn[i] * scale;
        imagOut[place] = imagIn.empty() ? 0 : imagIn[i] * scale;
    }

    // The table holds positive angles; negating the sine conjugates the factors for the inverse.
    const float direction = inverse ? -1.0f : 1.0f;
    for (int half = 1; half < n; half *= 2) {
        for (int block = 0; block < n; block += 2 * half) {
            for (int j = 0; j < half; ++j) {
                const float cosine = twiddles_[half + j].real();
                const float sine = twiddles_[half + j].imag() * direction;
                const int low = block + j;
                const int high = low + half;
                const float real = cosine * realOut[high] - sine * imagOut[high];
                const float imag = cosine * imagOut[high] + sine * realOut[high];
                // The high half is written first, since both results need the old low value.
                realOut[high] = realOut[low] - real;
                imagOut[high] = imagOut[low] - imag;
                realOut[low] += real;
                imagOut[low] += imag;
            }
        }
    }
}

void ZelFft::PowerSpectrum(std::span<const float> samples, std::span<float> power) {
    const std::size_t n = samples.size();
    // Sizes real_ and imag_ before they are passed as spans. The Init inside FFT then finds them
    // long enough and does not reallocate them under those spans.
    Init(static_cast<int>(n));
    FFT(false, samples, {}, real_, imag_);
    for (std::size_t i = 0; i < n; ++i) power[i] = real_[i] * real_[i] + imag_[i] * imag_[i];
    power[0] *= 2;
}

}  // namespace vorlane
