#pragma once

namespace vorlane {

/// Something that produces audio when it is asked to. Blocks are interleaved 32-bit float frames.
///
/// OnAudioPlay runs on the audio thread: it must not lock, allocate or touch a file.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    /// Announces the driver's block size and format.
    virtual void OnAudioParam(int /*frames*/, int /*channels*/, int /*bits*/) {}

    /// Random access, for a source that has a length: frames, channels, position and reading.
    virtual int OnAudioSize() { return 0; }
    virtual int OnAudioChannel() { return 0; }
    virtual void OnMoveTo(int /*frame*/) {}
    virtual int OnAudioGet(float* /*buffer*/, int /*frames*/) { return 0; }

    /// Fills up to `frames` frames and returns how many it produced. The caller silences the rest.
    virtual int OnAudioPlay(float* /*buffer*/, int /*frames*/, int /*channels*/, int /*bits*/) { return 0; }
};

}  // namespace vorlane
