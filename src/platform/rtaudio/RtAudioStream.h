#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <RtAudio.h>

#include "platform/AudioSystem.h"
#include "platform/CallbackGate.h"

namespace vorlane::platform {

/// A duplex stream of RtAudio, watched for the ways in which that ends without saying so.
class RtAudioStream : public AudioStream {
public:
    RtAudioStream(RtAudio::Api api, AudioCallback callback) : api_(api), callback_(std::move(callback)) {}
    ~RtAudioStream() override;

    [[nodiscard]] bool Open(RtAudio::StreamParameters input, RtAudio::StreamParameters output, int rate,
                            int blockFrames);
    const std::string& GetError() const { return error_; }

    int BlockFrames() const override { return blockFrames_; }
    AudioStatus Start() override;
    void Stop() override;
    bool IsLost() const override;

private:
    static int OnCycle(void* output, void* input, unsigned frames, double time, RtAudioStreamStatus status,
                       void* stream);
    static void OnError(RtAudioError::Type type, const std::string& text);

    void RunCycle(const float* input, float* output, int frames);

    const RtAudio::Api api_;
    const AudioCallback callback_;
    std::unique_ptr<RtAudio> audio_;
    std::string error_;
    int blockFrames_ = 0;
    bool started_ = false;

    CallbackGate gate_;
    std::atomic<int> outputChannels_ = 0;
    std::atomic<bool> lost_ = false;

    // What went wrong since the last cycle, and how many cycles in a row were like that.
    std::atomic<bool> failed_ = false;
    std::atomic<bool> inputFailed_ = false;
    std::atomic<int> failedCycles_ = 0;
};

}  // namespace vorlane::platform
