#pragma once

#include <memory>
#include <string>

#include "platform/MidiSystem.h"

namespace vorlane::platform {

/// The ports of ALSA and JACK, each name led by its system's ("JACK: synth:midi_in"). The last sources are ports of
/// our own, for other programs to connect to while they are open.
std::shared_ptr<MidiSystem> MakeRtMidiSystem();

/// ALSA's name of a port without the client and process numbers, which change from one day to the next.
std::string StableAlsaName(const std::string& name);

}  // namespace vorlane::platform
