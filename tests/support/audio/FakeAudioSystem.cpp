/*
 * Plays the part of an audio system whose clock is the test: a block is processed when Step is
 * called, on the caller's thread. Open checks a request against the listed devices and hands out a
 * Stream, which moves the shared `state_` between stopped and running. Step then passes device
 * samples through the request's callback. State and buffers are guarded by `mutex_`, so streams
 * and tests may use different threads.
 */
#include "support/audio/FakeAudioSystem.h"

#include <algorithm>
#include <limits>

namespace vorlane::test {

using platform::AudioStatus;

class FakeAudioSystem::Stream : public platform::AudioStream {
public:
    // Keeps a reference, so the system must outlive its streams.
    explicit Stream(FakeAudioSystem& system) : system_(system) {}
    ~Stream() override {
        const std::scoped_lock lock(system_.mutex_);
        // Closing also clears a lost state, which is what makes a new Open possible after Revive.
        system_.state_ = State::kClosed;
    }

    int BlockFrames() const override { return system_.BlockFrames(); }
    AudioStatus Start() override { return Enter(State::kRunning) ? AudioStatus::kOk : AudioStatus::kNotRunning; }
    void Stop() override { Enter(State::kStopped); }
    bool IsLost() const override {
        const std::scoped_lock lock(system_.mutex_);
        return system_.state_ == State::kLost;
    }

private:
    bool Enter(State state) {
        const std::scoped_lock lock(system_.mutex_);
        // A lost stream stays lost: Start reports kNotRunning and Stop changes nothing.
        if (system_.state_ == State::kLost) return false;
        system_.state_ = state;
        return true;
    }

    FakeAudioSystem& system_;
};

platform::AudioDeviceInfo FakeAudioSystem::Device(std::string name, int inputs, int outputs) {
    return {.name = std::move(name),
            .inputs = {.count = inputs},
            .outputs = {.count = outputs},
            .bits = 24,
            .rates = {44100, 48000, 88200, 96000}};
}

FakeAudioSystem::FakeAudioSystem(std::vector<platform::AudioDeviceInfo> devices, int blockFrames)
    : devices_(std::move(devices)), forcedBlockFrames_(blockFrames) {}

// Takes no lock itself; Open calls it with the mutex held. The pointer leads into `devices_`.
const platform::AudioDeviceInfo* FakeAudioSystem::Find(const std::string& name) const {
    const auto found = std::ranges::find(devices_, name, &platform::AudioDeviceInfo::name);
    return found == devices_.end() ? nullptr : &*found;
}

platform::AudioOpenResult FakeAudioSystem::Open(const platform::AudioStreamRequest& request) {
    const std::scoped_lock lock(mutex_);
    const auto* input = Find(request.input.device);
    const auto* output = Find(request.output.device);
    if (dead_) return {.status = AudioStatus::kNotRunning};
    // One stream at a time: the previous one must be destroyed first, even when it is lost.
    if (state_ != State::kClosed) return {.status = AudioStatus::kNoPermission};
    // The null checks come first, as the rest reads through both pointers. On a device with 2
    // inputs, 2 channels from channel 1 on make 3 and are refused.
    if (!input || !output || request.input.firstChannel + request.input.channels > input->inputs.count ||
        request.output.firstChannel + request.output.channels > output->outputs.count) {
        return {.status = AudioStatus::kBadDevice};
    }
    if (!std::ranges::count(input->rates, request.rate) || !std::ranges::count(output->rates, request.rate)) {
        return {.status = AudioStatus::kUnsupportedFormat};
    }

    // Nothing is stored before this point, so a refused request leaves the earlier values and the
    // open count as they were.
    request_ = request;
    blockFrames_ = forcedBlockFrames_ > 0 ? forcedBlockFrames_ : request.blockFrames;
    deviceInputs_ = input->inputs.count;
    deviceOutputs_ = output->outputs.count;
    silence_.assign(blockFrames_ * deviceInputs_, 0.0f);
    // Room for a full block now, so that cycles up to that size need not allocate.
    streamInput_.reserve(blockFrames_ * request.input.channels);
    streamOutput_.reserve(blockFrames_ * request.output.channels);
    deviceOutput_.reserve(blockFrames_ * deviceOutputs_);
    // The callback is not run until Start.
    state_ = State::kStopped;
    ++openCount_;
    return {.stream = std::make_unique<Stream>(*this)};
}

std::span<const float> FakeAudioSystem::Step(std::span<const float> input) {
    const std::scoped_lock lock(mutex_);
    return RunCycle(input);
}

std::span<const float> FakeAudioSystem::Step() {
    const std::scoped_lock lock(mutex_);
    // One block of zeros for the device's inputs, sized by Open.
    return RunCycle(silence_);
}

// Expects the mutex to be held, also during the callback, so Die, Stop or closing on another
// thread waits for the cycle to end. The result points into `deviceOutput_` and holds until the
// next cycle.
std::span<const float> FakeAudioSystem::RunCycle(std::span<const float> input) {
    if (state_ != State::kRunning) return {};
    // The input has the samples of the whole device, interleaved: 512 samples from 2 inputs are
    // 256 frames.
    const int frames = static_cast<int>(input.size()) / deviceInputs_;
    const auto& in = request_.input;
    const auto& out = request_.output;

    streamInput_.resize(frames * in.channels);
    for (int frame = 0; frame < frames; ++frame) {
        // Picks the stream's channels out of the device's. With 4 inputs and 2 channels from
        // channel 2 on, frame 1 is copied from sample 6 to sample 2.
        std::copy_n(&input[frame * deviceInputs_ + in.firstChannel], in.channels, &streamInput_[frame * in.channels]);
    }
    // A real device hands out its buffer as it was left, so whatever is not written must show.
    streamOutput_.assign(frames * out.channels, std::numeric_limits<float>::quiet_NaN());
    request_.callback(streamInput_.data(), streamOutput_.data(), frames);

    // Device channels outside the stream stay silent.
    deviceOutput_.assign(frames * deviceOutputs_, 0.0f);
    for (int frame = 0; frame < frames; ++frame) {
        std::copy_n(&streamOutput_[frame * out.channels], out.channels,
                    &deviceOutput_[frame * deviceOutputs_ + out.firstChannel]);
    }
    return deviceOutput_;
}

void FakeAudioSystem::Die() {
    const std::scoped_lock lock(mutex_);
    dead_ = true;
    // A closed system stays closed, but `dead_` makes Open fail until Revive.
    if (state_ != State::kClosed) state_ = State::kLost;
}

void FakeAudioSystem::Revive() {
    const std::scoped_lock lock(mutex_);
    // Does not bring back a lost stream; that has to be closed and opened anew.
    dead_ = false;
}

bool FakeAudioSystem::IsOpen() const {
    const std::scoped_lock lock(mutex_);
    return state_ != State::kClosed;
}

bool FakeAudioSystem::IsRunning() const {
    const std::scoped_lock lock(mutex_);
    return state_ == State::kRunning;
}

int FakeAudioSystem::OpenCount() const {
    const std::scoped_lock lock(mutex_);
    return openCount_;
}

int FakeAudioSystem::BlockFrames() const {
    const std::scoped_lock lock(mutex_);
    // The size from the last successful Open, also after closing.
    return blockFrames_;
}

platform::AudioStreamRequest FakeAudioSystem::Request() const {
    const std::scoped_lock lock(mutex_);
    return request_;
}

}  // namespace vorlane::test
