#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace vorlane {

class MemoSamp;

/// The lowest and the highest value in a stretch of one channel.
struct WaveExtent {
    static constexpr std::int16_t kFullScale = std::numeric_limits<std::int16_t>::max();

    /// Of one channel of interleaved frames.
    static WaveExtent Of(std::span<const std::int16_t> frames, int channel, int channels);

    std::int16_t min = kFullScale;
    std::int16_t max = -kFullScale;

    bool operator==(const WaveExtent&) const = default;
};

/// A sample boiled down to its extent in each block of frames, so that drawing it takes no longer when it is long.
class WaveOverview {
public:
    static constexpr int kBlockFrames = 64;

    /// Reads all that the source has loaded.
    void Build(const MemoSamp& source);

    /// Over `count` blocks from the one that holds `frame`, or as many as are left. Beyond the end: the last block.
    WaveExtent GetExtent(int channel, std::int32_t frame, int count) const;

private:
    std::vector<std::vector<WaveExtent>> channels_;
};

}  // namespace vorlane
