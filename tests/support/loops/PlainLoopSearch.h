#pragma once

#include <span>
#include <utility>

#include "project/ProjectSettings.h"

namespace vorlane::test {

/// The loop search without any short cut: every pair of windows is read, transformed and summed in full.
/// Returns the loop's start and end for a whole sample of 16-bit frames; a short loop ends inside the sample.
std::pair<int, int> PlainLoopSearch(std::span<const std::int16_t> frames, int channels, int rate,
                                    const AutoLoopSettings& settings);

}  // namespace vorlane::test
