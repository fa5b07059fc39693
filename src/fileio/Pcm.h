#pragma once

// Conversion between stored PCM samples and the engine's floats. Nothing here locks or allocates: any thread.
//
// Each function converts as many samples as both spans hold and returns that number. The spans must not overlap.
// A width other than 8, 16, 24 or 32 bits converts nothing.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlane {

/// How one sample is stored. 8, 16 and 24 bits are integers, 32 bits is a float. 8-bit samples are unsigned when
/// little-endian (WAV) and signed when big-endian (AIFF).
struct PcmFormat {
    int bits = 16;
    std::endian order = std::endian::little;

    constexpr int BytesPerSample() const { return bits / 8; }
};

/// The integer that stands for 1.0: 127, 32767 or 8388607.
constexpr float PcmFullScale(int bits) {
    return static_cast<float>((std::int64_t{1} << (bits - 1)) - 1);
}

/// A 16-bit sample as DecodePcm converts it.
constexpr float PcmToFloat(std::int16_t sample) {
    return static_cast<float>(sample) * (1.0f / PcmFullScale(16));
}

/// Integers are multiplied by 1 / PcmFullScale. Floats pass as they are, except that NaN becomes silence and an
/// infinity full scale.
std::size_t DecodePcm(std::span<const std::uint8_t> bytes, PcmFormat format, std::span<float> samples);
/// The same, with the integer that stands for 1.0 given by the caller.
std::size_t DecodePcm(std::span<const std::uint8_t> bytes, PcmFormat format, std::span<float> samples, float fullScale);
/// 24-bit samples keep their upper two bytes; floats are converted as by EncodePcm.
std::size_t DecodePcm(std::span<const std::uint8_t> bytes, PcmFormat format, std::span<std::int16_t> samples);

/// For integers the sample is clamped to -1..1, multiplied by PcmFullScale and truncated toward zero. Floats keep
/// their headroom. NaN becomes silence and an infinity full scale.
std::size_t EncodePcm(std::span<const float> samples, PcmFormat format, std::span<std::uint8_t> bytes);

}  // namespace vorlane
