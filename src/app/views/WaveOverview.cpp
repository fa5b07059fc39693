/*
 * Reduces a sample to the lowest and highest value of each block, channel by channel, and answers
 * queries from those blocks alone. Build must run before GetExtent, which indexes the lists that
 * it fills.
 */
#include "app/views/WaveOverview.h"

#include <algorithm>

#include "audio/MemoSamp.h"

namespace vorlane {
namespace {

constexpr std::int64_t kChunkFrames = 8192;
// A chunk holds 8192 / 64 = 128 whole blocks, so only the sample's last block can be short.
// Otherwise blocks would be cut at chunk borders, and dividing a frame by kBlockFrames would find
// the wrong one.
static_assert(kChunkFrames % WaveOverview::kBlockFrames == 0);

}  // namespace

WaveExtent WaveExtent::Of(std::span<const std::int16_t> frames, int channel, int channels) {
    WaveExtent extent;
    for (std::size_t i = channel; i < frames.size(); i += channels) {
        extent.min = std::min(extent.min, frames[i]);
        extent.max = std::max(extent.max, frames[i]);
    }
    return extent;
}

void WaveOverview::Build(const MemoSamp& source) {
    const SampleFormat format = source.GetFormat();
    const std::size_t blockLength = kBlockFrames * format.channels;
    channels_.assign(format.channels, {});

    std::vector<std::int16_t> chunk;
    for (std::int64_t first = 0; first < format.size; first += kChunkFrames) {
        chunk.resize(std::min(kChunkFrames, format.size - first) * format.channels);
        source.GetSamples(chunk, first);
        for (std::size_t offset = 0; offset < chunk.size(); offset += blockLength) {
            const auto block = std::span(chunk).subspan(offset, std::min(blockLength, chunk.size() - offset));
            for (int channel = 0; channel < format.channels; ++channel) {
                channels_[channel].push_back(WaveExtent::Of(block, channel, format.channels));
            }
        }
    }
}

WaveExtent WaveOverview::GetExtent(int channel, std::int32_t frame, int count) const {
    const std::vector<WaveExtent>& blocks = channels_[channel];
    // For an empty channel size() - 1 wraps to a huge number, the loop visits nothing, and the
    // result keeps its initial values, with min above max.
    const std::size_t first = std::min<std::size_t>(frame / kBlockFrames, blocks.size() - 1);
    WaveExtent extent;
    for (std::size_t i = first; i < std::min(first + count, blocks.size()); ++i) {
        extent.min = std::min(extent.min, blocks[i].min);
        extent.max = std::max(extent.max, blocks[i].max);
    }
    return extent;
}

}  // namespace vorlane
