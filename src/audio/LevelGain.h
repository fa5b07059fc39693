#pragma once

#include <algorithm>
#include <cmath>

namespace vorlane {

/// The gain of one sample, the same in the player and in an export. Both amounts run from 0 to 1: normalising raises
/// the whole program toward full scale, and compressing raises each sample toward the program's loudest.
inline float LevelGain(float normalize, float compress, float programPeak, float samplePeak) {
    constexpr float kLowestPeak = 0.0001f;  // so that a silent sample is not raised without limit
    if (!(normalize > 0) && !(compress > 0)) return 1;

    const float normalized = 1 / ((programPeak - 1) * normalize + 1);
    const float peak = std::max(kLowestPeak, samplePeak * normalized);
    const float gain = ((programPeak * normalized - peak) * compress + peak) * normalized / peak;
    // Without known peaks there is nothing to go by.
    return programPeak > 0 && std::isfinite(gain) ? gain : 1;
}

}  // namespace vorlane
