#pragma once

#include <algorithm>
#include <cstdint>

#include "fileio/Pcm.h"

namespace vorlane {

/// What is known of the audio in a sample file. SampLoader fills it; a project's VlpSamp extends it.
struct SampleFormat {
    static constexpr int kMaxChannels = 2;
    static constexpr int kBothChannels = -1;

    std::int32_t bits = 0;  ///< 16 or 24 for integers, 32 for floats.
    std::int32_t rate = 0;
    std::int32_t channels = 0;
    bool bigEndian = false;
    std::int32_t size = 0;           ///< In frames.
    std::int32_t dataOffset = 0;     ///< Where the first frame lies in the file, in bytes.
    std::int32_t fileLoopStart = 0;  ///< The first loop that the file itself defines, in frames.
    std::int32_t fileLoopEnd = 0;
    float peakLeft = 0;  ///< The largest magnitude of each channel.
    float peakRight = 0;

    /// Whether this is audio that Vorlane can play and export.
    bool IsSupported() const {
        return (bits == 16 || bits == 24 || bits == 32) && channels >= 1 && channels <= kMaxChannels && rate > 0;
    }
    PcmFormat GetPcmFormat() const { return {bits, bigEndian ? std::endian::big : std::endian::little}; }
    int BytesPerFrame() const { return GetPcmFormat().BytesPerSample() * channels; }
    /// Where a frame lies in the file, in bytes.
    std::int64_t FrameOffset(std::int64_t frame) const { return dataOffset + frame * BytesPerFrame(); }

    /// Raises the peaks; it never lowers them.
    void SetPeak(float left, float right) {
        peakLeft = std::max(peakLeft, left);
        peakRight = std::max(peakRight, right);
    }
    /// Channel 0 is left, 1 right; kBothChannels gives the larger.
    float GetPeak(int channel) const {
        if (channel == kBothChannels) return std::max(peakLeft, peakRight);
        return channel == 0 ? peakLeft : peakRight;
    }

    bool operator==(const SampleFormat&) const = default;
};

}  // namespace vorlane
