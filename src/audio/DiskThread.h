#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "audio/MemoPool.h"
#include "audio/WavToDisk.h"
#include "project/VlpSamp.h"
#include "util/ZekLog.h"
#include "util/ZekThread.h"

namespace vorlane {

/// Moves a take from the audio thread to disk, through a ring in the sample pool.
///
/// Audio thread: WavWrite, WavClose. UI thread: WavOpen, WavAbort, while the audio thread keeps off. Any thread:
/// IsOpen, GetState, GetBacklog.
class DiskThread : public ZekThread, ZekLog {
public:
    enum class State {
        kIdle,    ///< No take yet, or it was aborted.
        kOpen,    ///< The take is on its way.
        kSaved,   ///< All of it is on the disk.
        kFailed,  ///< Nothing of it is on the disk; GetError says why.
    };

    /// `onEnd` is called on the disk thread when a take has been saved or has failed, which may be before WavClose.
    explicit DiskThread(MemoPool& pool, std::function<void()> onEnd = {});
    ~DiskThread() override;

    /// Starts a file in the sample's format. When it is saved the sample gets its data offset and checksum.
    /// `blockFrames` sets how often the thread looks at the ring.
    [[nodiscard]] bool WavOpen(const std::string& path, VlpSamp& sample, int blockFrames);
    /// Takes interleaved stereo frames; a mono file keeps the left side. A block that finds no room fails the take.
    void WavWrite(const float* frames, int count);
    /// The take is complete: the thread writes what is left, and ends.
    void WavClose() { closeRequested_ = true; }
    /// Waits for the thread to end. A take that WavClose has completed is still saved; any other is removed.
    void WavAbort() { Kill(); }

    State GetState() const { return state_; }
    bool IsOpen() const { return state_ == State::kOpen; }
    /// Frames that wait in the ring.
    std::int64_t GetBacklog() const { return framesReceived_ - framesRead_; }
    const std::string& GetError() const { return error_; }

private:
    static constexpr std::int32_t kJobId = 96;

    void OnRun() override;
    State WriteTake();
    bool Drain();
    void WriteToPool(const float* frames, std::int64_t position, std::int64_t count);
    bool Fail(std::string error);

    MemoPool& pool_;
    const std::function<void()> onEnd_;
    WavToDisk writer_;
    VlpSamp* sample_ = nullptr;
    std::string path_;
    std::string error_;
    int channels_ = 0;
    int sleepMilliseconds_ = 0;

    std::span<float> ring_;
    std::int64_t ringFrames_ = 0;
    std::atomic<std::int64_t> framesReceived_ = 0;  ///< Raised by the audio thread once the frames are in the ring.
    std::atomic<std::int64_t> framesRead_ = 0;      ///< Raised by the disk thread once their place is free again.

    std::atomic<bool> overrun_ = false;
    std::atomic<bool> closeRequested_ = false;
    std::atomic<State> state_ = State::kIdle;
};

}  // namespace vorlane
