#pragma once

#include <span>
#include <vector>

/// Making and measuring audio. A signal is mono unless its name says otherwise.
namespace vorlane::test {

using Signal = std::vector<float>;

Signal Sine(double hertz, double rate, int frames, double amplitude = 0.5);
/// White noise, the same for the same seed.
Signal Noise(int frames, double amplitude = 0.5, unsigned seed = 1);
/// Noise with as much power in each octave, as under a drum or a rushing wind; the same for the same seed.
Signal PinkNoise(int frames, double amplitude = 0.5, unsigned seed = 1);
/// Like a held instrument note: partials that beat and die away, over a little noise.
Signal Note(double hertz, double rate, int frames, unsigned seed = 1);
/// Three partials that die away by 10 dB a second, as a bell or a plucked string does, with a peak of `middleDb`
/// decibels of full scale halfway through.
Signal Decay(double hertz, double rate, int frames, double middleDb);

Signal Interleave(std::span<const float> left, std::span<const float> right);
Signal Channel(std::span<const float> interleaved, int channel, int channels = 2);

double Rms(std::span<const float> signal);
double Peak(std::span<const float> signal);
/// The fundamental in hertz, from 30 up, of the signal's first third of a second; 0 when it has none.
double Pitch(std::span<const float> signal, double rate);

/// Equal temperament, with key 69 at 440 Hz.
double KeyFrequency(double key);
/// How far `hertz` lies above `reference`.
double Cents(double hertz, double reference);

}  // namespace vorlane::test
