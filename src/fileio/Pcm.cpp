/*
 * Converts between stored samples and floats or 16-bit integers. The public functions hand a small
 * lambda to ForEachSample, which picks the width, then the byte order, and runs the loop with a
 * matching Codec. Codec::Load leaves a sample in the top bits of a 32-bit word, while Codec::Store
 * takes it from the low bits, so decoding shifts down and encoding does not. Nothing is kept
 * between calls.
 */
#include "fileio/Pcm.h"

#include <algorithm>
#include <cmath>

namespace vorlane {
namespace {

/// One way of storing a sample, fixed at compile time so that the loops over a block hold no decisions.
template <int kBits, std::endian kOrder>
struct Codec {
    static constexpr std::size_t kBytes = kBits / 8;
    static constexpr bool kIsFloat = kBits == 32;
    static constexpr int kUnusedBits = 32 - kBits;
    /// Flipping the top bit turns the unsigned bytes of a WAV file into signed ones, and back.
    static constexpr std::uint32_t kSignFlip = kBits == 8 && kOrder == std::endian::little ? 0x80 : 0;

    static constexpr std::size_t ShiftOf(std::size_t byte) {
        // For 24-bit big-endian, bytes 0, 1 and 2 are shifted by 16, 8 and 0 bits; for
        // little-endian by 0, 8 and 16.
        return 8 * (kOrder == std::endian::little ? byte : kBytes - 1 - byte);
    }

    /// The sample in the upper bits of the result.
    static std::int32_t Load(const std::uint8_t* bytes) {
        std::uint32_t word = 0;
#pragma GCC unroll 4
        for (std::size_t i = 0; i < kBytes; ++i) word |= std::uint32_t{bytes[i]} << ShiftOf(i);
        // Moving the sample to the top puts its sign in bit 31, so a later right shift extends the
        // sign. An 8-bit WAV byte of 0x80 becomes 0, and 0x00 becomes the lowest negative value.
        return static_cast<std::int32_t>((word ^ kSignFlip) << kUnusedBits);
    }

    /// Stores the lower bits of `value`.
    static void Store(std::int32_t value, std::uint8_t* bytes) {
        const std::uint32_t word = static_cast<std::uint32_t>(value) ^ kSignFlip;
#pragma GCC unroll 4
        for (std::size_t i = 0; i < kBytes; ++i) bytes[i] = static_cast<std::uint8_t>(word >> ShiftOf(i));
    }
};

float Clamped(float sample) {
    // NaN needs its own test: it would pass through min and max, and converting it to an integer
    // is undefined.
    return std::isnan(sample) ? 0.0f : std::min(std::max(sample, -1.0f), 1.0f);
}

float Finite(float sample) {
    return std::isfinite(sample) ? sample : Clamped(sample);
}

template <int kBits>
std::int32_t Quantise(float sample) {
    constexpr float kFullScale = PcmFullScale(kBits);
    // At 16 bits, 0.5 gives 16383.5 and is cut to 16383, and -1 gives -32767, so -32768 is not
    // produced.
    return static_cast<std::int32_t>(Clamped(sample) * kFullScale);
}

/// Calls `convert(codec, index)` for each sample that both sides hold, and returns their number.
template <int kBits, typename Convert>
std::size_t ForEachSampleOfWidth(std::endian order, std::size_t byteCount, std::size_t sampleCount, Convert convert) {
    const std::size_t count = std::min(sampleCount, byteCount / (kBits / 8));
    if (order == std::endian::little) {
        for (std::size_t i = 0; i < count; ++i) convert(Codec<kBits, std::endian::little>{}, i);
    } else {
        for (std::size_t i = 0; i < count; ++i) convert(Codec<kBits, std::endian::big>{}, i);
    }
    return count;
}

template <typename Convert>
std::size_t ForEachSample(PcmFormat format, std::size_t byteCount, std::size_t sampleCount, Convert convert) {
    switch (format.bits) {
        case 8: return ForEachSampleOfWidth<8>(format.order, byteCount, sampleCount, convert);
        case 16: return ForEachSampleOfWidth<16>(format.order, byteCount, sampleCount, convert);
        case 24: return ForEachSampleOfWidth<24>(format.order, byteCount, sampleCount, convert);
        case 32: return ForEachSampleOfWidth<32>(format.order, byteCount, sampleCount, convert);
        default: return 0;
    }
}

}  // namespace

std::size_t DecodePcm(std::span<const std::uint8_t> bytes, PcmFormat format, std::span<float> samples) {
    // PcmFullScale shifts by bits - 1, so the range is checked before it is called. A width such
    // as 12 passes here but converts nothing in ForEachSample.
    if (format.bits < 8 || format.bits > 32) return 0;
    return DecodePcm(bytes, format, samples, PcmFullScale(format.bits));
}

std::size_t DecodePcm(std::span<const std::uint8_t> bytes, PcmFormat format, std::span<float> samples,
                      float fullScale) {
    const float step = 1.0f / fullScale;
    return ForEachSample(format, bytes.size(), samples.size(), [=]<typename C>(C, std::size_t i) {
        const std::int32_t word = C::Load(&bytes[i * C::kBytes]);
        samples[i] =
            C::kIsFloat ? Finite(std::bit_cast<float>(word)) : static_cast<float>(word >> C::kUnusedBits) * step;
    });
}

std::size_t DecodePcm(std::span<const std::uint8_t> bytes, PcmFormat format, std::span<std::int16_t> samples) {
    return ForEachSample(format, bytes.size(), samples.size(), [=]<typename C>(C, std::size_t i) {
        const std::int32_t word = C::Load(&bytes[i * C::kBytes]);
        // The top 16 bits are the result at each integer width: a 24-bit 0x123456 is loaded as
        // 0x12345600 and gives 0x1234.
        samples[i] = static_cast<std::int16_t>(C::kIsFloat ? Quantise<16>(std::bit_cast<float>(word)) : word >> 16);
    });
}

std::size_t EncodePcm(std::span<const float> samples, PcmFormat format, std::span<std::uint8_t> bytes) {
    return ForEachSample(format, bytes.size(), samples.size(), [=]<typename C>(C, std::size_t i) {
        // Decided at compile time, so Quantise is not instantiated for 32 bits, where full scale
        // would not fit an int32.
        if constexpr (C::kIsFloat) {
            C::Store(std::bit_cast<std::int32_t>(Finite(samples[i])), &bytes[i * C::kBytes]);
        } else {
            C::Store(Quantise<8 * C::kBytes>(samples[i]), &bytes[i * C::kBytes]);
        }
    });
}

}  // namespace vorlane
