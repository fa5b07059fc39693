/*
 * Passes samples from a writer to a reader through a ring, using running counts that are reduced
 * to an index only on access.
 */
#include "audio/MonitorRing.h"

#include <algorithm>

namespace vorlane {

MonitorRing::MonitorRing(int blocks, int blockSamples)
    : lagBlocks_(std::max(blocks - 1, 1)), samples_(static_cast<std::size_t>(blocks) * blockSamples) {}

void MonitorRing::Clear() {
    written_ = 0;
    read_.reset();
}

void MonitorRing::Write(const float* samples, int count) {
    const std::int64_t start = written_;
    for (int i = 0; i < count; ++i)
        samples_[(start + i) % samples_.size()].store(samples[i], std::memory_order_relaxed);
    // Stored after the samples, so a reader that sees the new count also finds them.
    written_ = start + count;
}

void MonitorRing::Read(float* samples, int count) {
    const std::int64_t written = written_;
    const std::int64_t oldest = written - std::ssize(samples_);
    // With 4 blocks of 256, a first read after one write starts at 256 - 768 = -512: two silent
    // blocks, then the input.
    if (!read_ || *read_ < oldest) read_ = written - static_cast<std::int64_t>(lagBlocks_) * count;

    std::fill_n(samples, count, 0.0f);
    if (*read_ + count > written) return;
    for (int i = 0; i < count; ++i) {
        const std::int64_t position = *read_ + i;
        if (position >= 0 && position >= oldest) samples[i] = samples_[position % samples_.size()];
    }
    *read_ += count;
}

}  // namespace vorlane
