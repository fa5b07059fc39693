#include "app/WindowMatch.h"

#include <algorithm>

namespace vorlane {
namespace {

/// Values added between two looks at the limit.
constexpr std::size_t kStretch = 32;

}  // namespace

float SquaredDistance(std::span<const float> a, std::span<const float> b, float limit) {
    float sum = 0;
    for (std::size_t i = 0; i < a.size() && sum < limit; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

void WindowBank::Add(Window window) {
    const int lane = count_++ % kGroupSize;
    if (lane == 0) groups_.emplace_back();
    for (int channel = 0; channel < channels_; ++channel) {
        std::vector<Lanes>& values = groups_.back()[channel];
        values.resize(window_);
        for (int i = 0; i < window_; ++i) values[i][lane] = window[channel][i];
    }
}

void WindowBank::OfferAll(int a, Window window, BestMatch& best) const {
    for (int first = 0; const Group& group : groups_) {
        std::array<Lanes, SampleFormat::kMaxChannels> sums;
        bool promising = true;
        for (int channel = 0; promising && channel < channels_; ++channel) {
            promising = GroupDistances(window[channel], group[channel], best.GetLimit(channel), sums[channel]);
        }
        for (int lane = 0; promising && lane < std::min(kGroupSize, count_ - first); ++lane) {
            best.Offer(a, first + lane, [&](int channel, float /*limit*/) { return sums[channel][lane]; });
        }
        first += kGroupSize;
    }
}

bool WindowBank::GroupDistances(std::span<const float> values, std::span<const Lanes> group, float limit,
                                Lanes& result) {
    Lanes sums{};
    for (std::size_t first = 0; first < values.size(); first += kStretch) {
        for (std::size_t i = first; i < std::min(first + kStretch, values.size()); ++i) {
#pragma GCC unroll 4
            for (int lane = 0; lane < kGroupSize; ++lane) {
                const float difference = values[i] - group[i][lane];
                sums[lane] += difference * difference;
            }
        }
        if (std::ranges::min(sums) >= limit) return false;
    }
    result = sums;
    return true;
}

}  // namespace vorlane
