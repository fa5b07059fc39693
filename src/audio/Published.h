#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace vorlane {

/// A value that one thread replaces and any number of threads read without locking or allocating.
///
/// Set returns only when nobody is reading the previous value any more, so whatever that pointed to may then be
/// destroyed. It must therefore not be called from inside Read.
template <class T>
class Published {
public:
    /// Any thread: calls `use` with the value and returns its result.
    template <class Use>
    decltype(auto) Read(Use&& use) const {
        const Reader reader(*this);
        return std::forward<Use>(use)(values_[reader.slot]);
    }

    /// The writing thread only.
    const T& Get() const { return values_[current_]; }

    /// The writing thread only.
    void Set(T value) {
        const int previous = current_;
        values_[1 - previous] = std::move(value);
        current_ = 1 - previous;
        while (readers_[previous] != 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

private:
    /// Counts itself on the current slot for as long as it lives.
    struct Reader {
        explicit Reader(const Published& published) : owner(published) {
            for (;;) {
                slot = owner.current_;
                ++owner.readers_[slot];
                if (slot == owner.current_) return;
                --owner.readers_[slot];  // Replaced meanwhile: the writer may not have seen this reader.
            }
        }
        ~Reader() { --owner.readers_[slot]; }

        const Published& owner;
        int slot = 0;
    };

    std::array<T, 2> values_{};
    std::atomic<int> current_ = 0;
    mutable std::array<std::atomic<int>, 2> readers_{};
};

}  // namespace vorlane
