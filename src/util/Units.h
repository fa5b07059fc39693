#pragma once

namespace vorlane {

/// Keys, velocities and the values of a controller all run from 0 to 127.
inline constexpr int kMidiValues = 128;
inline constexpr int kLowestVelocity = 1;  ///< 0 ends a note
inline constexpr int kHighestVelocity = kMidiValues - 1;

inline constexpr int kCentsPerSemitone = 100;
inline constexpr int kSemitonesPerOctave = 12;
inline constexpr int kMillisecondsPerSecond = 1000;

/// The whole semitones in a tuning, so that -50 to 50 cents are left.
constexpr int NearestSemitone(int cents) {
    const int rest = cents % kCentsPerSemitone;
    return cents / kCentsPerSemitone + (rest > kCentsPerSemitone / 2) - (rest < -kCentsPerSemitone / 2);
}

}  // namespace vorlane
