#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane {

/// Carries the input to the output a little later, so that the musician hears what is recorded.
///
/// One thread writes and one reads. They may belong to two devices whose clocks drift apart: a reader that runs dry
/// plays silence, and one that falls behind skips ahead.
class MonitorRing {
public:
    /// Room for `blocks` blocks of `blockSamples` samples. The output starts `blocks - 1` blocks behind the input.
    MonitorRing(int blocks, int blockSamples);

    /// Empties the ring. Neither side may be running.
    void Clear();

    void Write(const float* samples, int count);
    void Read(float* samples, int count);

private:
    int lagBlocks_;
    std::vector<std::atomic<float>> samples_;
    std::atomic<std::int64_t> written_ = 0;
    std::optional<std::int64_t> read_;  ///< Below 0 while it plays the silence from before the first block.
};

}  // namespace vorlane
