#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "fileio/VFilePlug.h"

struct z_stream_s;

namespace vorlane {

/// Compresses what is written to a file as a zlib stream at the default level, and expands what is read.
///
/// A stream that is damaged or ends early fails the file.
class VFilePlugZlib : public VFilePlug {
public:
    VFilePlugZlib();
    ~VFilePlugZlib() override;

    /// Only the first call counts: a plug-in serves one file.
    void Init(VFile& file, bool write) override;
    int GetChar() override;
    std::size_t Read(void* buffer, std::size_t length) override;
    void Write(const void* buffer, std::size_t length) override;
    void Finish() override;

protected:
    /// Takes the bytes that leave the compressor; `last` marks the end of the stream.
    virtual void Emit(VFile& file, std::span<const std::uint8_t> bytes, bool last);

private:
    enum class State { kIdle, kWriting, kReading };
    static constexpr std::size_t kBufferSize = 4096;

    void Compress(int flush);
    bool Expand();

    VFile* file_ = nullptr;
    State state_ = State::kIdle;
    bool ended_ = false;
    std::unique_ptr<z_stream_s> stream_;
    std::array<std::uint8_t, kBufferSize> input_{};
    std::array<std::uint8_t, kBufferSize> output_{};
    std::size_t inputFill_ = 0;               ///< Writing: bytes that wait for the compressor.
    std::span<const std::uint8_t> expanded_;  ///< Reading: the part of output_ not handed out yet.
};

}  // namespace vorlane
