#pragma once

namespace vorlane {

/// Every block in the engine is interleaved stereo, 32-bit float.
inline constexpr int kEngineChannels = 2;
inline constexpr int kEngineBits = 32;

/// The longest block that a driver hands to a source or a target in one call.
inline constexpr int kMaxBlockFrames = 8192;

}  // namespace vorlane
