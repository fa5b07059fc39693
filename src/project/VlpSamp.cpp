/*
 * Keeps a recording's start, end, loop and cross-fade consistent, and moves the record to and from
 * its chunks in the project file. Edits of one point adjust the requested frame against the other
 * points and finish in Inside, which clamps it to frames that exist; loop edits then refit the
 * cross-fade. SetSpan and SetLoop store their values unchecked, as does reading the chunks, so
 * Load finishes with Verify.
 */
#include "project/VlpSamp.h"

#include <algorithm>
#include <cmath>

#include "project/ChunkFields.h"
#include "project/VlpProg.h"

namespace vorlane {
namespace {

using namespace fields;

constexpr std::size_t kMaxPathLength = 4096;

}  // namespace

// Without a program there is no derived path to compare with, so the given path is kept as
// explicit.
void VlpSamp::BeginTake(const std::string& path) {
    const bool derived = program_ && path == program_->DerivedPath(key_, velocity_);
    std::string explicitPath = derived ? "" : path;  // a copy: `path` may be our own
    Reset();
    path_ = std::move(explicitPath);
}

void VlpSamp::SetAside() {
    // The copy must come before the Reset, which clears the format, points and path that Save
    // later writes from it.
    auto kept = std::make_shared<const VlpSamp>(*this);
    Reset();
    setAside_ = std::move(kept);
}

void VlpSamp::SetAsidePath(std::string path) {
    if (!setAside_) return;
    // The kept record is const and may be shared with copies of this one, so a changed copy
    // replaces it.
    auto kept = std::make_shared<VlpSamp>(*setAside_);
    kept->SetPath(std::move(path));
    setAside_ = std::move(kept);
}

void VlpSamp::SetSize(std::int32_t frames) {
    size = std::max(frames, 0);
    // Inside turns the count into the last frame's index: 48000 gives 47999, and 0 gives 0.
    end_ = Inside(size);
}

void VlpSamp::SetSampleStart(std::int32_t frame) {
    std::int64_t start = frame;
    // With the end at 5000, a request for 6000 gives 3976.
    if (start > end_) start = std::int64_t{end_} - kMinFrames;
    if (IsLooped() && start > loopStart_) start = loopStart_;
    start_ = Inside(start);
}

void VlpSamp::SetSampleEnd(std::int32_t frame) {
    std::int64_t end = frame;
    if (end < start_) end = std::int64_t{start_} + kMinFrames;
    if (end >= size) {
        // Step back from the last frame, if the sample is long enough for that.
        const std::int32_t steppedBack = size - 1 - kMinFrames;
        // Without a loop, size 10000 and start 0, a request for 12000 gives 8975; with start 9500
        // the final clamp gives 9999 instead.
        if (steppedBack >= start_) end = steppedBack;
    }
    if (IsLooped() && end < loopEnd_) end = loopEnd_;
    end_ = Inside(end);
}

void VlpSamp::SetLoopStart(std::int32_t frame) {
    std::int64_t start = std::max(frame, start_);
    if (start >= loopEnd_) start = std::int64_t{loopEnd_} - kMinFrames;
    loopStart_ = Inside(start);
    FitCrossFade();
}

void VlpSamp::SetLoopEnd(std::int32_t frame) {
    std::int64_t end = frame;
    if (end <= loopStart_) end = std::int64_t{loopStart_} + kMinFrames;
    loopEnd_ = Inside(std::min<std::int64_t>(end, end_));
    FitCrossFade();
}

void VlpSamp::SetLoopFade(std::int32_t frames) {
    crossFade_ = frames;
    FitCrossFade();
}

void VlpSamp::SetSpan(std::int32_t start, std::int32_t end) {
    start_ = start;
    end_ = end;
}

void VlpSamp::SetLoop(std::int32_t start, std::int32_t end, LoopMode mode) {
    loopStart_ = start;
    loopEnd_ = end;
    loopMode_ = mode;
}

void VlpSamp::Verify() {
    // The end is settled first, because the start and the loop are then tested against it.
    if (!Within(end_, 0, size - 1)) end_ = Inside(size);
    if (!Within(start_, 0, end_ - 1)) start_ = 0;
    if (loopStart_ < 0 || !Within(loopEnd_, loopStart_, end_)) SetLoop(0, 0, loopMode_);
    // A loop that is switched off keeps its cross-fade for the next one.
    if (IsLooped()) FitCrossFade();
    Limit(crossFade_, 0, Inside(kMaxCrossFade));
}

void VlpSamp::SetPreBuffer(const std::int16_t* samples, std::int32_t frames) {
    preBuffer_ = samples;
    preBufferFrames_ = frames;
}

const std::int16_t* VlpSamp::GetPreBuffer(std::int32_t frame) const {
    return preBuffer_ ? preBuffer_ + std::ptrdiff_t{frame} * channels : nullptr;
}

void VlpSamp::Save(CExpRiff& riff) const {
    if (setAside_) return setAside_->Save(riff);
    AddChunk(riff, "size", size, start_, end_);
    AddChunk(riff, "info", bits, dataOffset, rate, channels, checksum_, Spare{4});
    AddChunk(riff, "loop", loopStart_, loopEnd_);
    AddChunk(riff, "fade", loopMode_, crossFade_, Spare{4});
    AddChunk(riff, "tune", tune_);
    AddChunk(riff, "peak", peakLeft, peakRight);
    AddChunk(riff, "noiz", noise_, Spare{4});
    if (!path_.empty()) AddTextChunk(riff, "path", path_);
}

bool VlpSamp::Load(CImpRiff& riff) {
    Reset();
    ReadChildren(riff, [&] {
        GetChunk(riff, "size", size, start_, end_);
        GetChunk(riff, "info", bits, dataOffset, rate, channels, checksum_);
        GetChunk(riff, "loop", loopStart_, loopEnd_);
        GetChunk(riff, "fade", loopMode_, crossFade_);
        GetChunk(riff, "tune", tune_);
        GetChunk(riff, "peak", peakLeft, peakRight);
        GetChunk(riff, "noiz", noise_);
        GetTextChunk(riff, "path", path_, kMaxPathLength);
    });
    // Unrecorded cells are saved too, with size 0, so the format is tested only for recorded ones.
    if (size < 0 || dataOffset < 0 || (IsRecorded() && !IsSupported())) riff.Fail("a sample's format is not valid");
    if (riff.Failed()) {
        Reset();
        return false;
    }
    for (float* peak : {&peakLeft, &peakRight}) {
        if (!std::isfinite(*peak) || *peak < 0) *peak = 0;
    }
    Verify();
    return true;
}

/// The nearest frame that the sample has; 0 if it has none.
std::int32_t VlpSamp::Inside(std::int64_t frame) const {
    // For size 0 the upper bound must still be 0, since std::clamp is undefined when it lies below
    // the lower one.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(frame, 0, std::max(size, 1) - 1));
}

// With start 1000 and a loop from 5000 to 20000, a fade of 6000 becomes 4000, the frames before
// the loop. Negative room gives 0.
void VlpSamp::FitCrossFade() {
    const std::int64_t beforeLoop = std::int64_t{loopStart_} - start_;
    const std::int64_t inLoop = std::int64_t{loopEnd_} - loopStart_;
    crossFade_ = Inside(std::min<std::int64_t>({crossFade_, beforeLoop, inLoop, kMaxCrossFade}));
}

}  // namespace vorlane
