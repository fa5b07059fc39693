#include "audio/WavToDisk.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <numeric>
#include <span>

#include "fileio/SampleFormat.h"
#include "project/VlpSamp.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr std::uint16_t kIntegerFormatTag = 1;
constexpr std::uint16_t kFloatFormatTag = 3;
constexpr int kFloatBits = 32;
constexpr std::int32_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

void WavToDisk::SetBufferSize(int bytes) {
    if (buffer_.empty()) bufferSize_ = std::max<int>(bytes, sizeof(float));
}

bool WavToDisk::Open(const std::string& path, int channels, int rate, int bits, int unityNote) {
    if (IsOpen()) Delete();
    format_ = {.bits = bits};
    channels_ = channels;
    checksum_ = 0;
    error_.clear();
    buffer_.resize(bufferSize_);

    if (!SampleFormat{.bits = bits, .rate = rate, .channels = channels}.IsSupported()) {
        return Fail(Format("Cannot write %s: %d channels of %d bits at %d Hz are not a sample format", path.c_str(),
                           channels, bits, rate));
    }
    replacement_.emplace(path);
    const std::string& temp = replacement_->GetTempPath();
    if (!replacement_->MarkTempFile()) {
        Fail("Cannot write " + temp + ": " + ErrnoText(errno));
        replacement_.reset();
        return false;
    }
    if (!file_.OpenRiff(temp)) {
        Fail(file_.GetError());
        replacement_.reset();
        return false;
    }
    WriteHeader(rate, unityNote);
    dataOffset_ = static_cast<std::int32_t>(file_.GetCurrentFilePos());
    return true;
}

void WavToDisk::WriteHeader(int rate, int unityNote) {
    const bool isFloat = format_.bits == kFloatBits;
    const auto frameBytes = static_cast<std::uint16_t>(format_.BytesPerSample() * channels_);

    file_.ForceEvenSize();  // a chunk of odd size, as the audio of 24-bit mono may be, is followed by a pad byte
    file_.CreateChunk("RIFF", "WAVE");
    {
        const auto chunk = file_.Chunk("fmt ");
        file_.AddUShort(isFloat ? kFloatFormatTag : kIntegerFormatTag);
        file_.AddUShort(static_cast<std::uint16_t>(channels_));
        file_.AddLong(rate);
        file_.AddULong(static_cast<std::uint32_t>(rate) * frameBytes);
        file_.AddUShort(frameBytes);
        file_.AddUShort(static_cast<std::uint16_t>(format_.bits));
        if (isFloat) file_.AddUShort(0);  // size of the extension
    }
    {
        const auto chunk = file_.Chunk("smpl");
        file_.AddLong(0);  // manufacturer
        file_.AddLong(0);  // product
        file_.AddLong(kNanosecondsPerSecond / rate);
        file_.AddLong(unityNote);
        file_.AddLong(0);  // pitch fraction
        file_.AddLong(0);  // SMPTE format
        file_.AddLong(0);  // SMPTE offset
        file_.AddLong(0);  // loops: they are found later, and kept in the project
        file_.AddLong(0);  // sampler data
    }
    file_.CreateChunk("data");
}

int WavToDisk::Write(const float* frames, int count) {
    if (!IsOpen()) return 0;
    std::span<const float> samples(frames, static_cast<std::size_t>(count) * channels_);
    while (!samples.empty() && !file_.Failed()) {
        const std::size_t encoded = EncodePcm(samples, format_, buffer_);
        file_.AddByteArray(buffer_.data(), encoded * format_.BytesPerSample());
        samples = samples.subspan(encoded);
    }
    if (!file_.Failed()) return count;
    Fail(file_.GetError());
    return 0;
}

/// Everything that needs the finished file happens before it replaces the old one, which then stays until it has.
bool WavToDisk::Close() {
    if (!IsOpen()) return false;
    file_.CloseChunk();  // "data"
    file_.CloseChunk();  // "RIFF"
    bool complete = file_.CloseRiff() || Fail(file_.GetError());
    complete = complete && ReadChecksum();
    complete = complete && (replacement_->Commit() || Fail(replacement_->GetError()));
    replacement_.reset();  // removes the hidden file, unless it has become the take
    return complete;
}

bool WavToDisk::ReadChecksum() {
    VFileDisk file;
    std::array<std::uint32_t, VlpSamp::kChecksumWords> words{};
    if (file.OpenRead(replacement_->GetTempPath())) file.Read(words.data(), sizeof words[0], words.size());
    if (!file.Close()) return Fail(file.GetError());
    checksum_ = std::accumulate(words.begin(), words.end(), 0u, std::bit_xor());
    return true;
}

void WavToDisk::Delete() {
    if (IsOpen()) {
        file_.Fail("the take was given up");  // so that closing writes no more of it
        static_cast<void>(file_.CloseRiff());
    }
    replacement_.reset();  // removes the hidden file
}

/// Names the take, not the hidden file that holds it until it is complete.
bool WavToDisk::Fail(const std::string& error) {
    error_ = replacement_ ? replacement_->NameTarget(error) : error;
    return false;
}

}  // namespace vorlane
