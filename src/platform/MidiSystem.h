#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vorlane::platform {

/// Takes bytes from one source, on a thread of the system. They may hold several messages, or the start of one.
using MidiCallback = std::function<void(std::span<const std::uint8_t> bytes)>;

/// A connection to a source. Its callback is not called after the destructor has returned.
class MidiInPort {
public:
    virtual ~MidiInPort() = default;
};

/// A connection to a destination. What was sent before its destruction is still delivered.
class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;

    /// Sends one whole message, from one thread at a time. It may wait for the device, so it is not for the audio
    /// thread, but never for long: what is sent to a device that has gone away is discarded.
    virtual void Send(std::span<const std::uint8_t> message) = 0;
};

/// The names under which other programs see us.
struct MidiClientNames {
    std::string client;
    std::string inPort;
    std::string outPort;
};

struct MidiPortList {
    std::vector<std::string> sources;  ///< Short, unique and stable names: see ShortNames.h.
    std::vector<std::string> destinations;
};

/// The machine's MIDI ports. Listing, opening and closing happen on the UI thread.
class MidiSystem {
public:
    virtual ~MidiSystem() = default;

    /// The likeliest choices come first. Our own connections are not among them.
    virtual MidiPortList ListPorts(const MidiClientNames& self) = 0;

    /// Connect to a port of the last list. Null if it is gone or refuses.
    virtual std::unique_ptr<MidiInPort> OpenSource(const std::string& name, MidiCallback callback) = 0;
    virtual std::unique_ptr<MidiOutPort> OpenDestination(const std::string& name) = 0;
};

}  // namespace vorlane::platform
