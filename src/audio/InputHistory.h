#pragma once

#include <vector>

namespace vorlane {

/// The latest input, so that a take can begin before the block that triggered it. One thread at a time.
class InputHistory {
public:
    /// How many frames before a block are kept.
    static constexpr int kReach = 8192;

    InputHistory();

    /// Adds at most kMaxBlockFrames interleaved stereo frames and returns their copy, which is good until the next
    /// call. The kReach frames before it in memory are those before it in time; silence, at first.
    const float* Append(const float* frames, int count);

private:
    std::vector<float> samples_;  ///< A ring, twice in a row: no stretch of it is ever split by the wrap.
    int end_ = 0;                 ///< Where the next sample goes.
};

}  // namespace vorlane
