/*
 * Keeps the lists of recording and playback devices, remembers the chosen ones, and passes audio
 * blocks between the device and one target and one source. Opening, starting and the like are left
 * to OnInit, OnOpen, OnClose, OnStart and OnStop; the public calls around them check requests and
 * keep the state. A device's index is its place in the list of its direction.
 */
#include "audio/AudioDev.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vorlane {
namespace {

/// A device with more channels than this is listed with its first pair only.
constexpr int kMaxChannels = 32;

bool IsPresent(const DEVOPEN& request) {
    return request.device >= 0;
}

}  // namespace

bool AudioDev::Init() {
    error_.clear();
    // Devices already listed count as success, so calling Init again does not repeat OnInit.
    return !record_.devices.empty() || !play_.devices.empty() || OnInit();
}

void AudioDev::AddDevice(DEVINFO info, AudioDirection direction) {
    if (info.channels > kMaxChannels) info.channels = kEngineChannels;
    if (direction == AudioDirection::kRecord) {
        record_.devices.push_back(std::move(info));
    } else if (direction == AudioDirection::kPlay) {
        play_.devices.push_back(std::move(info));
    }
}

// The span looks into the vector itself, as do the pointers from GetDevice, so neither may be kept
// across an AddDevice.
std::span<const DEVINFO> AudioDev::Devices(AudioDirection direction) const {
    if (direction == AudioDirection::kRecord) return record_.devices;
    if (direction == AudioDirection::kPlay) return play_.devices;
    return {};
}

const DEVINFO* AudioDev::GetDevice(int index, AudioDirection direction) const {
    return index >= 0 && index < DeviceCount(direction) ? &Devices(direction)[index] : nullptr;
}

int AudioDev::DeviceCount(AudioDirection direction) const {
    return static_cast<int>(Devices(direction).size());
}

std::string AudioDev::DeviceName(int index, AudioDirection direction) const {
    const DEVINFO* device = GetDevice(index, direction);
    return device ? device->name : std::string();
}

int AudioDev::DeviceIndex(std::string_view name, AudioDirection direction) const {
    const auto devices = Devices(direction);
    const auto found = std::ranges::find(devices, name, &DEVINFO::name);
    return found == devices.end() ? DEVOPEN::kNoDevice : static_cast<int>(found - devices.begin());
}

int AudioDev::DeviceChannelCount(int index, AudioDirection direction) const {
    const DEVINFO* device = GetDevice(index, direction);
    return device ? device->channels : 0;
}

int AudioDev::DeviceBitDepth(int index, AudioDirection direction) const {
    const DEVINFO* device = GetDevice(index, direction);
    return device ? device->bits : 0;
}

std::string AudioDev::DeviceChannelName(int index, AudioDirection direction, int channel) const {
    const DEVINFO* device = GetDevice(index, direction);
    if (!device) return {};
    const auto& names = device->channelNames;
    if (channel >= 0 && channel < std::ssize(names) && !names[channel].empty()) return names[channel];
    return (direction == AudioDirection::kRecord ? "in:" : "out:") + std::to_string(channel + 1);
}

std::vector<int> AudioDev::DeviceRates(int index, AudioDirection direction, int max, int low, int high) const {
    std::vector<int> rates;
    if (const DEVINFO* device = GetDevice(index, direction)) {
        for (const int rate : device->rates) {
            // Here max limits how many rates are returned, not their height. With 44100, 48000 and
            // 96000 all in range and a max of 2, the first two are returned.
            if (rate >= low && rate <= high && std::ssize(rates) < max) rates.push_back(rate);
        }
    }
    return rates;
}

int AudioDev::MatchingDev(int index, AudioDirection direction) const {
    const std::string name = DeviceName(index, direction);
    const auto others = Devices(direction == AudioDirection::kRecord ? AudioDirection::kPlay : AudioDirection::kRecord);
    int best = DEVOPEN::kNoDevice;
    std::ptrdiff_t longestRun = 0;
    for (int other = 0; other < std::ssize(others); ++other) {
        // The run is the length of the beginning that both names share: "USB In" and "USB Out"
        // have 4 characters in common. Only a longer run replaces the best, so the first of equals
        // wins, and without a common first character the result is kNoDevice.
        const auto run = std::ranges::mismatch(name, others[other].name).in1 - name.begin();
        if (run > longestRun) {
            longestRun = run;
            best = other;
        }
    }
    return best;
}

bool AudioDev::CheckRange(const DEVOPEN& record, const DEVOPEN& play) {
    if (record.device >= DeviceCount(AudioDirection::kRecord)) {
        error_ = "Error: Recording device out of range";
    } else if (!IsPresent(record) && !IsPresent(play)) {
        error_ = "Error: Nothing to open";
    } else if (play.device >= DeviceCount(AudioDirection::kPlay)) {
        error_ = "Error: Playback device out of range";
    }
    // error_ doubles as the result, so it has to be empty on entry; Open clears it just before.
    return error_.empty();
}

bool AudioDev::Open(DEVOPEN& record, DEVOPEN& play, int rate, int bits) {
    error_.clear();
    if (!CheckRange(record, play)) return false;

    const auto choose = [](Side& side, DEVOPEN& request) {
        if (!IsPresent(request)) return false;
        const bool differs = request != side.choice;
        const int channels = side.devices[request.device].channels;
        // On a device with 2 channels, a first channel of 2 becomes 0. The caller sees the
        // correction, as the request is a reference.
        if (request.firstChannel < 0 || request.firstChannel >= channels) request.firstChannel = 0;
        side.choice = request;
        return differs;
    };
    // Both calls run before their results are joined. Inside one || expression, a changed
    // recording side would keep the playback choice from being stored.
    const bool recordChanged = choose(record_, record);
    const bool playChanged = choose(play_, play);
    // The early return skips OnAudioParam and the rate listener too. A lost device goes on to
    // OnOpen even if the request is the same.
    if (!recordChanged && !playChanged && rate == sampleRate_ && !IsLost()) return true;

    if (!OnOpen(IsPresent(record) ? &record : nullptr, IsPresent(play) ? &play : nullptr, rate, bits)) {
        ForgetChoices();  // Or the same request would pass as open next time.
        return false;
    }
    sampleRate_ = rate;
    if (IsPresent(record)) {
        record_.bits = bits;
        // A target set before recording was first opened learns the format here, because
        // SetAudioTarget tells it nothing while the bits are 0.
        if (AudioTarget* target = target_.Get()) target->OnAudioParam(GetBufferSize(), kEngineChannels, bits);
    }
    if (IsPresent(play)) {
        play_.bits = bits;
        if (AudioSource* source = source_.Get()) source->OnAudioParam(GetBufferSize(), kEngineChannels, bits);
    }
    if (rateListener_) rateListener_(rate);
    return true;
}

void AudioDev::ForgetChoices() {
    record_.choice = {};
    play_.choice = {};
}

bool AudioDev::Close(AudioDirection direction) {
    error_.clear();
    // Both are detached whatever the direction, and stay so even if OnClose fails. They have to be
    // set again before blocks flow.
    SetAudioSource(nullptr);
    SetAudioTarget(nullptr);
    if (!OnClose(direction)) return false;
    ForgetChoices();
    return true;
}

bool AudioDev::Start(AudioDirection direction) {
    error_.clear();
    return OnStart(direction);
}

bool AudioDev::Stop(AudioDirection direction) {
    error_.clear();
    return OnStop(direction);
}

void AudioDev::SetAudioSource(AudioSource* source) {
    // The source learns the block size and format before it is published, because OnAudioPlay can
    // reach it from then on.
    if (source) source->OnAudioParam(GetBufferSize(), kEngineChannels, play_.bits);
    source_.Set(source);
}

void AudioDev::SetAudioTarget(AudioTarget* target) {
    if (target && record_.bits != 0) target->OnAudioParam(GetBufferSize(), kEngineChannels, record_.bits);
    target_.Set(target);
}

int AudioDev::TimeToBuffer(float seconds) const {
    const int blockFrames = GetBufferSize();
    // At 48000 Hz, 0.25 seconds are 12000 frames, which hold 23 whole blocks of 512. Without a
    // block size the result is 0.
    return blockFrames > 0 ? static_cast<int>(static_cast<float>(GetSampleRate()) * seconds) / blockFrames : 0;
}

void AudioDev::Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void AudioDev::OnAudioRecord(float* buffer, int frames, int channels, int bits) {
    target_.Read([&](AudioTarget* target) {
        if (target) target->OnAudioRecord(buffer, frames, channels, bits);
    });
}

int AudioDev::OnAudioPlay(float* buffer, int frames, int channels, int bits) {
    return source_.Read(
        [&](AudioSource* source) { return source ? source->OnAudioPlay(buffer, frames, channels, bits) : 0; });
}

}  // namespace vorlane
