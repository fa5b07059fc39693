#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "fileio/SampleFormat.h"
#include "fileio/VFileDisk.h"

namespace vorlane {

/// Streams a recorded file as floats, with the end of its loop faded into the audio before the loop.
///
/// Reading does not allocate. One thread at a time.
class RecordingReader {
public:
    static constexpr int kBlockFrames = 2048;

    /// In frames of the file.
    struct Extent {
        std::int32_t first = 0;  ///< where reading starts
        std::int32_t last = 0;   ///< the file must reach this far
        std::int32_t loopStart = 0;
        std::int32_t loopEnd = 0;
        std::int32_t crossFade = 0;
    };

    /// The cross-fade is cut to the loop, to the frames before it, and to `fadeMemory`, which is used while reading.
    [[nodiscard]] bool Open(const std::string& path, const SampleFormat& format, const Extent& extent,
                            std::span<float> fadeMemory);
    void Rewind() { position_ = extent_.first; }

    /// Fills `samples` with the next frames, at most kBlockFrames. Past the end of the recording its last frame is
    /// held, for the sake of an interpolation that looks ahead.
    void Read(std::span<float> samples);

    bool Failed() const { return file_.Failed(); }
    const std::string& GetError() const { return file_.GetError(); }

private:
    void Decode(std::int64_t frame, std::span<float> samples);
    void CaptureLeadIn(std::span<const float> block);
    void MixLeadIn(std::span<float> block) const;

    VFileDisk file_;
    SampleFormat format_;
    Extent extent_;
    std::span<float> leadIn_;  ///< The frames just before the loop start.
    std::int64_t frameCount_ = 0;
    std::int64_t position_ = 0;
    std::array<std::uint8_t, kBlockFrames * SampleFormat::kMaxChannels * sizeof(float)> bytes_{};
};

}  // namespace vorlane
