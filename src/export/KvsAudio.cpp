/*
 * Holds the format and points of the loaded voice and frames its audio as a WAV file. Load clears
 * the previous description and lets the derived class fill in the new one. To save, a derived
 * class calls WaveCreate, then WaveWrite for each block, then WaveClose, which depends on the
 * chunks that WaveCreate left open. Failures leave their reason in `error_`.
 */
#include "export/KvsAudio.h"

#include <utility>

#include "export/Fields.h"
#include "fileio/Pcm.h"

namespace vorlane {
namespace {

constexpr int kNanosecondsPerSecond = 1'000'000'000;
/// More than the chunks around the audio ever take.
constexpr std::int64_t kWaveOverhead = 4096;
constexpr std::size_t kEncodeBufferBytes = 16384;

}  // namespace

bool KvsAudio::Load(const KvsVoice* voice) {
    voice_ = voice;
    // Cleared before OnLoad, so a voice that fails to load does not show the format or loop of the
    // one before. OnLoad may therefore leave out the loop points, which stay 0.
    SetParameter(0, 0, 0);
    points_ = {};
    error_.clear();
    return voice ? OnLoad(*voice) : Fail("A zone has no sample.");
}

std::int64_t KvsAudio::DataSize(int bits) const {
    // Widened before multiplying, since the bytes of a long sample can exceed 32 bits. For 1000
    // frames of 24-bit stereo the result is 1000 * 2 * 3 = 6000.
    return std::int64_t{SampleSize()} * channels_ * PcmFormat{bits == kLoadedBits ? bits_ : bits}.BytesPerSample();
}

bool KvsAudio::OnSave(const std::string& path, int, int) {
    return Fail("Cannot write " + path + ": there is no audio.");
}

void KvsAudio::SetParameter(int rate, int bits, int channels) {
    rate_ = rate;
    bits_ = bits;
    channels_ = channels;
}

void KvsAudio::SetSampleSize(std::int32_t size, std::int32_t start, std::int32_t end, int channel) {
    for (ChannelPoints& points : PointsToSet(channel)) {
        points.size = size;
        points.start = start;
        points.end = end;
    }
}

void KvsAudio::SetSampleLoop(std::int32_t start, std::int32_t end, int channel) {
    for (ChannelPoints& points : PointsToSet(channel)) {
        points.loopStart = start;
        points.loopEnd = end;
    }
}

// A negative channel selects both entries, 0 or 1 a single one. A higher number gives an empty
// span, so the setters then change nothing.
std::span<ChannelPoints> KvsAudio::PointsToSet(int channel) {
    if (channel < 0) return points_;
    if (channel >= std::ssize(points_)) return {};
    return std::span(points_).subspan(channel, 1);
}

std::unique_ptr<CExpRiff> KvsAudio::WaveCreate(const std::string& path) {
    // Checked before the file is opened, so a sample that is too long leaves an existing file
    // untouched.
    if (DataSize() > kMaxFileBytes - kWaveOverhead) {
        Fail("Cannot write " + path + ": the sample is too long for a WAV file.");
        return nullptr;
    }
    auto riff = std::make_unique<CExpRiff>();
    if (!riff->OpenRiff(path)) {
        Fail(riff->GetError());
        return nullptr;
    }
    riff->ForceEvenSize();  // a chunk of odd size, as the audio of 24-bit mono may be, is followed by a pad byte
    riff->CreateChunk("RIFF", "WAVE");
    AddWaveFormat(*riff, rate_, bits_, channels_);
    AddWaveSampler(*riff);
    // Both "RIFF" and "data" are still open here. The samples must come next, and WaveClose closes
    // the two in reverse order.
    riff->CreateChunk("data");
    return riff;
}

void KvsAudio::WaveWrite(CExpRiff& riff, std::span<const float> samples) const {
    const PcmFormat format{bits_, riff.GetByteOrder()};
    std::array<std::uint8_t, kEncodeBufferBytes> bytes;
    // Each pass encodes what fits into the buffer and returns the number of samples, not bytes or
    // frames. The loop ends when none are left, so an empty span writes nothing.
    while (const std::size_t count = EncodePcm(samples, format, bytes)) {
        riff.AddByteArray(bytes.data(), count * format.BytesPerSample());
        samples = samples.subspan(count);
    }
}

bool KvsAudio::WaveClose(std::unique_ptr<CExpRiff> riff) {
    riff->CloseChunk();
    // Comes between the two closings so that the list lies after the audio but still inside
    // "RIFF".
    AddWaveInfo(*riff);
    riff->CloseChunk();
    return riff->CloseRiff() || Fail(riff->GetError());
}

void KvsAudio::AddWaveSampler(CExpRiff& riff) const {
    const auto chunk = riff.Chunk("smpl");
    AddLongs(riff, {0, 0});  // manufacturer, product
    // The sample period in whole nanoseconds: 1000000000 / 44100 gives 22675. The rate must not be
    // 0, so a voice has to be loaded first.
    AddLongs(riff, {kNanosecondsPerSecond / rate_, voice_->RootKey()});
    AddLongs(riff, {0, 0, 0});  // pitch fraction, SMPTE format and offset
    AddLongs(riff, {0, 0});     // no loops, which the instrument file holds, and no sampler data
}

void KvsAudio::AddWaveInfo(CExpRiff& riff) const {
    const auto list = riff.Chunk("LIST", "INFO");
    if (!software_.empty()) AddTextChunk(riff, "ISFT", software_);
    if (!copyright_.empty()) AddTextChunk(riff, "ICOP", copyright_);
    if (!comment_.empty()) AddTextChunk(riff, "ICMT", comment_);
    AddTextChunk(riff, "ICRD", CExpRiff::GetTimeString());
}

bool KvsAudio::Fail(std::string reason) {
    error_ = std::move(reason);
    return false;
}

}  // namespace vorlane
