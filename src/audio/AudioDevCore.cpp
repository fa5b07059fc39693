/*
 * Runs one recording and one playback device as a single platform stream. OnInit turns the
 * system's devices into AddDevice entries, and OnOpen turns two requests into a stream and sizes
 * the stereo buffers. Once started, the stream enters HandleCycle, which cuts a cycle into blocks
 * and passes them through OnAudioRecord and then OnAudioPlay. The channel counts and buffers are
 * shared with that callback without a lock, so the old stream must be gone before they change.
 */
#include "audio/AudioDevCore.h"

#include <algorithm>
#include <array>

namespace vorlane {
namespace {

using platform::AudioStatus;

// A device rate outside this list, such as 192000, is not offered. ListDevice keeps this ascending
// order in DEVINFO::rates.
constexpr std::array kProbedRates{44100, 48000, 88200, 96000};

/// Sampling needs no low latency, and long blocks make drop-outs rare.
constexpr int kMinRequestedFrames = 1024;

}  // namespace

AudioDevCore::AudioDevCore(std::shared_ptr<platform::AudioSystem> system) : system_(std::move(system)) {}

AudioDevCore::~AudioDevCore() {
    // The stream has to go first: the buffers are declared after it, so member destruction alone
    // would free them while the stream still existed.
    AudioDevCore::OnClose(AudioDirection::kBoth);
}

bool AudioDevCore::CanRate(const platform::AudioDeviceInfo& device, int rate) {
    return std::ranges::count(device.rates, rate) > 0;
}

const char* AudioDevCore::StatusText(AudioStatus status) {
    switch (status) {
        case AudioStatus::kOk: return "no error";
        case AudioStatus::kUnsupportedFormat: return "unsupported format";
        case AudioStatus::kBadDevice: return "bad device";
        case AudioStatus::kNoPermission: return "device permissions error";
        case AudioStatus::kBadProperty: return "bad property";
        case AudioStatus::kBadStream: return "bad stream";
        case AudioStatus::kIllegalOperation: return "illegal operation";
        case AudioStatus::kNotRunning: return "audio hardware not running";
        case AudioStatus::kUnspecified: return "unspecified audio hardware error";
        case AudioStatus::kUnknownProperty: return "unknown property";
    }
    return "unknown error";
}

bool AudioDevCore::OnInit() {
    const auto devices = system_->ListDevices();
    if (devices.empty()) {
        SetErrorMsg("Error: No audio device found");
        return false;
    }
    for (const auto& device : devices) {
        ListDevice(device, AudioDirection::kPlay);
        ListDevice(device, AudioDirection::kRecord);
    }
    state_ = State::kListed;
    return true;
}

void AudioDevCore::ListDevice(const platform::AudioDeviceInfo& device, AudioDirection direction) {
    const auto& channels = direction == AudioDirection::kRecord ? device.inputs : device.outputs;
    // A device without channels in this direction is left out, so one device can have different
    // indices for playing and recording.
    if (channels.count == 0) return;
    DEVINFO info{.name = device.name,
                 .channels = channels.count,
                 .channelNames = channels.names,
                 .bits = device.bits,
                 .bufferFrames = std::max(device.blockFrames, kMinRequestedFrames)};
    for (const int rate : kProbedRates) {
        if (CanRate(device, rate)) info.rates.push_back(rate);
    }
    AddDevice(std::move(info), direction);
}

// Takes up to two channels from the first one on: with 8 channels, a first channel of 6 gives 2
// and one of 7 gives 1, which is then treated as mono. The request must name a listed device and a
// channel that it has.
platform::AudioEndpoint AudioDevCore::Endpoint(const DEVOPEN& request, AudioDirection direction) const {
    const DEVINFO& device = *GetDevice(request.device, direction);
    return {device.name, request.firstChannel, std::min(kEngineChannels, device.channels - request.firstChannel)};
}

bool AudioDevCore::OnOpen(const DEVOPEN* record, const DEVOPEN* play, int rate, int /*bits*/) {
    if (!record || !play) {
        SetErrorMsg("Error: Both a recording and a playback device are needed");
        return false;
    }
    // The old stream uses the buffers that are resized below. If the new one cannot be opened,
    // nothing stays open.
    OnClose(AudioDirection::kBoth);

    // Both devices share one block size, the larger of their two wishes: 1024 and 2048 give 2048.
    const platform::AudioStreamRequest request{
        .input = Endpoint(*record, AudioDirection::kRecord),
        .output = Endpoint(*play, AudioDirection::kPlay),
        .rate = rate,
        .blockFrames = std::max(GetDevice(record->device, AudioDirection::kRecord)->bufferFrames,
                                GetDevice(play->device, AudioDirection::kPlay)->bufferFrames),
        .callback = [this](const float* input, float* output, int frames) { HandleCycle(input, output, frames); }};
    auto opened = system_->Open(request);
    if (!opened.stream) {
        SetErrorMsg("Error: Cannot open " + request.input.device + " at " + std::to_string(rate) +
                    " Hz: " + (opened.detail.empty() ? StatusText(opened.status) : opened.detail));
        return false;
    }

    stream_ = std::move(opened.stream);
    inputChannels_ = request.input.channels;
    outputChannels_ = request.output.channels;
    // At least 1, because HandleCycle advances by this number and would never finish with 0. A
    // stream block of 10000 frames is cut to 8192.
    blockFrames_ = std::clamp(stream_->BlockFrames(), 1, kMaxBlockFrames);
    // Always sized for stereo, even if the device is mono: 1024 frames need 2048 floats.
    recordBuffer_.resize(static_cast<std::size_t>(blockFrames_) * kEngineChannels);
    playBuffer_.resize(recordBuffer_.size());
    state_ = State::kOpen;
    return true;
}

// One stream serves both directions, so closing either closes both. It also succeeds when nothing
// was open, but not before the devices have been listed.
bool AudioDevCore::OnClose(AudioDirection /*direction*/) {
    if (stream_) {
        stream_.reset();
        state_ = State::kListed;
    }
    return state_ == State::kListed;
}

// Starting a running stream again succeeds without a second Start call. A lost stream fails even
// if it was running.
bool AudioDevCore::OnStart(AudioDirection /*direction*/) {
    AudioStatus status = AudioStatus::kOk;
    if (!stream_ || stream_->IsLost()) {
        status = AudioStatus::kNotRunning;
    } else if (state_ == State::kOpen) {
        status = stream_->Start();
    }
    if (status != AudioStatus::kOk) {
        SetErrorMsg(std::string("Error: Cannot start the audio device: ") + StatusText(status));
        return false;
    }
    state_ = State::kRunning;
    return true;
}

// Succeeds if the stream is open but already stopped, and fails if none is open.
bool AudioDevCore::OnStop(AudioDirection /*direction*/) {
    if (state_ == State::kRunning) {
        stream_->Stop();
        state_ = State::kOpen;
    }
    return state_ == State::kOpen;
}

bool AudioDevCore::OnIsLost() const {
    return stream_ && stream_->IsLost();
}

// Cuts a cycle into blocks that fit the buffers: 2500 frames at a block size of 1024 become 1024,
// 1024 and 452. The pointers advance by the device's channel counts, not by the engine's two.
void AudioDevCore::HandleCycle(const float* input, float* output, int frames) {
    const int blockFrames = blockFrames_;
    for (int done = 0; done < frames; done += blockFrames) {
        const int count = std::min(blockFrames, frames - done);
        HandleInput(input + done * inputChannels_, count);
        HandleOutput(output + done * outputChannels_, count);
    }
}

void AudioDevCore::HandleInput(const float* input, int frames) {
    const int right = inputChannels_ - 1;  // A lone channel feeds both sides.
    float* stereo = recordBuffer_.data();
    for (int frame = 0; frame < frames; ++frame, input += inputChannels_) {
        *stereo++ = input[0];
        *stereo++ = input[right];
    }
    OnAudioRecord(recordBuffer_.data(), frames, kEngineChannels, kEngineBits);
}

void AudioDevCore::HandleOutput(float* output, int frames) {
    const float* stereo = playBuffer_.data();
    // The count comes from the source, so it is limited before it decides how much is copied.
    const int produced = std::clamp(OnAudioPlay(playBuffer_.data(), frames, kEngineChannels, kEngineBits), 0, frames);
    if (outputChannels_ == kEngineChannels) {
        std::copy_n(stereo, produced * kEngineChannels, output);
    } else {
        for (int frame = 0; frame < produced; ++frame, stereo += kEngineChannels) {
            // The mean keeps the mono level within that of the two sides: 0.5 and 0.1 give 0.3.
            output[frame] = (stereo[0] + stereo[1]) / 2;
        }
    }
    // Silences what the source did not fill: with 1000 of 1024 frames produced, the last 24 become
    // zero on every channel of the endpoint.
    std::fill(output + produced * outputChannels_, output + frames * outputChannels_, 0.0f);
}

}  // namespace vorlane
