/*
 * Offers the devices of JACK, PulseAudio and ALSA as one AudioSystem. Listing asks the systems one
 * after another and keeps each answer beside its system. Opening a stream looks up both device
 * names in these kept lists and hands the request to the system that has the two of them, so a
 * listing has to come before the first stream. The systems that go through RtAudio then probe
 * their devices again, to turn names into ids and to check the rate.
 */
#include "platform/rtaudio/RtAudioSystem.h"

#include <algorithm>
#include <iterator>

#include <RtAudio.h>
#include <alsa/asoundlib.h>

#include "platform/ShortNames.h"
#include "platform/jack/JackAudioSystem.h"
#include "platform/rtaudio/RtAudioStream.h"

namespace vorlane::platform {
namespace {

/// RtAudio cannot start at any other channel of a PulseAudio device than the first.
constexpr unsigned kMaxPulseChannels = 2;

/// ALSA prints a screenful for each card that is not there. RtAudio reports what matters.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// The widest native format decides: a device with 16 and 24 bits reports 24. Floating point counts
// as 32, even the 64-bit kind, and an empty mask falls through to 8.
int BestBits(RtAudioFormat formats) {
    if (formats & (RTAUDIO_SINT32 | RTAUDIO_FLOAT32 | RTAUDIO_FLOAT64)) return 32;
    if (formats & RTAUDIO_SINT24) return 24;
    return formats & RTAUDIO_SINT16 ? 16 : 8;
}

/// One of the sound systems that RtAudio knows.
class RtAudioApi : public AudioSystem {
public:
    RtAudioApi(RtAudio::Api api, std::string prefix) : api_(api), prefix_(std::move(prefix)) {}

    std::vector<AudioDeviceInfo> ListDevices() override {
        std::vector<AudioDeviceInfo> list;
        for (Device& device : Probe()) list.push_back(std::move(device.info));
        return list;
    }

    AudioOpenResult Open(const AudioStreamRequest& request) override {
        // Ids may have shifted since the listing, so the names are looked up in a fresh probe.
        const auto devices = Probe();
        RtAudio::StreamParameters input;
        RtAudio::StreamParameters output;
        auto result = Resolve(devices, request.input, request.rate, input);
        if (result.status == AudioStatus::kOk) result = Resolve(devices, request.output, request.rate, output);
        if (result.status != AudioStatus::kOk) return result;

        auto stream = std::make_unique<RtAudioStream>(api_, request.callback);
        if (!stream->Open(input, output, request.rate, request.blockFrames)) {
            return {.status = AudioStatus::kUnspecified, .detail = stream->GetError()};
        }
        return {.stream = std::move(stream)};
    }

private:
    struct Device {
        unsigned id;  ///< Only until a device comes or goes.
        bool isDefault;
        AudioDeviceInfo info;
    };

    AudioChannels Channels(unsigned count) const {
        // A PulseAudio device with 8 channels is shown with 2, an ALSA one with all 8.
        return {static_cast<int>(api_ == RtAudio::LINUX_PULSE ? std::min(count, kMaxPulseChannels) : count)};
    }

    std::vector<Device> Probe() const {
        std::vector<Device> devices;
        try {
            RtAudio audio(api_);
            // RtAudio falls back to another system if it was built without this one. Those devices
            // would then appear under the wrong prefix.
            if (audio.getCurrentApi() != api_) return {};
            audio.showWarnings(false);
            ShortNames names;
            for (unsigned id = 0, count = audio.getDeviceCount(); id < count; ++id) {
                const RtAudio::DeviceInfo device = audio.getDeviceInfo(id);
                // The id counts skipped devices too: if device 1 cannot be probed, device 2 keeps
                // its id but sits at position 1 of the vector.
                if (!device.probed) continue;
                devices.push_back({id,
                                   device.isDefaultInput || device.isDefaultOutput,
                                   {.name = names.Add(prefix_ + device.name),
                                    .inputs = Channels(device.inputChannels),
                                    .outputs = Channels(device.outputChannels),
                                    .bits = BestBits(device.nativeFormats),
                                    .rates = {device.sampleRates.begin(), device.sampleRates.end()}}});
            }
        } catch (const RtAudioError&) {
            // A device went away while it was being asked. Those before it are still good.
        }
        // The default devices move to the front and the others keep their order: ids 0, 1 and 2
        // with 2 as the default become 2, 0, 1. Each id travels with its device, so it stays
        // right.
        std::ranges::stable_partition(devices, &Device::isDefault);
        return devices;
    }

    /// Fills in the parameters, or tells why the device cannot serve.
    static AudioOpenResult Resolve(const std::vector<Device>& devices, const AudioEndpoint& endpoint, int rate,
                                   RtAudio::StreamParameters& parameters) {
        const auto device = std::ranges::find(devices, endpoint.device, [](const Device& d) { return d.info.name; });
        if (device == devices.end()) {
            return {.status = AudioStatus::kBadDevice, .detail = endpoint.device + " is gone or in use"};
        }
        // RtAudio would take the nearest rate instead, and not tell.
        if (std::ranges::count(device->info.rates, rate) == 0) {
            return {.status = AudioStatus::kUnsupportedFormat,
                    .detail = endpoint.device + " does not run at this rate"};
        }
        // RtAudio's order: id, number of channels, first channel counted from 0. With 2 channels
        // from 4 on, the stream uses channels 4 and 5.
        parameters = {device->id, static_cast<unsigned>(endpoint.channels),
                      static_cast<unsigned>(endpoint.firstChannel)};
        return {};
    }

    const RtAudio::Api api_;
    const std::string prefix_;
};

/// Several sound systems as one. A stream stays within one of them.
class AllSystems : public AudioSystem {
public:
    AllSystems() {
        members_.push_back({MakeJackAudioSystem()});
        members_.push_back({std::make_unique<RtAudioApi>(RtAudio::LINUX_PULSE, "Pulse: ")});
        members_.push_back({std::make_unique<RtAudioApi>(RtAudio::LINUX_ALSA, "ALSA: ")});
    }

    std::vector<AudioDeviceInfo> ListDevices() override {
        // Comes before the loop, because ALSA prints while its devices are probed. The handler
        // holds for the whole process, and setting it again changes nothing.
        snd_lib_error_set_handler(IgnoreAlsaMessage);
        std::vector<AudioDeviceInfo> list;
        for (Member& member : members_) {
            // Open depends on what is kept here, so the joint list gets copies and the names stay.
            member.devices = member.system->ListDevices();
            std::ranges::copy(member.devices, std::back_inserter(list));
        }
        return list;
    }

    AudioOpenResult Open(const AudioStreamRequest& request) override {
        for (const Member& member : members_) {
            // One system must have both: "JACK: system" as the input and an ALSA device as the
            // output match no member.
            if (member.Has(request.input.device) && member.Has(request.output.device)) {
                return member.system->Open(request);
            }
        }
        return {.status = AudioStatus::kIllegalOperation,
                .detail = request.output.device + " belongs to another sound system"};
    }

private:
    struct Member {
        std::unique_ptr<AudioSystem> system;
        // As of the last ListDevices. Empty before the first, when Open finds no device at all.
        std::vector<AudioDeviceInfo> devices;

        bool Has(const std::string& name) const {
            return std::ranges::count(devices, name, &AudioDeviceInfo::name) > 0;
        }
    };

    std::vector<Member> members_;
};

}  // namespace

std::shared_ptr<AudioSystem> MakeRtAudioSystem() {
    return std::make_shared<AllSystems>();
}

}  // namespace vorlane::platform
