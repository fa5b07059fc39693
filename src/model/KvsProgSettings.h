#pragma once

#include <array>
#include <compare>

// The values that the settings of a KvsProg take.

namespace vorlane {

/// The settings that a node can have a value of its own for.
enum class KvsProgParam {
    kKeyRange = 0,
    kVelRange = 1,
    kKeyFade = 2,
    kVelFade = 3,
    kCrossfade = 4,
    kPolyphony = 5,
    kPitchBend = 6,
    kTune = 7,
    kTranspose = 8,
    kPitchByEnv = 9,
    kPitchTracking = 10,
    kGlide = 11,
    kEnvAux = 12,
    kPan = 13,
    kVcaLevel = 14,
    kVcaByVel = 15,
    kVcaByEnv = 16,
    kVcaKeyFollow = 17,
    kEnvAmp = 18,
    kFilter = 19,
    kVcfByVel = 20,
    kVcfByEnv = 21,
    kVcfKeyFollow = 22,
    kEnvMod = 23,
    kDims = 24,
    kLfos = 25,
    kMods = 26,
    kVoice = 27,
    kThisGroup = 28,
};

/// Keys or velocities, both ends included.
struct KvsRange {
    int low = 0;
    int high = 127;

    auto operator<=>(const KvsRange&) const = default;
};

/// The keys or velocities over which a zone fades in at its low end and out at its high end.
struct KvsFade {
    int in = 0;
    int out = 0;

    bool operator==(const KvsFade&) const = default;
};

struct KvsCrossfade {
    std::array<int, 4> points{};
    int mode = -1;
};

/// In semitones.
struct KvsPitchBend {
    int up = 0;
    int down = 0;
};

/// A tuning split into its nearest semitone and the rest.
struct KvsTuning {
    int cents = 0;  ///< -50..50
    int semitones = 0;
    int octaves = 0;

    bool operator==(const KvsTuning&) const = default;
};

/// The amplitude at the lowest and at the highest velocity.
struct KvsLevelRange {
    float min = 0.0f;
    float max = 1.0f;
};

struct KvsKeyFollow {
    int key = 60;
    float amount = 0.0f;
};

struct KvsFilter {
    static constexpr float kMaxCutoff = 20000.0f;

    int type = 0;
    int slope = 0;
    float cutoff = 0.0f;     ///< in Hz
    float resonance = 0.0f;  ///< 0..1
    bool on = false;
};

/// Lets the modulation wheel fade a zone, so that two zones can be blended.
enum class KvsQuickMode { kNone = 0, kFadeOut = 1, kFadeIn = 2 };

}  // namespace vorlane
