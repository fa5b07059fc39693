#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "audio/AudioDev.h"
#include "platform/AudioSystem.h"

namespace vorlane {

/// The driver for the machine's audio devices. It runs one recording and one playback device together, and in every
/// cycle hands the input to the target before it asks the source for the output.
///
/// Target and source always see stereo blocks of at most GetBufferSize() frames, whatever the device delivers.
class AudioDevCore : public AudioDev {
public:
    /// The name under which projects and preferences know this driver.
    static constexpr const char* kName = "CoreAudio";

    explicit AudioDevCore(std::shared_ptr<platform::AudioSystem> system);
    ~AudioDevCore() override;

    static bool CanRate(const platform::AudioDeviceInfo& device, int rate);
    static const char* StatusText(platform::AudioStatus status);

protected:
    bool OnInit() override;
    void OnExit() override {}
    bool OnOpen(const DEVOPEN* record, const DEVOPEN* play, int rate, int bits) override;
    bool OnClose(AudioDirection direction) override;
    bool OnStart(AudioDirection direction) override;
    bool OnStop(AudioDirection direction) override;
    bool OnIsLost() const override;
    int OnGetBufferSize() const override { return blockFrames_; }

private:
    enum class State { kConstructed, kListed, kOpen, kRunning };

    void ListDevice(const platform::AudioDeviceInfo& device, AudioDirection direction);
    platform::AudioEndpoint Endpoint(const DEVOPEN& request, AudioDirection direction) const;

    void HandleCycle(const float* input, float* output, int frames);
    void HandleInput(const float* input, int frames);
    void HandleOutput(float* output, int frames);

    std::shared_ptr<platform::AudioSystem> system_;
    std::unique_ptr<platform::AudioStream> stream_;
    State state_ = State::kConstructed;
    std::atomic<int> blockFrames_ = 0;

    // Changed only while no stream runs.
    int inputChannels_ = 0;
    int outputChannels_ = 0;
    std::vector<float> recordBuffer_;
    std::vector<float> playBuffer_;
};

}  // namespace vorlane
