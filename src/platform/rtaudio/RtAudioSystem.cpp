#include "platform/rtaudio/RtAudioSystem.h"

#include <algorithm>
#include <array>
#include <optional>

#include <RtAudio.h>

#include "platform/ShortNames.h"
#include "platform/jack/JackLease.h"
#include "platform/rtaudio/RtAudioStream.h"

namespace vorlane::platform {
namespace {

struct Api {
    RtAudio::Api id;
    const char* prefix;
};

constexpr std::array kApis{Api{RtAudio::UNIX_JACK, "JACK: "}, Api{RtAudio::LINUX_PULSE, "Pulse: "},
                           Api{RtAudio::LINUX_ALSA, "ALSA: "}};

/// RtAudio cannot start at any other channel of a PulseAudio device than the first.
constexpr int kMaxPulseChannels = 2;

struct Device {
    unsigned id;  ///< Only until a device comes or goes.
    bool isDefault;
    AudioDeviceInfo info;
};

int BestBits(RtAudioFormat formats) {
    if (formats & (RTAUDIO_SINT32 | RTAUDIO_FLOAT32 | RTAUDIO_FLOAT64)) return 32;
    if (formats & RTAUDIO_SINT24) return 24;
    return formats & RTAUDIO_SINT16 ? 16 : 8;
}

AudioChannels JackChannels(const JackLease& jack, const std::string& client, bool capture, unsigned reported) {
    // RtAudio also counts the ports of every client whose name contains this one's.
    auto names = jack.AudioPorts(client, capture);
    return {static_cast<int>(std::min<std::size_t>(names.size(), reported)), std::move(names)};
}

AudioDeviceInfo Describe(const RtAudio::DeviceInfo& device, RtAudio::Api api, const JackLease* jack) {
    AudioDeviceInfo info{.inputs = {static_cast<int>(device.inputChannels)},
                         .outputs = {static_cast<int>(device.outputChannels)},
                         .bits = BestBits(device.nativeFormats),
                         .rates = {device.sampleRates.begin(), device.sampleRates.end()}};
    if (jack) {
        info.inputs = JackChannels(*jack, device.name, true, device.inputChannels);
        info.outputs = JackChannels(*jack, device.name, false, device.outputChannels);
        info.blockFrames = jack->BlockFrames();
    } else if (api == RtAudio::LINUX_PULSE) {
        info.inputs.count = std::min(info.inputs.count, kMaxPulseChannels);
        info.outputs.count = std::min(info.outputs.count, kMaxPulseChannels);
    }
    return info;
}

/// The devices that one system has at this moment. Null if it does not run.
std::optional<std::vector<Device>> Probe(const Api& api) {
    std::unique_ptr<JackLease> jack;
    if (api.id == RtAudio::UNIX_JACK && !(jack = JackLease::Acquire())) return std::nullopt;

    std::vector<Device> devices;
    try {
        RtAudio audio(api.id);
        if (audio.getCurrentApi() != api.id) return std::nullopt;
        audio.showWarnings(false);
        ShortNames names;
        for (unsigned id = 0, count = audio.getDeviceCount(); id < count; ++id) {
            const RtAudio::DeviceInfo device = audio.getDeviceInfo(id);
            if (!device.probed || device.name == RtAudioStream::kClientName) continue;
            devices.push_back(
                {id, device.isDefaultInput || device.isDefaultOutput, Describe(device, api.id, jack.get())});
            devices.back().info.name = names.Add(api.prefix + device.name);
        }
    } catch (const RtAudioError&) {
        // A device went away while it was being asked. Those before it are still good.
    }
    std::ranges::stable_partition(devices, &Device::isDefault);
    return devices;
}

/// Why the device cannot serve, or nothing. RtAudio would take the nearest rate instead and not tell.
AudioOpenResult Check(const std::vector<Device>& devices, const AudioEndpoint& endpoint,
                      AudioChannels AudioDeviceInfo::*side, int rate, RtAudio::StreamParameters& parameters) {
    const auto device = std::ranges::find_if(devices, [&](const Device& d) { return d.info.name == endpoint.device; });
    if (device == devices.end() || endpoint.firstChannel + endpoint.channels > (device->info.*side).count) {
        return {.status = AudioStatus::kBadDevice, .detail = endpoint.device + " is gone or in use"};
    }
    if (std::ranges::count(device->info.rates, rate) == 0) {
        return {.status = AudioStatus::kUnsupportedFormat, .detail = endpoint.device + " does not run at this rate"};
    }
    parameters = {device->id, static_cast<unsigned>(endpoint.channels), static_cast<unsigned>(endpoint.firstChannel)};
    return {};
}

class RtAudioSystem : public AudioSystem {
public:
    std::vector<AudioDeviceInfo> ListDevices() override {
        std::vector<AudioDeviceInfo> list;
        for (const Api& api : kApis) {
            for (Device& device : Probe(api).value_or(std::vector<Device>())) list.push_back(std::move(device.info));
        }
        return list;
    }

    AudioOpenResult Open(const AudioStreamRequest& request) override {
        const auto api = std::ranges::find_if(kApis, [&](const Api& candidate) {
            return request.input.device.starts_with(candidate.prefix) &&
                   request.output.device.starts_with(candidate.prefix);
        });
        if (api == kApis.end()) {
            return {.status = AudioStatus::kIllegalOperation,
                    .detail = request.output.device + " belongs to another sound system"};
        }

        auto stream = std::make_unique<RtAudioStream>(api->id, request.callback);
        const auto devices = Probe(*api);
        if (!devices) return {.status = AudioStatus::kNotRunning};

        RtAudio::StreamParameters input;
        RtAudio::StreamParameters output;
        auto result = Check(*devices, request.input, &AudioDeviceInfo::inputs, request.rate, input);
        if (result.status != AudioStatus::kOk) return result;
        result = Check(*devices, request.output, &AudioDeviceInfo::outputs, request.rate, output);
        if (result.status != AudioStatus::kOk) return result;

        if (!stream->Open(input, output, request.rate, request.blockFrames)) {
            return {.status = AudioStatus::kUnspecified, .detail = stream->GetError()};
        }
        return {.stream = std::move(stream)};
    }
};

}  // namespace

std::shared_ptr<AudioSystem> MakeRtAudioSystem() {
    return std::make_shared<RtAudioSystem>();
}

}  // namespace vorlane::platform
