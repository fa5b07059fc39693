#pragma once

namespace vorlane::platform {

/// A flag that one thread raises and another sleeps on. Raising it neither locks nor allocates, so the audio thread
/// may do it.
class WakeUp {
public:
    WakeUp();
    ~WakeUp();
    WakeUp(const WakeUp&) = delete;
    WakeUp& operator=(const WakeUp&) = delete;

    void Raise();
    void Clear();
    /// Sleeps until the flag is raised, at most `ms` milliseconds, and leaves it as it is. True when it is raised.
    bool Wait(int ms);
    /// For event loops: readable while the flag is raised.
    int GetDescriptor() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace vorlane::platform
