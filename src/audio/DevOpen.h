#pragma once

#include "audio/AudioFormat.h"

namespace vorlane {

/// Which audio device to open in one direction, and which of its channels.
struct DEVOPEN {
    static constexpr int kNoDevice = -1;

    int device = kNoDevice;  ///< Index into the driver's devices of that direction; below 0 for none.
    int channels = kEngineChannels;
    int firstChannel = 0;  ///< Left channel of the pair. The driver resets it to 0 if the device has no such channel.

    bool operator==(const DEVOPEN&) const = default;
};

}  // namespace vorlane
