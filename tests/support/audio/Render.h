#pragma once

#include <algorithm>

#include "audio/AudioFormat.h"
#include "audio/AudioSource.h"
#include "support/Signals.h"

namespace vorlane::test {

/// Pulls interleaved stereo from a source, block by block. What it does not produce is silence.
inline Signal Render(AudioSource& source, int frames, int block = 1024) {
    Signal stereo(frames * kEngineChannels);
    for (int done = 0; done < frames; done += block) {
        source.OnAudioPlay(&stereo[done * kEngineChannels], std::min(block, frames - done), kEngineChannels,
                           kEngineBits);
    }
    return stereo;
}

}  // namespace vorlane::test
