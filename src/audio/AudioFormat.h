#pragma once

#include <cmath>

namespace vorlane {

/// Every block in the engine is interleaved stereo, 32-bit float.
inline constexpr int kEngineChannels = 2;
inline constexpr int kEngineBits = 32;

/// The longest block that a driver hands to a source or a target in one call.
inline constexpr int kMaxBlockFrames = 8192;

/// The level of a sample. A NaN or an infinity has none: it would stay in a peak or an envelope for good.
inline float Magnitude(float sample) {
    return std::isfinite(sample) ? std::abs(sample) : 0.0f;
}

}  // namespace vorlane
