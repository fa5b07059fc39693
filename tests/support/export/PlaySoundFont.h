#pragma once

#include <string>
#include <vector>

#include "support/Signals.h"

namespace vorlane::test {

inline constexpr int kSoundFontRate = 44100;

struct SoundFontNote {
    int program;
    int key;
    int velocity;
};

/// Has FluidSynth play each note for a second, with three more to die away, and returns the last half of that second
/// in stereo.
std::vector<Signal> PlaySoundFont(const std::string& soundFont, const std::vector<SoundFontNote>& notes);

}  // namespace vorlane::test
