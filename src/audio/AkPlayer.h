#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "audio/AkVoice.h"
#include "audio/AkZoneMap.h"
#include "audio/AudioSource.h"
#include "audio/Published.h"
#include "platform/WakeUp.h"
#include "util/Chrono.h"
#include "util/ZekLog.h"
#include "util/ZekMutex.h"
#include "util/ZekThread.h"

namespace vorlane {

/// Plays a recorded program as an instrument, streaming its samples from disk on a thread of its own.
///
/// To load a program: `Stop`, fill the zone map and attach the samples' pre-buffers, `Start`.
/// Audio thread: OnAudioPlay. Any thread: the notes and the settings. One thread at a time: the rest.
class AkPlayer : public AudioSource, public Chrono, ZekThread, ZekLog {
public:
    static constexpr int kMaxVoices = 64;

    ~AkPlayer() override { Exit(); }

    /// Makes the voices and starts the preload thread; the player is then running.
    bool Init(int voices);
    /// Ends every note, and runs.
    void Reset();
    /// The driver's block size. A change ends every note.
    void SetBufferSize(int frames);
    void Start();
    /// Ends every note. When it returns, the player uses no zone, sample or pre-buffer until the next `Start`.
    void Stop();
    /// Stops, and ends the preload thread.
    void Exit();

    AkZoneMap& GetZoneMap() { return zones_; }

    /// A note without a zone is ignored, as are all notes while the player is stopped.
    void NoteOn(int key, int velocity);
    void NoteOff(int key);

    /// The output gain.
    void SetLevel(float level) { level_ = level; }

    // For the notes that start from now on.

    /// The gain follows the velocity, as 0 to 1, raised to this power.
    void SetVelocity(float exponent) { velocityExponent_ = exponent; }
    /// The peak of the program's loudest sample.
    void SetMaxPeak(float peak) { maxPeak_ = peak; }
    /// Both 0 to 1: how far the loudest sample is raised to full scale, and how far the others are raised to it.
    void SetNormComp(float normalisation, float compensation);
    void SetFadeIn(int frames) { fadeInFrames_ = frames; }
    void SetAttack(int ms) { attackMs_ = ms; }
    void SetRelease(int release) { release_ = release; }
    /// The player plays no loops, so this is only kept.
    void SetCrossFade(int frames) { crossFadeFrames_ = frames; }

    /// Tops up every voice's stream, as the preload thread does. For rendering faster than in real time.
    void Preload();

    int OnAudioPlay(float* buffer, int frames, int channels, int bits) override;

private:
    static constexpr std::int32_t kPreloadJob = 5555;
    /// Beside the velocity in a key's event: the key has gone up since.
    static constexpr int kKeyUp = 0x80;

    void OnRun() override;
    void OnThreadCancel() override { preloadWanted_.Raise(); }

    void PlayEvents();
    void StartVoice(const AkZone& zone, int key, int velocity);
    float NoteGain(const AkZone& zone, int velocity) const;
    void MixVoices(std::span<float> out);

    Published<bool> running_;
    AkZoneMap zones_;
    /// What has happened to each key since the last block.
    std::array<std::atomic<int>, CMapping::kKeys> events_{};

    std::vector<std::unique_ptr<AkVoice>> voices_;
    /// The audio thread's while running: the voices that play, oldest first, and then the free ones.
    std::vector<AkVoice*> order_;
    std::size_t activeCount_ = 0;
    int blockFrames_ = 0;

    ZekMutex preloading_;  ///< Held while the streams are serviced or rebuilt; never by the audio thread.
    platform::WakeUp preloadWanted_;

    std::atomic<float> level_ = 1;
    std::atomic<float> velocityExponent_ = 1;
    std::atomic<float> maxPeak_ = 1;
    std::atomic<float> normalisation_ = 0;
    std::atomic<float> compensation_ = 0;
    std::atomic<int> fadeInFrames_ = 0;
    std::atomic<int> attackMs_ = 0;
    std::atomic<int> release_ = AkVoice::kDefaultRelease;
    std::atomic<int> crossFadeFrames_ = 0;
};

}  // namespace vorlane
