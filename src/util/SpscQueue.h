#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <utility>

namespace vorlane {

/// A queue from one thread to one other, which neither locks nor allocates.
template <typename T, std::size_t kCapacity>
class SpscQueue {
public:
    /// Writer's thread. False when the queue is full.
    [[nodiscard]] bool Push(const T& item) {
        const std::size_t written = written_.load(std::memory_order_relaxed);
        if (written - read_.load(std::memory_order_acquire) == kCapacity) return false;
        items_[written % kCapacity] = item;
        written_.store(written + 1, std::memory_order_release);
        return true;
    }

    /// Reader's thread.
    std::optional<T> Pop() {
        const std::size_t read = read_.load(std::memory_order_relaxed);
        if (read == written_.load(std::memory_order_acquire)) return std::nullopt;
        std::optional<T> item = std::move(items_[read % kCapacity]);
        read_.store(read + 1, std::memory_order_release);
        return item;
    }

private:
    std::array<T, kCapacity> items_{};
    std::atomic<std::size_t> written_ = 0;
    std::atomic<std::size_t> read_ = 0;
};

}  // namespace vorlane
