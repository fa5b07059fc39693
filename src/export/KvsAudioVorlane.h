#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "export/KvsAudio.h"
#include "export/RecordingReader.h"

namespace vorlane {

class MemoPool;
class MyProject;
class VlpProg;
class VlpSamp;

/// The audio of a project's recordings, for voices that CMyBank made.
///
/// On its way out a sample gets its loop cross-fade, is resampled down to the highest rate, is raised to the
/// project's levels and is faded in. It ends with its loop, if it has one. The audio streams through fixed buffers.
///
/// Make one for each export. It takes the whole pool, and the project must not change while it lives.
class KvsAudioVorlane : public KvsAudio {
public:
    KvsAudioVorlane(MyProject& project, MemoPool& pool);

    bool IsRecording(const std::string& path) override;

protected:
    bool OnLoad(const KvsVoice& voice) override;
    /// The file always has all the channels.
    bool OnSave(const std::string& path, int channel, int bits) override;
    std::int32_t OnWrite(CExpRiff& riff, int channel, int bits) override;

private:
    static constexpr int kBlockFrames = RecordingReader::kBlockFrames;
    using Block = std::array<float, kBlockFrames * SampleFormat::kMaxChannels>;

    bool IsSetAsideFile(const std::string& path);
    float GainOf(const VlpSamp& sample);
    void UseBits(int bits);
    void Rewind();
    std::span<float> Render(int frames);
    template <int kChannels>
    void Resample(std::span<float> block);
    void Refill();
    void FadeIn(std::span<float> block) const;

    MyProject& project_;
    std::span<float> fadeMemory_;
    std::unordered_map<const VlpProg*, float> programPeaks_;
    std::optional<std::unordered_set<std::string>> recordings_;
    std::optional<std::unordered_set<std::string>> setAsideFiles_;  ///< by the name they have, missing or not

    RecordingReader reader_;
    float gain_ = 1;
    double ratio_ = 1;  ///< Source frames to an output frame.

    // The resampler, in source frames since the last Rewind. The input holds firstBuffered_ to framesRead_ - 1.
    double position_ = 0;
    std::int64_t firstBuffered_ = 0;
    std::int64_t framesRead_ = 0;
    Block input_{};
    Block output_{};
};

}  // namespace vorlane
