#pragma once

#include <memory>
#include <string>

#include <RtMidi.h>

#include "platform/MidiSystem.h"

namespace vorlane::platform {

struct MidiPortAddress {
    RtMidi::Api api;
    std::string name;  ///< RtMidi's. Empty for a port of our own that is connected to nothing.
};

/// Ports of the systems that RtMidi speaks to. Both return null on failure, and a connection that already carries
/// messages otherwise.
std::unique_ptr<MidiInPort> OpenRtMidiSource(const MidiPortAddress& address, const MidiClientNames& self,
                                             MidiCallback callback);
std::unique_ptr<MidiOutPort> OpenRtMidiDestination(const MidiPortAddress& address, const MidiClientNames& self);

}  // namespace vorlane::platform
