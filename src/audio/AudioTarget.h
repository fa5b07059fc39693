#pragma once

namespace vorlane {

/// Something that consumes recorded audio. Blocks are interleaved 32-bit float frames.
///
/// OnAudioRecord runs on the audio thread: it must not lock, allocate or touch a file.
class AudioTarget {
public:
    virtual ~AudioTarget() = default;

    /// Announces the driver's block size and format.
    virtual void OnAudioParam(int /*frames*/, int /*channels*/, int /*bits*/) {}

    /// Takes one block. The buffer is valid only during the call, and may be changed in place.
    virtual void OnAudioRecord(float* /*buffer*/, int /*frames*/, int /*channels*/, int /*bits*/) {}

    virtual void OnAudioRecordStart() {}
    virtual void OnAudioRecordStop() {}
};

}  // namespace vorlane
