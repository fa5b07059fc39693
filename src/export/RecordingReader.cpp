/*
 * Reads a recording block by block from a moving frame position and blends the frames before the
 * loop start into the end of the loop. Open checks the file and limits the cross-fade; Read then
 * decodes, captures the lead-in and mixes it. The lead-in is gathered in passing, not by a
 * separate read, so blocks must be read in order from the position that Rewind sets.
 */
#include "export/RecordingReader.h"

#include <algorithm>
#include <cmath>

#include "fileio/Pcm.h"

namespace vorlane {
namespace {

constexpr std::string_view kTooShort = "the recording is shorter than the project expects";

}  // namespace

bool RecordingReader::Open(const std::string& path, const SampleFormat& format, const Extent& extent,
                           std::span<float> fadeMemory) {
    if (!file_.OpenRead(path)) return false;
    if (!format.IsSupported() || format.dataOffset < 0) return file_.Fail("its audio format is not supported");
    // Counts whole frames only, and no more than the file holds: 10 bytes of data at 4 bytes a
    // frame make 2 frames.
    frameCount_ =
        std::min<std::int64_t>(format.size, (file_.GetFileSize() - format.dataOffset) / format.BytesPerFrame());
    if (extent.last >= frameCount_) return file_.Fail(kTooShort);

    format_ = format;
    extent_ = extent;
    leadIn_ = fadeMemory;
    // Frames before `first` are never read, so the fade may not reach back beyond it. Keeping it
    // within the loop puts its start at or after the loop start, when the lead-in is complete. A
    // negative result becomes 0, which turns the fade off.
    const std::int64_t fade =
        std::min<std::int64_t>({extent.crossFade, extent.loopStart - extent.first, extent.loopEnd - extent.loopStart,
                                std::ssize(fadeMemory) / format.channels});
    extent_.crossFade = static_cast<std::int32_t>(std::max<std::int64_t>(fade, 0));
    Rewind();
    return true;
}

void RecordingReader::Read(std::span<float> samples) {
    const int channels = format_.channels;
    const std::int64_t frames = std::ssize(samples) / channels;
    const std::int64_t recorded = std::clamp<std::int64_t>(frameCount_ - position_, 0, frames);
    Decode(position_, samples.first(recorded * channels));

    // With 100 frames recorded, a block of 4 from frame 98 gets frames 98 and 99, then frame 99
    // twice more. The loop copies each sample from one frame earlier, which keeps the channels
    // apart.
    if (const std::span<float> beyond = samples.subspan(recorded * channels); !beyond.empty()) {
        Decode(frameCount_ - 1, beyond.first(channels));
        for (std::size_t i = channels; i < beyond.size(); ++i) beyond[i] = beyond[i - channels];
    }
    // Capturing first lets one block hold both the lead-in and the fade. The mixed frames start no
    // earlier than the loop start, so the captured ones are still unmixed.
    if (extent_.crossFade > 0) {
        CaptureLeadIn(samples);
        MixLeadIn(samples);
    }
    position_ += frames;
}

void RecordingReader::Decode(std::int64_t frame, std::span<float> samples) {
    const PcmFormat pcm = format_.GetPcmFormat();
    const auto bytes = std::span(bytes_).first(samples.size() * pcm.BytesPerSample());
    file_.SetPos(format_.FrameOffset(frame));
    // Read returns nothing, so a caller learns of a short read from Failed.
    if (file_.Read(bytes.data(), 1, bytes.size()) != bytes.size()) file_.Fail(kTooShort);
    DecodePcm(bytes, pcm, samples);
}

void RecordingReader::CaptureLeadIn(std::span<const float> block) {
    const int channels = format_.channels;
    const std::int64_t leadInStart = extent_.loopStart - extent_.crossFade;
    const std::int64_t from = std::max(position_, leadInStart);
    const std::int64_t to = std::min<std::int64_t>(position_ + std::ssize(block) / channels, extent_.loopStart);
    if (from >= to) return;
    std::ranges::copy(block.subspan((from - position_) * channels, (to - from) * channels),
                      leadIn_.subspan((from - leadInStart) * channels).begin());
}

/// An equal-power fade that ends just before the loop's last frame.
void RecordingReader::MixLeadIn(std::span<float> block) const {
    const int channels = format_.channels;
    // With a loop from 10 to 20 and a fade of 4, frames 16 to 19 are mixed with frames 6 to 9.
    // Frame 19 has a mix of 0.75: half of itself plus 0.87 of frame 9.
    const std::int64_t fadeStart = extent_.loopEnd - extent_.crossFade;
    const std::int64_t to = std::min<std::int64_t>(position_ + std::ssize(block) / channels, extent_.loopEnd);
    for (std::int64_t frame = std::max(position_, fadeStart); frame < to; ++frame) {
        const float mix = static_cast<float>(frame - fadeStart) / static_cast<float>(extent_.crossFade);
        const float fadeOut = std::sqrt(1 - mix);
        const float fadeIn = std::sqrt(mix);
        for (int channel = 0; channel < channels; ++channel) {
            float& sample = block[(frame - position_) * channels + channel];
            sample = fadeOut * sample + fadeIn * leadIn_[(frame - fadeStart) * channels + channel];
        }
    }
}

}  // namespace vorlane
