/*
 * Reads a stretch of a PCM file into a ring and hands it out as floats. ReadAudio fills the ring
 * and GetSamples empties it, so the caller has to alternate them. The frame counter follows the
 * reading side, not the samples handed out.
 */
#include "audio/FastWav.h"

#include <algorithm>

namespace vorlane {
namespace {

constexpr std::size_t kRingBytes = 524'288;

}  // namespace

FastWav::FastWav() {
    ring_.Init(kRingBytes / sizeof(float));
}

bool FastWav::Open(const std::string& path, const FWPARAM& param) {
    Close();
    // Reading does not depend on the rate.
    const SampleFormat format{
        .bits = param.bits, .rate = 1, .channels = param.channels, .dataOffset = param.dataOffset};
    if (!format.IsSupported() || !feeder_.Open(path, format, param.start)) return false;
    // The parameters are kept only after success; a failed Open leaves the object closed and
    // cleared.
    param_ = param;
    frame_ = param.start;
    reading_ = true;
    SetCrossFade(param.crossFade);
    return true;
}

void FastWav::Close() {
    feeder_.Close();
    ring_.Flush();
    param_ = {};
    frame_ = 0;
    reading_ = false;
}

int FastWav::ReadAudio(int frames) {
    frames = std::min(frames, param_.end - frame_);
    if (frames <= 0) reading_ = false;
    // This also guards the division below, since there is no channel count before Open.
    if (!reading_) return 0;
    const int room = static_cast<int>(ring_.GetWriteAvailable()) / param_.channels;
    if (room < frames) return room;

    const int read = feeder_.Feed(ring_, frames);
    frame_ += read;
    return read * param_.channels * static_cast<int>(sizeof(float));
}

int FastWav::GetSamples(std::span<float> out) {
    if (!IsOpen()) return 0;
    return static_cast<int>(ring_.Read(out.first(out.size() - out.size() % param_.channels))) / param_.channels;
}

std::int32_t FastWav::GetReadPos() const {
    if (!IsOpen()) return 0;
    if (param_.loopEnd > param_.loopStart && frame_ > param_.loopStart) {
        // With a loop from 1000 to 1500, frame 2300 shows as 1300.
        return param_.loopStart + (frame_ - param_.loopStart) % (param_.loopEnd - param_.loopStart);
    }
    // Frames still in the ring have been read but not handed out, so they are taken off.
    return frame_ - static_cast<int>(ring_.GetReadAvailable()) / param_.channels;
}

void FastWav::SetCrossFade(std::int32_t frames) {
    const std::int32_t longest = std::min(param_.loopStart - param_.start, param_.loopEnd - param_.loopStart);
    // Without a loop the longest fade is 0 or negative, which gives 0.
    param_.crossFade = std::max(std::min(frames, longest), 0);
}

}  // namespace vorlane
