#pragma once

#include <algorithm>
#include <array>
#include <vector>

namespace vorlane {

/// Gathers short driver blocks into longer ones, in two banks that take turns. One thread at a time.
class RecordBanks {
public:
    RecordBanks(int frames, int channels) : frames_(frames), channels_(channels) {
        for (std::vector<float>& bank : banks_) bank.resize(static_cast<std::size_t>(frames) * channels);
    }

    /// Drops what has been gathered.
    void Clear() { current_ = filled_ = 0; }

    /// Adds a block of any length, and calls `deliver(bank, frames, channels)` for each bank that it fills.
    /// Channels that the banks have no room for are left out.
    template <class Deliver>
    void Add(const float* block, int frames, int channels, Deliver deliver) {
        for (int i = 0; i < frames; ++i, block += channels) {
            std::vector<float>& bank = banks_[current_];
            std::copy_n(block, std::min(channels, channels_), &bank[filled_ * channels_]);
            if (++filled_ < frames_) continue;
            filled_ = 0;
            current_ = 1 - current_;
            deliver(bank.data(), frames_, channels_);
        }
    }

private:
    const int frames_;
    const int channels_;
    std::array<std::vector<float>, 2> banks_;
    int current_ = 0;
    int filled_ = 0;
};

}  // namespace vorlane
