/*
 * Presents each client of a running JACK server that has audio ports, other than our own, as one
 * device with the ports as its channels. Probe builds the devices afresh for both ListDevices and
 * Open, and nothing is kept between the calls. Open therefore finds a device by its short name,
 * which has to come out of the new probe as it did in the list. Probe splits port names at the
 * colon, and Device::Ports joins them again for JackStream.
 */
#include "platform/jack/JackAudioSystem.h"

#include <algorithm>

#include "platform/ShortNames.h"
#include "platform/jack/JackLease.h"
#include "platform/jack/JackStream.h"

namespace vorlane::platform {
namespace {

constexpr int kSampleBits = 32;

struct Device {
    std::string client;
    AudioDeviceInfo info;

    /// The full names of the endpoint's ports; none if it lacks one of them.
    std::vector<std::string> Ports(const AudioChannels& side, const AudioEndpoint& endpoint) const {
        // Any device but the one asked for gives an empty list too, so Open can simply try them
        // all. Two channels from firstChannel 2 need a count of at least 4.
        if (endpoint.device != info.name || endpoint.firstChannel + endpoint.channels > side.count) return {};
        std::vector<std::string> ports;
        for (int channel = 0; channel < endpoint.channels; ++channel) {
            ports.push_back(client + ":" + side.names[endpoint.firstChannel + channel]);
        }
        return ports;
    }
};

std::vector<Device> Probe(const JackLease& jack) {
    std::vector<Device> devices;
    ShortNames names;
    // Both directions feed one list, so a client with ports in both becomes a single device.
    for (const bool capture : {true, false}) {
        for (const std::string& port : jack.AudioPorts(capture)) {
            // "system:capture_1" gives the client "system" and, below, the channel name
            // "capture_1".
            const std::string client = port.substr(0, port.find(':'));
            if (client == kAudioClientName) continue;
            auto device = std::ranges::find(devices, client, &Device::client);
            if (device == devices.end()) {
                // Inserting may move the vector's elements, so the iterator is replaced by the one
                // returned.
                device = devices.insert(device, {client,
                                                 {.name = names.Add(kJackPrefix + client),
                                                  .bits = kSampleBits,
                                                  .rates = {jack.Rate()},
                                                  .blockFrames = jack.BlockFrames()}});
            }
            AudioChannels& side = capture ? device->info.inputs : device->info.outputs;
            side.names.push_back(port.substr(client.size() + 1));
            ++side.count;
        }
    }
    return devices;
}

class JackAudioSystem : public AudioSystem {
public:
    std::vector<AudioDeviceInfo> ListDevices() override {
        std::vector<AudioDeviceInfo> list;
        if (const auto jack = JackLease::Acquire()) {
            for (Device& device : Probe(*jack)) list.push_back(std::move(device.info));
        }
        return list;
    }

    AudioOpenResult Open(const AudioStreamRequest& request) override {
        const auto jack = JackLease::Acquire();
        if (!jack) return {.status = AudioStatus::kNotRunning, .detail = "the JACK server is not running"};
        // The server's rate applies to all its clients, so a request for another one is refused.
        // The block size is only a wish and is not compared.
        if (jack->Rate() != request.rate) {
            return {.status = AudioStatus::kUnsupportedFormat,
                    .detail = "the JACK server runs at " + std::to_string(jack->Rate()) + " Hz"};
        }

        std::vector<std::string> sources;
        std::vector<std::string> destinations;
        for (const Device& device : Probe(*jack)) {
            // A list that was found is kept, since the next device would replace it with an empty
            // one. Input and output may belong to different devices.
            if (sources.empty()) sources = device.Ports(device.info.inputs, request.input);
            if (destinations.empty()) destinations = device.Ports(device.info.outputs, request.output);
        }
        if (sources.empty() || destinations.empty()) return {.status = AudioStatus::kBadDevice};

        auto stream = std::make_unique<JackStream>(request.callback);
        if (!stream->Open(sources, destinations)) return {.status = AudioStatus::kBadStream};
        return {.stream = std::move(stream)};
    }
};

}  // namespace

std::unique_ptr<AudioSystem> MakeJackAudioSystem() {
    return std::make_unique<JackAudioSystem>();
}

}  // namespace vorlane::platform
