#pragma once

namespace vorlane {

/// A root key and a tuning, as the formats hold them whose tuning spans only one semitone.
struct UnityNote {
    static constexpr int kHighestFine = 50;

    /// Moves whole semitones of `cents` into the key, until the rest lies in `lowestFine`..kHighestFine.
    constexpr UnityNote(int rootKey, int cents, int lowestFine) : key(rootKey), fine(cents) {
        for (; fine < lowestFine; fine += 100) ++key;
        for (; fine > kHighestFine; fine -= 100) --key;
    }

    int key;
    int fine;  ///< in cents
};

}  // namespace vorlane
