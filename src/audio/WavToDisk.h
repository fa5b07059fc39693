#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fileio/CExpRiff.h"
#include "fileio/Pcm.h"
#include "util/FileReplacement.h"

namespace vorlane {

/// Writes one take as a WAV file: 16 or 24-bit integers or 32-bit floats, with the key as its unity note.
///
/// The file appears under its name only when Close has put all of it on the disk; until then whatever was there stays
/// untouched, and from then on it is the take. One thread at a time, and never the audio thread.
class WavToDisk {
public:
    /// How many bytes are encoded at a time. Without effect after the first Open.
    void SetBufferSize(int bytes);

    [[nodiscard]] bool Open(const std::string& path, int channels, int rate, int bits, int unityNote);
    /// Appends `count` interleaved frames, clamped to full scale for integers. Returns `count`, or 0 on failure.
    [[nodiscard]] int Write(const float* frames, int count);
    /// Completes the file. On failure, now or earlier, nothing of the take is left and the old file stays.
    [[nodiscard]] bool Close();
    /// Gives up a take that is still being written. One that Close has completed stays: it has replaced the old file.
    void Delete();

    bool IsOpen() const { return file_.IsOpen(); }
    /// Where the first frame lies in the file, in bytes.
    std::int32_t GetDataOffset() const { return dataOffset_; }
    /// After Close: the XOR of the file's first 64 words.
    std::uint32_t GetChecksum() const { return checksum_; }
    const std::string& GetError() const { return error_; }

private:
    void WriteHeader(int rate, int unityNote);
    bool ReadChecksum();
    bool Fail(const std::string& error);

    std::optional<FileReplacement> replacement_;  ///< Where the take is written until it is complete.
    CExpRiff file_;
    std::string error_;
    std::vector<std::uint8_t> buffer_;
    int bufferSize_ = 4096;
    PcmFormat format_;
    int channels_ = 2;
    std::int32_t dataOffset_ = 0;
    std::uint32_t checksum_ = 0;
};

}  // namespace vorlane
