#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "audio/AkStream.h"
#include "audio/AudioFormat.h"

namespace vorlane {

/// One note of the player: a zone's sample at the key's pitch, with a linear attack and an exponential release.
/// Audio is interleaved stereo.
///
/// Preload thread: Preload. Any thread: the static setters. Audio thread: the rest.
class AkVoice {
public:
    /// The preload thread comes by at least this often.
    static constexpr int kPreloadIntervalMs = 20;
    static constexpr int kDefaultRelease = 800;

    /// The sustain pedal of all voices.
    static void SetSustain(bool down) { sustain_ = down; }
    /// Added to the pitch ratio of all voices.
    static void SetPitchBend(double increment) { pitchBend_ = increment; }
    /// Fades all of `frames` in, along a parabola.
    static void ApplyFadeIn(std::span<float> frames);

    /// Sizes the stream for the driver's blocks. Neither thread may be running.
    void SetBufferSize(int frames);

    void SetAttack(int ms) { attackMs_ = ms; }
    /// The gain falls by 1 / (release / 2 + 1) every 16 frames.
    void SetRelease(int release) { release_ = release; }

    void NoteOn(const AkZone& zone, int key, float gain, int fadeInFrames);
    /// For the voice's key: starts the release as soon as the pedal is up.
    void NoteOff(int key);
    /// The same, whatever the pedal.
    void ForceNoteOff(int key);
    void Kill();
    bool IsPlaying() const { return playing_; }
    int GetKey() const { return key_; }

    /// Adds the voice's next frames to `out`. False once it has ended.
    bool MixTo(std::span<float> out);
    /// Fills `out` with the sample at the voice's pitch and returns the number of frames, as the stream allows.
    int Resample(std::span<float> out);
    /// The same, with the note's first frames faded in.
    int ResampleOld(std::span<float> out);

    void Preload() { stream_.Preload(); }

private:
    static constexpr int kSourceFrames = 1024;

    void StartRelease();
    /// Returns the samples made before `source_` ran out.
    std::size_t Interpolate(std::span<float> out, double ratio);
    bool FillSource();
    void Accumulate(std::span<const float> frames, std::span<float> out);

    static inline std::atomic<bool> sustain_ = false;
    static inline std::atomic<double> pitchBend_ = 0;

    AkStream stream_;
    int key_ = 0;
    bool playing_ = false;
    bool held_ = false;
    bool releasing_ = false;

    double ratio_ = 1;     ///< Source frames for each output frame.
    double position_ = 0;  ///< Where in `source_` the last output frame lay.
    /// The last frame of the previous fill, and then `fillCount_` new ones.
    std::array<float, (1 + kSourceFrames) * kEngineChannels> source_{};
    int fillCount_ = 0;

    int attackMs_ = 0;
    int release_ = kDefaultRelease;
    int fadeInFrames_ = 0;
    int attackFrames_ = 0;
    float targetGain_ = 1;
    float gain_ = 1;
    float releaseFactor_ = 1;
    std::int64_t framesPlayed_ = 0;
    std::int64_t releaseFramesLeft_ = 0;
};

}  // namespace vorlane
