/*
 * Generates test signals as float samples and measures them. The generators compute each sample
 * from its index and, where there is noise, a seeded random generator, so a call can be repeated
 * with the same result. Pitch works in the time domain: SelfDifferences compares the signal with
 * delayed copies of itself, the first deep dip gives a rough period, and Bottom refines it, first
 * there and then at multiples of the period.
 */
#include "support/Signals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

namespace vorlane::test {
namespace {

/// For each lag below `lags`, how much the signal differs from itself that much later.
std::vector<double> SelfDifferences(std::span<const float> signal, std::size_t lags) {
    std::vector<double> differences(lags);
    for (std::size_t lag = 1; lag < lags; ++lag) {
        // The bound uses `lags`, not `lag`, so that each lag sums equally many terms and the sums
        // can be compared. Entry 0 stays 0.
        for (std::size_t i = 0; i + lags < signal.size(); ++i) {
            const double step = signal[i] - signal[i + lag];
            differences[lag] += step * step;
        }
    }
    return differences;
}

/// The bottom of the dip around `lag`, between frames.
double Bottom(const std::vector<double>& differences, std::size_t lag) {
    while (lag + 2 < differences.size() && differences[lag + 1] < differences[lag]) ++lag;
    while (lag > 1 && differences[lag - 1] < differences[lag]) --lag;
    // A parabola through the three points around the minimum puts the bottom between frames. With
    // 4, 1 and 2 the curve is 4 and the shift (4 - 2) / 8 = 0.25 frames, towards the lower
    // neighbour. Without an upward curve the whole lag is kept.
    const double before = differences[lag - 1];
    const double after = differences[lag + 1];
    const double curve = before - 2 * differences[lag] + after;
    return static_cast<double>(lag) + (curve > 0 ? (before - after) / (2 * curve) : 0);
}

}  // namespace

Signal Sine(double hertz, double rate, int frames, double amplitude) {
    Signal signal(frames);
    for (int i = 0; i < frames; ++i) {
        signal[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate));
    }
    return signal;
}

Signal Noise(int frames, double amplitude, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> level(-amplitude, amplitude);
    Signal signal(frames);
    for (float& sample : signal) sample = static_cast<float>(level(random));
    return signal;
}

Signal PinkNoise(int frames, double amplitude, unsigned seed) {
    // Random values held for 1, 2, 4, ... frames: each octave of the sum gets one of them.
    constexpr int kOctaves = 16;
    std::mt19937 random(seed);
    // Sixteen values of at most a sixteenth of the amplitude keep the sum within it.
    std::uniform_real_distribution<double> level(-amplitude / kOctaves, amplitude / kOctaves);
    std::vector<double> held(kOctaves);
    Signal signal(frames);
    for (int i = 0; i < frames; ++i) {
        // Stops at the first power of two that does not divide `i`, since higher ones cannot
        // either. Frame 12 renews octaves 0, 1 and 2; frame 0 fills them all.
        for (int octave = 0; octave < kOctaves && i % (1 << octave) == 0; ++octave) held[octave] = level(random);
        signal[i] = static_cast<float>(std::accumulate(held.begin(), held.end(), 0.0));
    }
    return signal;
}

Signal Note(double hertz, double rate, int frames, unsigned seed) {
    Signal signal = Noise(frames, 0.003, seed);
    for (int partial = 1; partial <= 6; ++partial) {
        // Partials are slightly sharp of whole multiples, the sixth by a factor of 1.0012.
        const Signal tone = Sine(hertz * partial * (1 + 0.0002 * partial), rate, frames, 0.25 / partial);
        const Signal beat = Sine(0.37 * partial + 0.21 * seed, rate, frames, 0.3);
        // The beat moves the gain between 0.7 and 1.3. The decay depends on the share of the
        // length that has passed, so it ends near 0.67 for a note of whatever length.
        for (int i = 0; i < frames; ++i) signal[i] += tone[i] * (1 + beat[i]) * std::exp(-0.4f * i / frames);
    }
    return signal;
}

Signal Decay(double hertz, double rate, int frames, double middleDb) {
    constexpr double kDbPerSecond = 10;
    constexpr std::array kPartials{1.0, 0.5, 0.25};
    Signal signal(frames);
    for (int i = 0; i < frames; ++i) {
        // The level is `middleDb` at the middle frame; one second earlier it is 10 dB higher, one
        // second later 10 dB lower.
        const double db = middleDb - kDbPerSecond * (i - frames / 2) / rate;
        double sum = 0;
        for (std::size_t partial = 0; partial < kPartials.size(); ++partial) {
            sum += kPartials[partial] *
                   std::sin(2 * std::numbers::pi * hertz * static_cast<double>(partial + 1) * i / rate);
        }
        // Dividing by the sum of the partials' weights, 1.75, keeps samples within that level.
        signal[i] = static_cast<float>(std::pow(10, db / 20) * sum / (kPartials[0] + kPartials[1] + kPartials[2]));
    }
    return signal;
}

Signal Interleave(std::span<const float> left, std::span<const float> right) {
    Signal stereo;
    // Stops with the shorter side; what is left of the longer one is dropped.
    for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        stereo.push_back(left[i]);
        stereo.push_back(right[i]);
    }
    return stereo;
}

Signal Channel(std::span<const float> interleaved, int channel, int channels) {
    Signal signal;
    // Channels count from 0: channel 1 of 2 takes the samples 1, 3, 5 and so on.
    for (std::size_t i = channel; i < interleaved.size(); i += channels) signal.push_back(interleaved[i]);
    return signal;
}

double Rms(std::span<const float> signal) {
    double sum = 0;
    for (const double sample : signal) sum += sample * sample;
    return signal.empty() ? 0 : std::sqrt(sum / static_cast<double>(signal.size()));
}

double Peak(std::span<const float> signal) {
    float peak = 0;
    for (const float sample : signal) peak = std::max(peak, std::abs(sample));
    return peak;
}

double Pitch(std::span<const float> signal, double rate) {
    constexpr double kLowestHertz = 30;
    constexpr double kPeriodicBelow = 0.1;  // of the mean difference at shorter lags
    signal = signal.first(std::min(signal.size(), static_cast<std::size_t>(rate / 3)));
    // At 44100 Hz this gives 1470 lags out of 14700 samples. Half of the signal at least is left
    // to compare at the longest lag.
    const std::size_t lags = std::min(static_cast<std::size_t>(rate / kLowestHertz), signal.size() / 2);
    const std::vector<double> differences = SelfDifferences(signal, lags);

    double sum = 0;
    for (std::size_t lag = 1; lag + 1 < lags; ++lag) {
        sum += differences[lag];
        // Multiplying by the lag compares with the mean so far without a division. Taking the
        // first lag that passes finds the period rather than a multiple of it. Silence has only
        // zeros, does not pass, and ends with 0.
        if (differences[lag] * static_cast<double>(lag) >= kPeriodicBelow * sum) continue;
        // The dips at multiples of the period give it more exactly.
        double period = Bottom(differences, lag);
        // An error at a multiple is divided by that multiple. A period of about 100 frames is
        // refined at 200, 400 and 800 when there are 1470 lags.
        for (int multiple = 2; period * multiple + 2 < static_cast<double>(lags); multiple *= 2) {
            period = Bottom(differences, std::lround(period * multiple)) / multiple;
        }
        return rate / period;
    }
    return 0;
}

double KeyFrequency(double key) {
    // Keys may be fractional. Key 81 is 12 above 69 and gives 880 Hz.
    return 440 * std::exp2((key - 69) / 12);
}

double Cents(double hertz, double reference) {
    // An octave is 1200 and a key 100; the result is negative below the reference. Both
    // frequencies must be above 0, so check for a Pitch of 0 first.
    return 1200 * std::log2(hertz / reference);
}

}  // namespace vorlane::test
