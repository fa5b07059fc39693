/*
 * Keeps recent input in a ring that is written twice, so that a block and the frames before it can
 * be read through one pointer.
 */
#include "audio/InputHistory.h"

#include <algorithm>

#include "audio/AudioFormat.h"

namespace vorlane {
namespace {

constexpr int kRingSamples = (InputHistory::kReach + kMaxBlockFrames) * kEngineChannels;

}  // namespace

InputHistory::InputHistory() : samples_(2 * kRingSamples) {}

const float* InputHistory::Append(const float* frames, int count) {
    const int total = count * kEngineChannels;
    for (int done = 0; done < total;) {
        const int piece = std::min(total - done, kRingSamples - end_);
        std::copy_n(frames + done, piece, &samples_[end_]);
        std::copy_n(frames + done, piece, &samples_[kRingSamples + end_]);
        end_ = (end_ + piece) % kRingSamples;
        done += piece;
    }
    // If the block has just wrapped, it begins in the first copy and runs on into the second.
    return &samples_[kRingSamples + end_ - total];
}

}  // namespace vorlane
