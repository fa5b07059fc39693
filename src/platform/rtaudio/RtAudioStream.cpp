#include "platform/rtaudio/RtAudioStream.h"

#include <algorithm>

namespace vorlane::platform {
namespace {

/// What the callback answers.
constexpr int kContinue = 0;
constexpr int kAbort = 2;

/// With an ALSA card unplugged or PulseAudio gone, RtAudio warns and goes round again, as fast as it can.
constexpr int kMaxFailedCycles = 100;

constexpr unsigned kPeriods = 4;
constexpr int kRealTimePriority = 10;

/// The stream that this thread runs: RtAudio's error callback takes no argument of ours.
thread_local RtAudioStream* threadStream = nullptr;

}  // namespace

RtAudioStream::~RtAudioStream() {
    RtAudioStream::Stop();
    audio_.reset();  // Ends its thread, which uses the other members.
}

bool RtAudioStream::Open(RtAudio::StreamParameters input, RtAudio::StreamParameters output, int rate, int blockFrames) {
    RtAudio::StreamOptions options{.flags = RTAUDIO_SCHEDULE_REALTIME,
                                   .numberOfBuffers = kPeriods,
                                   .streamName = kAudioClientName,
                                   .priority = kRealTimePriority};
    auto frames = static_cast<unsigned>(blockFrames);
    outputChannels_ = static_cast<int>(output.nChannels);
    try {
        audio_ = std::make_unique<RtAudio>(api_);
        audio_->showWarnings(false);
        audio_->openStream(&output, &input, RTAUDIO_FLOAT32, static_cast<unsigned>(rate), &frames, OnCycle, this,
                           &options, OnError);
    } catch (const RtAudioError& error) {
        error_ = error.what();
        return false;
    }
    blockFrames_ = static_cast<int>(frames);
    return true;
}

AudioStatus RtAudioStream::Start() {
    if (IsLost()) return AudioStatus::kNotRunning;
    if (started_) return AudioStatus::kOk;
    failedCycles_ = 0;
    gate_.Open();
    audio_->startStream();  // Failures go to OnError, now that there is one.
    started_ = audio_->isStreamRunning();
    if (!started_) gate_.Close();
    return started_ ? AudioStatus::kOk : AudioStatus::kBadStream;
}

void RtAudioStream::Stop() {
    gate_.Close();
    if (!started_) return;
    // Not stopStream: that waits for the output to drain, which a dying device never does.
    if (audio_->isStreamRunning()) {
        audio_->abortStream();
    } else {
        lost_ = true;
    }
    started_ = false;
}

bool RtAudioStream::IsLost() const {
    return lost_ || (started_ && !audio_->isStreamRunning());
}

int RtAudioStream::OnCycle(void* output, void* input, unsigned frames, double /*time*/, RtAudioStreamStatus status,
                           void* stream) {
    auto& self = *static_cast<RtAudioStream*>(stream);
    threadStream = &self;
    self.failedCycles_ = self.failed_.exchange(false) ? self.failedCycles_ + 1 : 0;
    if (self.failedCycles_ >= kMaxFailedCycles) {
        self.lost_ = true;
        return kAbort;
    }
    if (status & RTAUDIO_INPUT_OVERFLOW) self.inputFailed_ = true;  // The one failed read that OnError is not told of.
    self.RunCycle(static_cast<const float*>(input), static_cast<float*>(output), static_cast<int>(frames));
    return kContinue;
}

void RtAudioStream::RunCycle(const float* input, float* output, int frames) {
    // After a failed read the input is the previous block once more, which must not end up in a take.
    if (inputFailed_.exchange(false) || !gate_.Pass([&] { callback_(input, output, frames); })) {
        std::fill_n(output, frames * outputChannels_, 0.0f);
    }
}

void RtAudioStream::OnError(RtAudioError::Type /*type*/, const std::string& text) {
    if (!threadStream) return;
    threadStream->failed_ = true;
    if (text.find("read error") != std::string::npos) threadStream->inputFailed_ = true;
}

}  // namespace vorlane::platform
