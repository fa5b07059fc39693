#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace vorlane::platform {

/// Keeps a library's thread out of our code while that is being changed or destroyed. It starts closed.
///
/// Pass belongs to that one thread, and never waits. Open and Close belong to the owner.
class CallbackGate {
public:
    /// Makes the call if the gate is open, and tells whether it did.
    template <class Call>
    bool Pass(Call call) {
        inside_ = true;
        const bool open = open_;
        if (open) call();
        inside_ = false;
        return open;
    }

    void Open() { open_ = true; }
    /// Returns when a call that is under way has ended.
    void Close() {
        open_ = false;
        while (inside_) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

private:
    std::atomic<bool> open_ = false;
    std::atomic<bool> inside_ = false;
};

}  // namespace vorlane::platform
