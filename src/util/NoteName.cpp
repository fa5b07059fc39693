/*
 * Splits a key number into note and octave: key 61 is note 1 in octave 61 / 12 - 2 = 3, "C#3".
 */
#include "util/NoteName.h"

#include <array>

namespace vorlane {

std::string NoteName(int key) {
    static constexpr std::array kNames{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (key < 0) return "-";
    return kNames[key % kKeysPerOctave] + std::to_string(key / kKeysPerOctave + kLowestOctave);
}

}  // namespace vorlane
