#pragma once

#include <memory>
#include <string>

#include "platform/MidiSystem.h"

namespace vorlane::platform {

class JackMidiClient;

/// Connections to the MIDI ports of JACK, all through our one client, which lives while any of them is open.
///
/// UI thread.
class JackMidiPorts {
public:
    /// Both take the full name of the other program's port, or an empty one for our own port connected to nothing.
    /// Null on failure; otherwise the connection already carries messages.
    std::unique_ptr<MidiInPort> OpenSource(const std::string& peer, const MidiClientNames& self, MidiCallback callback);
    std::unique_ptr<MidiOutPort> OpenDestination(const std::string& peer, const MidiClientNames& self);

private:
    std::shared_ptr<JackMidiClient> Client(const MidiClientNames& self);

    std::weak_ptr<JackMidiClient> client_;
};

}  // namespace vorlane::platform
