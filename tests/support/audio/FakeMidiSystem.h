#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/MidiSystem.h"

namespace vorlane::test {

using MidiBytes = std::vector<std::uint8_t>;

/// MIDI ports that the test scripts: it plays the sources and reads what reached the destinations. Any thread.
///
/// The bus sends from a thread of its own: call MidiBus::Flush before TakeSent.
class FakeMidiSystem : public platform::MidiSystem {
public:
    static constexpr const char* kSource = "Fake Keyboard";
    static constexpr const char* kDestination = "Fake Synth";

    explicit FakeMidiSystem(std::vector<std::string> sources = {kSource},
                            std::vector<std::string> destinations = {kDestination})
        : ports_{std::move(sources), std::move(destinations)} {}

    /// Delivers bytes on the caller's thread, if that source is open.
    void Receive(const MidiBytes& bytes, const std::string& source = kSource);
    /// The messages that the destination got since the last call.
    std::vector<MidiBytes> TakeSent(const std::string& destination = kDestination);

    bool IsSourceOpen(const std::string& name = kSource) const;
    bool IsDestinationOpen(const std::string& name = kDestination) const;
    /// The port stays listed, but does not open any more.
    void Unplug(const std::string& name);
    /// Lists one more source from the next listing on: a device that was plugged in, or a server that answered late.
    void PlugIn(const std::string& source);

    platform::MidiPortList ListPorts(const platform::MidiClientNames&) override;
    std::unique_ptr<platform::MidiInPort> OpenSource(const std::string& name, platform::MidiCallback callback) override;
    std::unique_ptr<platform::MidiOutPort> OpenDestination(const std::string& name) override;

private:
    class InPort;
    class OutPort;

    platform::MidiPortList ports_;  ///< Under mutex_.

    mutable std::mutex sourceMutex_;  ///< Held during a callback, which may lead to sending.
    std::map<std::string, platform::MidiCallback> callbacks_;

    mutable std::mutex mutex_;
    std::set<std::string> unplugged_;
    std::set<std::string> openDestinations_;
    std::map<std::string, std::vector<MidiBytes>> sent_;
};

}  // namespace vorlane::test
