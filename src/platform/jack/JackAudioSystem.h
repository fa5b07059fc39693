#pragma once

#include <memory>

#include "platform/AudioSystem.h"

namespace vorlane::platform {

/// The clients of the JACK server as devices: "JACK: system" for the sound card, and any program with audio ports.
///
/// This does not go through RtAudio. When the server dies, that closes its client from a thread of its own, which
/// now and then aborts the whole process; and it stops for good when the server changes its block size.
std::unique_ptr<AudioSystem> MakeJackAudioSystem();

}  // namespace vorlane::platform
