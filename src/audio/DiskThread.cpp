/*
 * Carries frames from the audio thread to a file through a ring that one thread fills and another
 * empties. WavOpen prepares everything and starts the thread, WavWrite copies blocks in, and
 * WriteTake drains them until a close or an abort. Two counters that only grow during a take tell
 * how much is waiting, and their remainder by the ring's length gives the place. The final state
 * is set on the disk thread, by OnRun.
 */
#include "audio/DiskThread.h"

#include <algorithm>
#include <utility>

#include "audio/AudioFormat.h"
#include "util/Units.h"

namespace vorlane {

DiskThread::DiskThread(MemoPool& pool, std::function<void()> onEnd) : pool_(pool), onEnd_(std::move(onEnd)) {}

DiskThread::~DiskThread() {
    WavAbort();
}

bool DiskThread::WavOpen(const std::string& path, VlpSamp& sample, int blockFrames) {
    // The thread of the last take must have ended before its fields are used again.
    WavAbort();
    state_ = State::kFailed;
    error_.clear();
    path_ = path;
    if (pool_.PoolSize() == 0) return Fail("Cannot record " + path + ": there is no sample memory");
    if (!writer_.Open(path, sample.channels, sample.rate, sample.bits, sample.GetKey())) {
        return Fail(writer_.GetError());
    }

    sample_ = &sample;
    channels_ = sample.channels;
    // A little less than one block's time: 512 frames at 48000 Hz give 10 ms, so 9.
    sleepMilliseconds_ = std::max(blockFrames * kMillisecondsPerSecond / sample.rate - 1, 1);
    ring_ = pool_.PoolAs<float>();
    ringFrames_ = std::ssize(ring_) / channels_;
    framesReceived_ = 0;
    framesRead_ = 0;
    overrun_ = false;
    closeRequested_ = false;

    // Set before the start, because the thread may finish at once, and its final state must not be
    // overwritten.
    state_ = State::kOpen;
    if (Start(kJobId)) return true;
    writer_.Delete();
    state_ = State::kFailed;
    return Fail("Cannot record " + path + ": the disk thread does not start");
}

void DiskThread::WavWrite(const float* frames, int count) {
    if (!IsOpen() || overrun_ || count <= 0) return;
    if (GetBacklog() + count > ringFrames_) {
        // The block is dropped whole and later ones are refused, so no file is saved with a gap.
        // Drain then fails the take.
        overrun_ = true;
        return;
    }
    const std::int64_t received = framesReceived_;
    const std::int64_t position = received % ringFrames_;
    // In a ring of 1000 frames, a block of 256 at position 900 puts 100 at the end and 156 at the
    // beginning.
    const std::int64_t head = std::min<std::int64_t>(count, ringFrames_ - position);
    WriteToPool(frames, position, head);
    WriteToPool(frames + head * kEngineChannels, 0, count - head);
    framesReceived_ = received + count;
}

void DiskThread::WriteToPool(const float* frames, std::int64_t position, std::int64_t count) {
    float* const place = ring_.data() + position * channels_;
    if (channels_ == kEngineChannels) {
        std::copy_n(frames, count * kEngineChannels, place);
    } else {
        // The input is stereo even when the ring is mono, so every second sample is skipped.
        for (std::int64_t i = 0; i < count; ++i) place[i] = frames[i * kEngineChannels];
    }
}

void DiskThread::OnRun() {
    const State result = WriteTake();
    if (result == State::kSaved) {
        sample_->dataOffset = writer_.GetDataOffset();
        sample_->SetChecksum(writer_.GetChecksum());
    } else {
        writer_.Delete();
    }
    // The state comes after the sample's fields and the error text, so whoever sees the result
    // finds them filled in.
    state_ = result;
    // An aborted take ends without a call.
    if (result != State::kIdle && onEnd_) onEnd_();
}

DiskThread::State DiskThread::WriteTake() {
    for (;; Wait(sleepMilliseconds_)) {
        // In this order: a close that came before the abort is seen, and so is every frame that came before the close.
        const bool aborting = IsStopRequested();
        const bool closing = closeRequested_;
        if (aborting && !closing) return State::kIdle;
        if (!Drain()) return State::kFailed;
        if (closing) break;
    }
    if (writer_.Close()) return State::kSaved;
    Fail(writer_.GetError());
    return State::kFailed;
}

/// Writes all that is waiting, not just a block: the ring then recovers from a disk that has stalled.
bool DiskThread::Drain() {
    if (overrun_) return Fail("Cannot write " + path_ + ": the disk is too slow for the recording");

    // Only frames counted up to here are written, so the loop ends even while more come in.
    const std::int64_t received = framesReceived_;
    // The place is given back after each piece, so the audio thread need not wait for the whole
    // backlog.
    for (std::int64_t read = framesRead_; read < received; framesRead_ = read) {
        const std::int64_t position = read % ringFrames_;
        const auto count =
            static_cast<int>(std::min<std::int64_t>({received - read, ringFrames_ - position, kMaxBlockFrames}));
        if (writer_.Write(&ring_[position * channels_], count) != count) return Fail(writer_.GetError());
        read += count;
    }
    return true;
}

bool DiskThread::Fail(std::string error) {
    error_ = std::move(error);
    LogPrint("%s", error_.c_str());
    return false;
}

}  // namespace vorlane
