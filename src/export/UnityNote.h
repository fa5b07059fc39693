#pragma once

#include "util/Units.h"

namespace vorlane {

/// A root key and a tuning, as the formats hold them whose tuning spans only one semitone.
struct UnityNote {
    static constexpr int kHighestFine = kCentsPerSemitone / 2;

    /// Moves whole semitones of `cents` into the key, until the rest lies in `lowestFine`..kHighestFine.
    constexpr UnityNote(int rootKey, int cents, int lowestFine) : key(rootKey), fine(cents) {
        for (; fine < lowestFine; fine += kCentsPerSemitone) ++key;
        for (; fine > kHighestFine; fine -= kCentsPerSemitone) --key;
    }

    int key;
    int fine;  ///< in cents
};

}  // namespace vorlane
