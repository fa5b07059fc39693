#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "audio/AudioRing.h"
#include "audio/RingFeeder.h"

namespace vorlane {

/// What FastWav needs to know of a file. Positions are frames, except for the data offset.
struct FWPARAM {
    std::int32_t channels = 0;
    std::int32_t bits = 0;
    std::int32_t dataOffset = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;  ///< The first frame that is not read.
    std::int32_t loopStart = 0;
    std::int32_t loopEnd = 0;  ///< 0 without a loop.
    std::int32_t crossFade = 0;
};

/// Streams little-endian PCM from a file through a ring, as floats with the file's channels. It reads straight from
/// the start to the end: the loop only shows in `GetReadPos`. One thread at a time.
class FastWav {
public:
    FastWav();

    /// False when the file cannot be opened or the format cannot be decoded.
    [[nodiscard]] bool Open(const std::string& path, const FWPARAM& param);
    void Close();
    bool IsOpen() const { return feeder_.IsOpen(); }
    const FWPARAM& GetParam() const { return param_; }

    /// Reads up to `frames` frames into the ring and returns the bytes they take there. When they do not fit it
    /// reads nothing, and returns the number of frames that would. The end, or a request for no frames, gives 0 and
    /// ends the reading until the next Open.
    int ReadAudio(int frames);
    /// Takes whole frames out of the ring and returns their number.
    int GetSamples(std::span<float> out);
    int Render(std::span<float> out) { return GetSamples(out); }

    /// Sets the frame counter. The file is read on from where it was.
    void MoveTo(std::int32_t frame) { frame_ = frame; }
    std::int32_t GetReadPos() const;
    /// At most the loop's length and the frames before the loop; 0 without a loop.
    void SetCrossFade(std::int32_t frames);

private:
    FWPARAM param_;
    std::int32_t frame_ = 0;
    bool reading_ = false;
    RingFeeder feeder_;
    AudioRing ring_;
};

}  // namespace vorlane
