#pragma once

#include <memory>

#include "platform/AudioSystem.h"

namespace vorlane::platform {

/// All the devices of the machine: those of JACK, PulseAudio and ALSA, in that order. Each name starts with its
/// system's ("JACK: system"), so that a search for the most similar name pairs devices that can run together.
std::shared_ptr<AudioSystem> MakeRtAudioSystem();

}  // namespace vorlane::platform
