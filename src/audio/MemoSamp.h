#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "audio/AudioSource.h"
#include "audio/Published.h"
#include "project/VlpSamp.h"

namespace vorlane {

class MemoPool;

/// Holds one sample in the pool as 16-bit frames: for the musician to hear it with its loop, and for the waveform
/// views and the loop search to read it.
///
/// It plays by a copy of the sample's points, so call `UpdatePoints` after an edit. Anything else that uses the pool
/// overwrites the frames: call `Reset` before that, and load again afterwards.
/// Audio thread: OnAudioPlay. Any other thread: the rest.
class MemoSamp : public AudioSource {
public:
    explicit MemoSamp(MemoPool& pool) : pool_(pool) {}

    /// Lets go of the sample and of the pool.
    void Reset();
    /// Reads the file, and brings the record in line with it if they differ. For the sample that is loaded already
    /// it only stops and rewinds. After a failure nothing is loaded.
    [[nodiscard]] bool LoadSample(const std::string& path, VlpSamp& sample);
    /// Takes over the end, the loop and the cross-fade of the loaded sample's record.
    void UpdatePoints(const VlpSamp& sample);

    /// The format of what is loaded; its size is 0 when nothing is.
    SampleFormat GetFormat() const;
    /// Fills `frames` from frame `first` on, interleaved by the sample's channels. Outside the sample is silence.
    void GetSamples(std::span<std::int16_t> frames, std::int64_t first) const;

    void Play();
    void Stop();
    bool IsPlaying() const { return cursor_.load().playing; }
    void SetAudioPos(std::int32_t frame);
    /// 0 while stopped.
    std::int32_t GetAudioPos() const;

    int OnAudioPlay(float* buffer, int frames, int channels, int bits) override;

private:
    /// What the audio thread plays. Every point lies inside the samples.
    struct Take {
        std::span<const std::int16_t> samples;
        int channels = 1;
        std::int32_t end = -1;
        LoopMode loopMode = LoopMode::kNone;
        std::int32_t loopStart = 0;
        std::int32_t loopEnd = 0;
        std::int32_t crossFade = 0;

        float At(std::int32_t frame, int channel) const;
        float CrossFadedAt(std::int32_t frame, int channel) const;
    };

    /// One word without padding, so that the audio thread can move it on unless another thread has changed it.
    struct Cursor {
        std::int32_t position = 0;
        std::int16_t playing = false;
        std::int16_t forward = true;
    };

    template <typename Change>
    void ChangeCursor(Change change);
    void Unload();
    void Publish(const VlpSamp& sample, std::span<const std::int16_t> samples);
    static int PlayOnce(const Take& take, Cursor& cursor, std::span<float> out);
    static void PlayLoop(const Take& take, Cursor& cursor, std::span<float> out);

    MemoPool& pool_;
    Published<Take> take_;
    std::atomic<Cursor> cursor_{Cursor{0, false, true}};

    mutable std::mutex mutex_;         ///< Between those who load and those who read; never the audio thread.
    const VlpSamp* sample_ = nullptr;  ///< Only compared.
    std::string path_;
    SampleFormat format_;
};

}  // namespace vorlane
