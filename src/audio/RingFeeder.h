#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/SampleFormat.h"
#include "fileio/VFileDisk.h"

namespace vorlane {

class AudioRing;

/// Reads the audio of a sample file, whose format is known, into a ring as floats. Never the audio thread.
class RingFeeder {
public:
    /// The most frames that one read takes.
    static constexpr int kPieceFrames = 8192;

    [[nodiscard]] bool Open(const std::string& path, const SampleFormat& format, std::int64_t firstFrame);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }

    /// Moves the next frames into the ring, which has room for them. Returns fewer where the file ends or fails.
    int Feed(AudioRing& ring, int frames);

private:
    VFileDisk file_;
    SampleFormat format_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace vorlane
