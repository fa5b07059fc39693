#pragma once

#include <functional>
#include <string>
#include <vector>

#include "project/ProjectSettings.h"
#include "support/Signals.h"

namespace vorlane::test {

/// A take on which the loop search is tried with each of `LoopSettings`.
struct LoopTake {
    std::string name;
    int rate;
    int channels;
    int bits;
    /// Interleaved frames.
    std::function<Signal()> frames;
};

/// Takes of every kind the search meets: notes, steady and dying tones, quiet tails at 16 and 24 bits, white and pink
/// noise, mono and stereo. With `LoopSettings` they make a set on which two versions of the search can be compared.
std::vector<LoopTake> LoopTakes();

/// Short loops with qualities from 1 to 20, and a long and a music loop.
std::vector<AutoLoopSettings> LoopSettings();

}  // namespace vorlane::test
