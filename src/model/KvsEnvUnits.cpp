// The curves between an envelope's own seconds and levels and the units that it is given and read in.

#include <algorithm>
#include <array>
#include <cmath>

#include "model/KvsEnv.h"

namespace vorlane {
namespace {

using enum KvsEnvUnit;
using enum KvsSegmentType;

constexpr double kLongestSegment = 60.0;  // seconds

double Pow10(double exponent) {
    return std::pow(10.0, exponent);
}

/// Rises from 0 and grows eightfold with every `step`.
double Octuple(double x, double step) {
    // One is taken off so that 0 gives 0; x equal to `step` gives 7.
    return std::pow(8.0, x / step) - 1;
}

double Dial255Time(double x, bool firstSegment) {
    using Table = std::array<double, 14>;
    constexpr Table kDial{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255};
    constexpr Table kFirst{0, 0.34, 0.74, 1.14, 1.54, 1.94, 2.68, 3.48, 4.28, 5.2, 7.2, 9.2, 17, 60};
    constexpr Table kLater{0, 0.3, 0.37, 0.42, 0.55, 0.75, 1.0, 1.3, 1.5, 1.9, 2.6, 3.4, 7.0, 21.0};

    // Catches a NaN too, for which the search below would stop at entry 0 and leave no lower
    // neighbour.
    if (!(x > 0)) return 0;
    x = std::min(x, kDial.back());
    const Table& seconds = firstSegment ? kFirst : kLater;
    // With x above 0 and at most 255, `upper` is 1..13. A dial of 50 lies halfway between 40 and
    // 60: 0.94 seconds for the first segment, 0.395 for a later one.
    const auto upper = std::ranges::lower_bound(kDial, x) - kDial.begin();
    const auto lower = upper - 1;
    return std::lerp(seconds[lower], seconds[upper], (x - kDial[lower]) / (kDial[upper] - kDial[lower]));
}

// The curves give milliseconds, hence the division. At 99 a release slope of 0.045 gives about 43
// seconds, while 0.062 passes the 60 seconds of UniRate from about 74. Delay and hold are plain
// milliseconds.
double Dial99Time(double x, KvsSegmentType type, double releaseSlope) {
    if (type == kAttack) return (0.23 * Pow10(0.0468 * x) - 0.23) / 1000;
    if (type == kDecay) return (1.5 * Pow10(0.045 * x) - 1.5) / 1000;
    if (type == kRelease) return (1.5 * Pow10(releaseSlope * x) - 1.5) / 1000;
    return x / 1000;
}

// The decay and release curves subtract less than their factor, so a dial of 0 still gives 3 ms
// and 10 ms; an attack of 0 takes no time.
double ShallowDialTime(double x, KvsSegmentType type) {
    switch (type) {
        case kAttack: return 0.222 * Pow10(0.0163 * x) - 0.222;
        case kDecay: return 0.197 * Pow10(0.0158 * x) - 0.194;
        case kRelease: return 0.034 * Pow10(0.0181 * x) - 0.024;
        default: return x;
    }
}

// An attack of 30 gives 7 / 58, about 0.12 seconds; from about 118 the curve passes 60 seconds and
// UniRate cuts it.
double Dial127Time(double x, KvsSegmentType type) {
    switch (type) {
        case kAttack: return Octuple(x, 30) / 58;
        case kHold: return Octuple(x, 50) / 8.5;
        case kDecay: return Octuple(x, 30) / 120;
        case kRelease: return Octuple(x, 30) / 106;
        default: return x;
    }
}

double SlowDial127Time(double x, KvsSegmentType type) {
    if (type == kAttack) return Octuple(x, 35) / 17;
    return type == kDecay || type == kRelease ? Octuple(x, 35) / 30 : x;
}

// The exponential curves subtract nothing, so a setting of 0 gives a few microseconds or less than
// one, not 0. At 1 an attack takes about 53 seconds in the first set and 17 in the second.
double UnitDialTime(double x, KvsSegmentType type, bool secondSet) {
    switch (type) {
        case kAttack: return secondSet ? Pow10(6 * x) / 60'000 : Pow10(8.5 * x) / 6'000'000;
        case kDecay: return Pow10(8.5 * x) / (secondSet ? 300'000 : 1'400'000);
        case kRelease: return Pow10(8 * x) / 300'000;
        default: return x;
    }
}

// Results may pass 1, since UniLevel clamps them: kDialDoubling is at full level from about 99.
double LevelOf(KvsEnvUnit unit, double x) {
    switch (unit) {
        case kDial99: return Pow10(0.03 * x) * 0.00112;
        case kDialShallow: return Pow10(0.0025 * x) * 1.2 - 1.2;
        case kDial255: return x / 100;
        case kDial127: return x >= 90 ? std::pow(8.0, x / 127) * 0.125 : Octuple(x, 38) / 340;
        case kDial127Slow: return (Pow10(x / 30) - 1) / 17112;
        case kDialDoubling: return (Pow10(x / 60) - 1) / 43.8;
        case kVSampler: return x / 63;
        default: return x;
    }
}

}  // namespace

float KvsEnv::UniLevel(float value) const {
    return static_cast<float>(std::clamp(LevelOf(source_, value), 0.0, 1.0));
}

float KvsEnv::UniRate(float value, KvsSegmentType type, float extra) const {
    const auto seconds = [&](double x) {
        switch (source_) {
            case kDial99:
            case kDial99LinearLevel: return Dial99Time(x, type, 0.045);
            case kDial99LongRelease: return Dial99Time(x, type, 0.062);
            case kDialShallow: return ShallowDialTime(x, type);
            case kDial255: return Dial255Time(x, segmentCount_ == 0);
            case kDial127: return Dial127Time(x, type);
            case kDial127Slow: return SlowDial127Time(x, type);
            case kDialDoubling: return (std::exp2(x / 10) - 1) * 0.051;
            case kPlainMilliseconds:
            case kMilliseconds: return x / 1000;
            case kVSampler: return x / 1000 * 80640;
            case kUnitDial: return UnitDialTime(x, type, extra != 0);
            default: return x;
        }
    };
    return static_cast<float>(std::clamp(seconds(value), 0.0, kLongestSegment));
}

float KvsEnv::SegmentRate(int index) const {
    const Segment segment = GetSegment(index);
    const float seconds = segment.time;
    switch (destination_) {
        // Relies on the order of the stages: decay and release may last 25 seconds, the earlier
        // ones 15.
        case kMilliseconds: return std::min(seconds * 1000, segment.type >= kDecay ? 25'000.0f : 15'000.0f);
        case kHalion: return seconds / 10;
        // Each doubling adds 1200: 1 second gives -2400 and 8 seconds 1200. The clamp also catches
        // 0 seconds, whose logarithm is minus infinity.
        case kTimeCents: return std::clamp(1200 * std::log2(seconds / 4), -14'400.0f, 6774.0f);
        case kMarquent: {
            const float scaled = 1.25f * seconds;
            // The branches meet at 0.8 seconds, where both give 0.5; 0.2 seconds gives 0.25.
            return scaled > 1 ? std::log(scaled) / 3 + 0.5f : std::sqrt(scaled * 0.25f);
        }
        default: return seconds;
    }
}

float KvsEnv::SegmentLevel(int index) const {
    const float level = GetSegment(index).level;
    return destination_ == kVSampler ? level * 128 : level;
}

}  // namespace vorlane
