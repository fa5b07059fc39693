#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <ranges>
#include <span>
#include <string>

#include "model/KvsSamp.h"

namespace vorlane {

enum class KvsVoiceParam { kPitch = 0, kTune = 1, kStart = 2, kEnd = 3, kLoop = 4 };

/// The sound of one zone: one sample (mono or interleaved stereo) or two (left and right), with optional overrides.
///
/// Writers ask the voice rather than its samples. A `channel` of 1 reads the second sample of two; any other reads
/// the first. Samples that belong to a folder must outlive the voice.
class KvsVoice {
public:
    static constexpr int kMaxSamples = 2;
    static constexpr int kAllChannels = -1;

    KvsVoice() = default;
    /// A copy has the same overrides and plays the same samples.
    KvsVoice(const KvsVoice& other) { *this = other; }
    KvsVoice& operator=(const KvsVoice& other);
    ~KvsVoice() { Reset(); }

    /// Lets go of the samples and clears the overrides.
    void Reset();

    /// Does nothing when the voice is full.
    void AddSample(KvsSamp& sample);
    /// Adds a sample without a folder, which lives as long as a voice holds it. Null when the voice is full.
    KvsSamp* CreateSample();
    void RemoveSample(int index);

    /// Null past the end.
    KvsSamp* GetSample(int index = 0) const;
    int SampleCount() const { return sampleCount_; }
    /// `for (KvsSamp& sample : voice.Samples())`
    auto Samples() const {
        return std::span(slots_).first(sampleCount_) |
               std::views::transform([](const Slot& slot) -> KvsSamp& { return *slot.sample; });
    }

    int ChannelCount() const;
    bool IsStereo() const { return ChannelCount() == 2; }
    bool IsInterleaved() const { return IsStereo() && sampleCount_ == 1; }
    /// Whether the channels could be stored as one stereo file.
    bool CanInterleave() const;
    bool IsDummy() const { return sampleCount_ == 0; }
    bool IsExternal() const;
    bool IsWavAif() const;

    int RootKey() const;
    /// In cents.
    int GetTuno() const;
    int BitDepth() const;
    int SampleRate() const;

    /// In frames; for kAllChannels, of the longest sample.
    std::int32_t SampleSize(int channel = kAllChannels) const;
    /// The bytes of audio in the samples' own format.
    std::int64_t DataSize() const;

    std::int32_t SampleStart(int channel = kAllChannels) const;
    std::int32_t SampleEnd(int channel = kAllChannels) const;
    std::int32_t LoopStart(int channel = kAllChannels) const;
    std::int32_t LoopEnd(int channel = kAllChannels) const;
    int LoopTuno(int channel = kAllChannels) const;
    KvsPlay PlayMode(int channel = kAllChannels) const;
    std::int32_t LoopCrossfade() const { return overrides_.crossfade; }
    bool IsLooped() const { return PlayMode() > KvsPlay::kUnset; }

    void OverridePitch(int key) { overrides_.pitch = key; }
    void OverrideTuno(int cents) { overrides_.tune = cents; }
    void OverrideStart(std::int32_t frame) { overrides_.start = frame; }
    void OverrideEnd(std::int32_t frame) { overrides_.end = frame; }
    void OverrideLoop(std::int32_t start, std::int32_t end);
    void OverrideLoopTuno(int cents) { overrides_.loopTune = cents; }
    void OverridePlayMode(KvsPlay mode) { overrides_.playMode = mode; }
    void OverrideCrossfade(std::int32_t frames) { overrides_.crossfade = frames; }
    /// Whether the value is known, from an override or from a loaded sample.
    bool IsSet(KvsVoiceParam param) const;

    /// Marks all the samples.
    void SetSaved(bool saved);
    /// False without samples.
    bool IsSaved() const;

    /// The name to export a channel, or the whole voice, under: at most `length` bytes. One channel of a stereo file
    /// ends in "-L" or "-R". A name that is too long ends in two digits made from the first sample's index, to keep
    /// shortened names apart. Empty for a channel that the voice does not have.
    std::string SampleName(int channel, int length) const;

private:
    static constexpr int kNoTune = 9999;

    struct Slot {
        KvsSamp* sample = nullptr;
        std::shared_ptr<KvsSamp> owner;  // only for a sample without a folder
    };

    /// Each default stands for "as in the sample".
    struct Overrides {
        int pitch = -1;
        int tune = kNoTune;
        std::int32_t start = -1;
        std::int32_t end = 0;
        std::int32_t loopStart = -1;
        std::int32_t loopEnd = -1;
        int loopTune = 0;
        KvsPlay playMode = KvsPlay::kUnset;
        std::int32_t crossfade = 0;
    };

    void Hold(Slot slot);
    const KvsSamp* SampleOfChannel(int channel) const;
    std::int32_t Position(int channel, std::int32_t overridden, std::int32_t (KvsSamp::*read)() const) const;

    std::array<Slot, kMaxSamples> slots_;
    int sampleCount_ = 0;
    Overrides overrides_;
};

}  // namespace vorlane
