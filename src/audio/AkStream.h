#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "audio/AudioRing.h"
#include "audio/RingFeeder.h"

namespace vorlane {

struct AkZone;

/// Delivers one voice's sample from its start to its end. The first frames come straight from the sample's
/// pre-buffer, which gives the preload thread the time to bring the rest from the file into a ring.
///
/// Each `Play` and `Stop` is a numbered request, and the audio thread leaves the ring alone until the preload thread
/// has answered the latest one. So neither ever waits for the other.
/// Audio thread: Play, Stop, GetAudio, FrameToRead, IsFinished. Preload thread: Preload.
class AkStream {
public:
    /// Makes the ring hold at least this many frames. Neither thread may be running.
    void SetRingFrames(int frames);

    void Play(const AkZone& zone);
    void Stop();
    /// Fills `out` with stereo frames and returns their number: fewer at the end, or while the disk is late.
    int GetAudio(std::span<float> out);
    /// The frames that `GetAudio` could give now.
    int FrameToRead() const;
    /// Every frame has been delivered, or the file has no more.
    bool IsFinished() const;

    /// Answers the latest request and tops up the ring.
    void Preload();

private:
    void Request(const AkZone* zone);
    bool IsAnswered() const { return answered_ == requested_; }
    void Answer(const AkZone* zone);
    void ServiceRingBuffer();

    // Audio thread
    int channels_ = 1;
    std::span<const std::int16_t> preBuffer_;  ///< What is left of it.
    bool streams_ = false;                     ///< The sample goes on after its pre-buffer.

    // Both
    std::atomic<const AkZone*> zone_ = nullptr;
    std::atomic<std::uint32_t> requested_ = 0;
    std::atomic<std::uint32_t> answered_ = 0;
    std::atomic<bool> reading_ = false;  ///< More frames will come into the ring.
    AudioRing ring_;

    // Preload thread
    RingFeeder feeder_;
    int fileChannels_ = 1;
    int framesInFile_ = 0;
};

}  // namespace vorlane
