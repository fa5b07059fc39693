#pragma once

#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/AudioSystem.h"

namespace vorlane::test {

/// Audio devices whose clock is the test: a cycle runs when it calls Step, and on the thread that does so.
///
///     auto device = std::make_shared<FakeAudioSystem>(512);
///     AudioDevCore driver(device);
///     ... Init, Open, SetAudioTarget, Start ...
///     device->Step(stereoFrames);
class FakeAudioSystem : public platform::AudioSystem {
public:
    static constexpr const char* kDeviceName = "Fake Interface";

    /// A 24-bit device that takes 44.1, 48, 88.2 and 96 kHz.
    static platform::AudioDeviceInfo Device(std::string name, int inputs = 2, int outputs = 2);

    /// One stereo device. Its streams insist on `blockFrames`; with 0 they take what they are asked for.
    explicit FakeAudioSystem(int blockFrames = 0) : FakeAudioSystem({Device(kDeviceName)}, blockFrames) {}
    explicit FakeAudioSystem(std::vector<platform::AudioDeviceInfo> devices, int blockFrames = 0);

    /// Runs one cycle as long as `input`, which interleaves all input channels of the open device, and returns all
    /// its output channels until the next cycle. Empty, with nothing run, unless a stream is running. A cycle of at
    /// most BlockFrames() allocates nothing.
    std::span<const float> Step(std::span<const float> input);
    /// Runs one block of silence.
    std::span<const float> Step();

    /// The server goes away: the open stream is lost, and nothing opens until Revive.
    void Die();
    void Revive();

    bool IsOpen() const;
    bool IsRunning() const;
    int OpenCount() const;
    int BlockFrames() const;
    /// What the last stream was opened with.
    platform::AudioStreamRequest Request() const;

    std::vector<platform::AudioDeviceInfo> ListDevices() override { return devices_; }
    platform::AudioOpenResult Open(const platform::AudioStreamRequest& request) override;

private:
    class Stream;
    enum class State { kClosed, kStopped, kRunning, kLost };

    const platform::AudioDeviceInfo* Find(const std::string& name) const;
    std::span<const float> RunCycle(std::span<const float> input);

    const std::vector<platform::AudioDeviceInfo> devices_;
    const int forcedBlockFrames_;

    mutable std::mutex mutex_;
    State state_ = State::kClosed;
    bool dead_ = false;
    int openCount_ = 0;
    int blockFrames_ = 0;
    int deviceInputs_ = 0;
    int deviceOutputs_ = 0;
    platform::AudioStreamRequest request_;
    std::vector<float> silence_;
    std::vector<float> streamInput_;
    std::vector<float> streamOutput_;
    std::vector<float> deviceOutput_;
};

}  // namespace vorlane::test
