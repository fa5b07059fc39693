/*
 * Reads the audio of a sample file block by block through a byte buffer. Open parses the header
 * and places the file at the first frame; Deliver then reads whole frames, has DecodePcm convert
 * them and advances frame_, which SetPos also maintains. Both GetSamples overloads differ just in
 * their decoder, and UpdatePeak is a loop over the 16-bit one that writes to the record given to
 * Open.
 */
#include "fileio/SampLoader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>

#include "fileio/Pcm.h"
#include "fileio/SampleHeader.h"

namespace vorlane {
namespace {

constexpr std::size_t kReadSize = 8192;
constexpr std::int32_t kPeakBlockFrames = 2000;
constexpr float kFullScale24 = 1 << 23;

}  // namespace

bool SampLoader::Open(const std::string& path, SampleFormat& sample) {
    Close();
    // Works on a copy, so a failure leaves the caller's record alone. Since the copy starts from
    // that record, values the header does not set, such as the peaks, survive.
    SampleFormat format = sample;
    if (!file_.OpenRead(path) || !ReadSampleHeader(file_, format)) {
        Close();
        return false;
    }
    sample = format_ = format;
    target_ = &sample;
    file_.SetPos(format_.dataOffset);
    return true;
}

void SampLoader::Close() {
    std::ignore = file_.Close();
    target_ = nullptr;
    format_ = {};
    frame_ = 0;
}

void SampLoader::SetPos(std::int32_t frame) {
    frame = std::clamp(frame, 0, format_.size);
    if (frame == frame_) return;
    frame_ = frame;
    file_.SetPos(format_.FrameOffset(frame));
}

template <typename Sample, typename Decoder>
std::int32_t SampLoader::Deliver(std::span<Sample> buffer, std::int32_t frames, Decoder decode) {
    // Must come before the division below: with no file open, format_ is empty and has 0 channels.
    if (!file_.IsOpen() || frames <= 0) return 0;
    const std::size_t channels = format_.channels;
    const std::size_t frameSize = format_.BytesPerFrame();
    const std::size_t wanted = std::min<std::size_t>(std::min(frames, format_.size - frame_), buffer.size() / channels);

    bytes_.resize(kReadSize);
    std::size_t done = 0;
    while (done < wanted) {
        // Whole frames per read: 24-bit stereo has 6 bytes a frame, so at most 1365 frames or 8190
        // bytes.
        const std::size_t asked = std::min(wanted - done, kReadSize / frameSize);
        const std::size_t got = file_.Read(bytes_.data(), 1, asked * frameSize) / frameSize;
        decode(std::span(bytes_).first(got * frameSize), buffer.subspan(done * channels));
        done += got;
        if (got < asked) break;
    }
    frame_ += static_cast<std::int32_t>(done);
    return static_cast<std::int32_t>(done);
}

std::int32_t SampLoader::GetSamples(std::span<std::int16_t> buffer, std::int32_t frames) {
    return Deliver(buffer, frames,
                   [&](auto bytes, auto samples) { DecodePcm(bytes, format_.GetPcmFormat(), samples); });
}

std::int32_t SampLoader::GetSamples(std::span<float> buffer, std::int32_t frames) {
    if (format_.bigEndian) return 0;
    // For 32-bit floats the scale has no effect, as DecodePcm passes them without it.
    const float fullScale = format_.bits == 24 ? kFullScale24 : PcmFullScale(16);
    return Deliver(buffer, frames,
                   [&](auto bytes, auto samples) { DecodePcm(bytes, format_.GetPcmFormat(), samples, fullScale); });
}

bool SampLoader::UpdatePeak() {
    if (!target_) return false;
    std::array<std::int16_t, kPeakBlockFrames * SampleFormat::kMaxChannels> block;
    std::array<int, SampleFormat::kMaxChannels> peaks{};
    while (const std::int32_t frames = GetSamples(block, kPeakBlockFrames)) {
        for (int channel = 0; channel < format_.channels; ++channel) {
            for (int i = channel; i < frames * format_.channels; i += format_.channels) {
                // The sample is widened to int before abs, so -32768 becomes 32768 without
                // overflow.
                peaks[channel] = std::max(peaks[channel], std::abs(block[i]));
            }
        }
    }
    // For mono, peaks[1] is still 0, and SetPeak leaves the right peak as it was. After a read
    // error the peaks found so far still count.
    target_->SetPeak(static_cast<float>(peaks[0]) / PcmFullScale(16), static_cast<float>(peaks[1]) / PcmFullScale(16));
    return !file_.Failed();
}

}  // namespace vorlane
