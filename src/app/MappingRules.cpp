/*
 * Turns a quick choice of keys or velocity layers into selections on a CMapping. Both selectors
 * clear the old selection first, set the new one and then have the mapping update its range.
 */
#include "app/MappingRules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "project/CMapping.h"
#include "util/NoteName.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr std::array kWhiteKeys{0, 2, 4, 5, 7, 9, 11};
constexpr std::array kMajorChord{0, 4, 7};

// White keys are matched by absolute pitch, the chord relative to the low key; only the equal
// steps use the offset.
bool IsInPattern(int key, int lowKey, int pattern, int offset) {
    if (pattern == kWhiteKeysPattern) return std::ranges::count(kWhiteKeys, key % kKeysPerOctave) > 0;
    if (pattern == kMajorPattern) return std::ranges::count(kMajorChord, (key - lowKey) % kKeysPerOctave) > 0;
    const int first = lowKey + offset;
    // Without the first test, a key whole steps below the start would match too, as its remainder
    // is also 0.
    return key >= first && (key - first) % (pattern + 1) == 0;
}

}  // namespace

std::string NotePatternName(int pattern) {
    switch (pattern) {
        case kAllNotesPattern: return "all notes";
        case kOctavePattern: return "1 octave";
        case kWhiteKeysPattern: return "white keys";
        case kMajorPattern: return "major scale";
        default: break;
    }
    // Pattern 4 steps by 5 semitones, which gives "2 tones 1/2".
    const int semitones = pattern + 1;
    const int tones = semitones / 2;
    return Format("%d tone%s%s", tones, tones > 1 ? "s" : "", semitones % 2 != 0 ? " 1/2" : "");
}

void SelectNotes(CMapping& mapping, int pattern, int offset) {
    mapping.NoteClear();
    for (int key = mapping.GetLoKey(); key <= mapping.GetHiKey(); ++key) {
        mapping.SetNote(key, IsInPattern(key, mapping.GetLoKey(), pattern, offset));
    }
    mapping.UpdateKeyRange();
}

void SelectVelocities(CMapping& mapping, int count, float curve) {
    mapping.VeloClear();
    // The exponent falls from 1 to 0.5 as the curve rises to 1. Four layers give 31, 63, 95, 127
    // on curve 0, and 63, 89, 109, 127 on curve 1.
    const float exponent = 1 - curve / 2;
    for (int layer = 1; layer <= count; ++layer) {
        const float height = std::pow(static_cast<float>(layer) / static_cast<float>(count), exponent);
        mapping.SetVelo(static_cast<int>(CMapping::kVelocities * height) - 1, true);
    }
    mapping.UpdateVelRange();
}

}  // namespace vorlane
