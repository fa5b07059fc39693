#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fileio/SampleFormat.h"
#include "fileio/VFileDisk.h"

namespace vorlane {

/// Opens a WAV or AIFF file, tells its format and delivers its audio as interleaved frames from any position.
///
/// One thread at a time, and never the audio thread.
class SampLoader {
public:
    virtual ~SampLoader() = default;

    /// Sets the format, size and data offset of `sample`, and its file loop if the file has one. The size is what
    /// the file really holds. False, with `sample` untouched, unless the audio is mono or stereo and 16-bit, 24-bit
    /// or 32-bit float. `sample` must outlive any call of UpdatePeak.
    [[nodiscard]] bool Open(const std::string& path, SampleFormat& sample);
    void Close();
    /// Why the last Open or read failed, as a sentence that names the file.
    const std::string& GetError() const { return file_.GetError(); }

    /// Moves to a frame, limited to the sample.
    void SetPos(std::int32_t frame);
    /// Skips bytes of the file without counting them as frames.
    void Forward(std::int64_t bytes) { file_.Seek(bytes); }

    /// Delivers up to `frames` frames, never more than `buffer` holds, and advances. Returns the frames delivered:
    /// 0 at the end and when no file is open.
    std::int32_t GetSamples(std::span<std::int16_t> buffer, std::int32_t frames);
    /// The same as floats, for WAV files only. Full scale is 32767 at 16 bits and 2^23 at 24 bits.
    std::int32_t GetSamples(std::span<float> buffer, std::int32_t frames);
    std::int32_t Render(std::span<float> buffer, std::int32_t frames) { return GetSamples(buffer, frames); }

    /// Scans from the current frame to the end and raises the sample's peaks. False when no file is open or it
    /// cannot be read.
    bool UpdatePeak();

private:
    template <typename Sample, typename Decoder>
    std::int32_t Deliver(std::span<Sample> buffer, std::int32_t frames, Decoder decode);

    VFileDisk file_;
    SampleFormat* target_ = nullptr;
    SampleFormat format_;  ///< A copy, so that edits of the caller's record cannot derail the reading.
    std::int32_t frame_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace vorlane
