#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace vorlane {

/// A queue from any number of threads to one, which neither locks nor allocates. Each writer's items keep their order.
template <typename T, std::size_t kCapacity>
class MpscQueue {
public:
    /// Any thread. False when the queue is full.
    [[nodiscard]] bool Push(const T& item) {
        std::size_t position = claimed_.load();
        while (true) {
            Slot& slot = slots_[position % kCapacity];
            const std::size_t turn = slot.turn.load(std::memory_order_acquire);
            if (turn < WriterTurn(position)) return false;
            if (claimed_.compare_exchange_weak(position, position + 1)) {
                slot.item = item;
                slot.turn.store(turn + 1, std::memory_order_release);
                return true;
            }
        }
    }

    /// Reader's thread. Nothing when the queue is empty, or while its oldest item is still being written.
    std::optional<T> Pop() {
        Slot& slot = slots_[read_ % kCapacity];
        if (slot.turn.load(std::memory_order_acquire) != WriterTurn(read_) + 1) return std::nullopt;
        std::optional<T> item = slot.item;
        slot.turn.store(WriterTurn(read_ + kCapacity), std::memory_order_release);
        ++read_;
        return item;
    }

    /// Reader's thread. Counts the items that are still being written, too.
    std::size_t Size() const { return claimed_.load() - read_; }

private:
    /// On each lap of the ring a slot belongs first to a writer (even turn), then to the reader (odd turn).
    struct Slot {
        std::atomic<std::size_t> turn = 0;
        T item{};
    };

    static std::size_t WriterTurn(std::size_t position) { return position / kCapacity * 2; }

    std::array<Slot, kCapacity> slots_{};
    std::atomic<std::size_t> claimed_ = 0;
    std::size_t read_ = 0;
};

}  // namespace vorlane
