#pragma once

#include <string>

namespace vorlane {

class CMapping;

// The quick ways to choose what is sampled. A note pattern below kOctavePattern is the number of keys that are left out
// between two sampled ones.

inline constexpr int kAllNotesPattern = 0;
inline constexpr int kOctavePattern = 11;
inline constexpr int kWhiteKeysPattern = 12;
/// The root, third and fifth of the low key, in every octave.
inline constexpr int kMajorPattern = 13;

/// "all notes", "2 tones 1/2", "white keys"
std::string NotePatternName(int pattern);

/// Selects the pattern's keys in the key range, and no others. A pattern of equal steps starts `offset` keys above the
/// low key.
void SelectNotes(CMapping& mapping, int pattern, int offset);

/// Selects `count` velocities up to 127, and no others. They are evenly spaced on curve 0, and crowd toward the top as
/// it rises to 1.
void SelectVelocities(CMapping& mapping, int count, float curve);

}  // namespace vorlane
