#pragma once

#include <string>

namespace vorlane {

inline constexpr int kKeysPerOctave = 12;
inline constexpr int kHighestKey = 127;
/// The octave number of key 0, which makes key 60 "C3".
inline constexpr int kLowestOctave = -2;

/// "C3" for key 60, "C#-2" for key 1, "-" for a negative key.
std::string NoteName(int key);

}  // namespace vorlane
