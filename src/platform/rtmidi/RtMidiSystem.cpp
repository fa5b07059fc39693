#include "platform/rtmidi/RtMidiSystem.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <regex>
#include <type_traits>

#include <RtMidi.h>

#include "platform/ShortNames.h"
#include "platform/jack/JackLease.h"
#include "platform/jack/JackMidiPorts.h"
#include "platform/rtmidi/RtMidiPorts.h"

namespace vorlane::platform {
namespace {

/// RtMidi speaks to ALSA. JACK is spoken to directly, so that our two ports share one client.
constexpr std::array kApis{RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK};

/// ALSA's loop from an output to an input, which bridges show in JACK as well.
bool IsThroughPort(const MidiPortAddress& port) {
    return port.name.find("Midi Through") != std::string::npos || port.name.find("Midi-Through") != std::string::npos;
}

std::string Prefix(RtMidi::Api api) {
    return api == RtMidi::UNIX_JACK ? kJackPrefix : "ALSA: ";
}

struct Port {
    std::string shortName;
    MidiPortAddress address;
};

class RtMidiSystem : public MidiSystem {
public:
    MidiPortList ListPorts(const MidiClientNames& self) override {
        self_ = self;
        MidiPortList list;
        std::vector<std::string> ownSources;
        std::vector<std::string> throughDestinations;
        for (const RtMidi::Api api : kApis) {
            const auto sources = Probe<RtMidiIn>(api);
            const auto destinations = Probe<RtMidiOut>(api);
            if (!sources || !destinations) continue;
            // A new project takes the first source and destination. With thru on, the loop would feed back.
            for (const Port& port : *sources) {
                if (!IsThroughPort(port.address)) list.sources.push_back(port.shortName);
            }
            for (const Port& port : *destinations) {
                (IsThroughPort(port.address) ? throughDestinations : list.destinations).push_back(port.shortName);
            }
            ownSources.push_back(OwnSource(api));
        }
        std::ranges::move(ownSources, std::back_inserter(list.sources));
        std::ranges::move(throughDestinations, std::back_inserter(list.destinations));
        return list;
    }

    std::unique_ptr<MidiInPort> OpenSource(const std::string& name, MidiCallback callback) override {
        const auto address = Find<RtMidiIn>(name);
        if (!address) return nullptr;
        if (address->api == RtMidi::UNIX_JACK) return jackPorts_.OpenSource(address->name, self_, std::move(callback));
        return OpenRtMidiSource(*address, self_, std::move(callback));
    }

    std::unique_ptr<MidiOutPort> OpenDestination(const std::string& name) override {
        const auto address = Find<RtMidiOut>(name);
        if (!address) return nullptr;
        if (address->api == RtMidi::UNIX_JACK) return jackPorts_.OpenDestination(address->name, self_);
        return OpenRtMidiDestination(*address, self_);
    }

private:
    std::string OwnSource(RtMidi::Api api) const { return Prefix(api) + self_.inPort; }

    /// The sources (RtMidiIn) or destinations (RtMidiOut) that one system has at this moment. Null if it does not run.
    template <class Client>
    std::optional<std::vector<Port>> Probe(RtMidi::Api api) {
        const bool isJack = api == RtMidi::UNIX_JACK;
        const auto names = isJack ? JackPortNames(std::is_same_v<Client, RtMidiIn>) : AlsaPortNames<Client>();
        if (!names) return std::nullopt;
        std::vector<Port> ports;
        ShortNames shortNames;
        for (const std::string& name : *names) {
            if (name.empty() || name.starts_with(self_.client)) continue;
            ports.push_back({shortNames.Add(Prefix(api) + (isJack ? name : StableAlsaName(name))), {api, name}});
        }
        return ports;
    }

    /// RtMidi's names of the ports.
    template <class Client>
    std::optional<std::vector<std::string>> AlsaPortNames() const {
        std::error_code ignored;
        if (!std::filesystem::exists("/dev/snd/seq", ignored)) return std::nullopt;
        try {
            Client client(RtMidi::LINUX_ALSA, self_.client);
            if (client.getCurrentApi() != RtMidi::LINUX_ALSA) return std::nullopt;
            std::vector<std::string> names;
            for (unsigned number = 0, count = client.getPortCount(); number < count; ++number) {
                names.push_back(client.getPortName(number));
            }
            return names;
        } catch (const RtMidiError&) {
            return std::nullopt;
        }
    }

    /// The full names of the ports.
    std::optional<std::vector<std::string>> JackPortNames(bool sources) {
        if (!(jack_ = JackLease::Acquire())) return std::nullopt;
        return jack_->MidiPorts(sources);
    }

    /// Looks afresh: a device that was plugged in again has a new address.
    template <class Client>
    std::optional<MidiPortAddress> Find(const std::string& name) {
        for (const RtMidi::Api api : kApis) {
            if (!name.starts_with(Prefix(api))) continue;
            const auto ports = Probe<Client>(api);
            if (!ports) break;
            if (name == OwnSource(api)) return MidiPortAddress{api};
            const auto port = std::ranges::find(*ports, name, &Port::shortName);
            if (port != ports->end()) return port->address;
        }
        return std::nullopt;
    }

    MidiClientNames self_;
    std::unique_ptr<JackLease> jack_;  ///< Kept, because joining the server takes several of its cycles.
    JackMidiPorts jackPorts_;
};

}  // namespace

std::shared_ptr<MidiSystem> MakeRtMidiSystem() {
    return std::make_shared<RtMidiSystem>();
}

std::string StableAlsaName(const std::string& name) {
    // "Client (process):Port (process:0) client:port"
    const std::string plain = std::regex_replace(name, std::regex(R"( \d+:\d+$| \(\d{3,}(:\d+)?\))"), "");
    const std::size_t colon = plain.find(':');
    if (colon == std::string::npos) return plain;
    const std::string port = plain.substr(colon + 1);
    return port.starts_with(plain.substr(0, colon)) ? port : plain;
}

}  // namespace vorlane::platform
