#pragma once

#include <mutex>

namespace vorlane {

/// A lock for threads that may wait, which the audio thread may not. It is ready as soon as it is constructed.
class ZekMutex {
public:
    bool MutexInit() { return true; }
    void MutexLock() { mutex_.lock(); }
    void MutexUnlock() { mutex_.unlock(); }

    /// Locks until the result goes out of scope.
    [[nodiscard]] std::unique_lock<std::mutex> MutexScope() { return std::unique_lock(mutex_); }

private:
    std::mutex mutex_;
};

}  // namespace vorlane
