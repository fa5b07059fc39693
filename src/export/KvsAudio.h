#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fileio/CExpRiff.h"
#include "model/KvsVoice.h"

namespace vorlane {

/// The largest file whose sizes and offsets fit into 32 bits.
inline constexpr std::int64_t kMaxFileBytes = std::numeric_limits<std::uint32_t>::max();

/// What is exported of one channel, in output frames.
struct ChannelPoints {
    std::int32_t size = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t loopStart = 0;
    std::int32_t loopEnd = 0;
};

/// The writers' view of the audio of one voice.
///
/// Load a voice, ask for the format and the points of what will be written, which may differ from the voice's own,
/// then Save or Write it as often as needed. A derived class supplies the audio. One thread at a time.
class KvsAudio {
public:
    static constexpr int kAllChannels = KvsVoice::kAllChannels;
    /// As `bits`: the depth that was chosen when the voice was loaded.
    static constexpr int kLoadedBits = 0;

    KvsAudio() = default;
    KvsAudio(const KvsAudio&) = delete;
    KvsAudio& operator=(const KvsAudio&) = delete;
    virtual ~KvsAudio() = default;

    /// Whether the frames before the sample start are left out.
    void SetSampleTrim(bool trim) { sampleTrim_ = trim; }
    /// Audio of a higher rate or depth is brought down to these.
    void SetMaxRate(int rate) { maxRate_ = rate; }
    void SetMaxBits(int bits) { maxBits_ = bits; }
    int GetMaxRate() const { return maxRate_; }
    int GetMaxBits() const { return maxBits_; }

    // Texts for the WAV files; an empty one is left out.
    void SetInfoSoft(std::string_view text) { software_ = text; }
    void SetInfoComt(std::string_view text) { comment_ = text; }
    void SetInfoCopy(std::string_view text) { copyright_ = text; }

    /// The voice must stay alive until the next Load.
    [[nodiscard]] bool Load(const KvsVoice* voice);

    int SampleRate() const { return rate_; }
    int BitDepth() const { return bits_; }
    int ChannelCount() const { return channels_; }
    /// The bytes that Write gives for all channels.
    std::int64_t DataSize(int bits = kLoadedBits) const;

    // In frames, with inclusive ends. kAllChannels reads the first channel.
    std::int32_t SampleSize(int channel = kAllChannels) const { return Points(channel).size; }
    std::int32_t SampleStart(int channel = kAllChannels) const { return Points(channel).start; }
    std::int32_t SampleEnd(int channel = kAllChannels) const { return Points(channel).end; }
    /// Both are 0 without a loop.
    std::int32_t LoopStart(int channel = kAllChannels) const { return Points(channel).loopStart; }
    std::int32_t LoopEnd(int channel = kAllChannels) const { return Points(channel).loopEnd; }
    /// Writers ask this and not the voice, which may have a loop mode but an empty loop.
    bool IsLooped() const { return LoopEnd() > LoopStart(); }

    /// Writes a WAV file. After a failure, what is at `path` is the caller's to remove.
    [[nodiscard]] bool Save(const std::string& path, int channel, int bits) { return OnSave(path, channel, bits); }
    /// Appends the frames to an open file and returns their number, which is below SampleSize after a failure.
    [[nodiscard]] std::int32_t Write(CExpRiff& riff, int channel, int bits) { return OnWrite(riff, channel, bits); }

    /// Whether this file holds audio that must not be exported over.
    virtual bool IsRecording(const std::string& /*path*/) { return false; }

    /// Why the last Load, Save or Write failed.
    const std::string& GetError() const { return error_; }

protected:
    /// Describes the voice with SetParameter, SetSampleSize and SetSampleLoop.
    virtual bool OnLoad(const KvsVoice& voice) = 0;
    virtual bool OnSave(const std::string& path, int channel, int bits);
    virtual std::int32_t OnWrite(CExpRiff& /*riff*/, int /*channel*/, int /*bits*/) { return 0; }

    bool GetSampleTrim() const { return sampleTrim_; }
    void SetParameter(int rate, int bits, int channels);
    void SetSampleSize(std::int32_t size, std::int32_t start, std::int32_t end, int channel);
    void SetSampleLoop(std::int32_t start, std::int32_t end, int channel);

    /// Starts a WAV file in the current format and leaves its "data" chunk open. Null on failure.
    std::unique_ptr<CExpRiff> WaveCreate(const std::string& path);
    /// Appends samples at the current bit depth, clamped when that is an integer one.
    void WaveWrite(CExpRiff& riff, std::span<const float> samples) const;
    [[nodiscard]] bool WaveClose(std::unique_ptr<CExpRiff> riff);

    /// Keeps the reason and returns false.
    bool Fail(std::string reason);

private:
    const ChannelPoints& Points(int channel) const { return points_[channel > 0 ? 1 : 0]; }
    std::span<ChannelPoints> PointsToSet(int channel);
    void AddWaveSampler(CExpRiff& riff) const;
    void AddWaveInfo(CExpRiff& riff) const;

    const KvsVoice* voice_ = nullptr;
    bool sampleTrim_ = true;
    int maxRate_ = 1'000'000;
    int maxBits_ = 64;
    int rate_ = 0;
    int bits_ = 0;
    int channels_ = 0;
    std::array<ChannelPoints, 2> points_{};
    std::string software_;
    std::string comment_;
    std::string copyright_;
    std::string error_;
};

}  // namespace vorlane
