/*
 * Streams a project's recordings to the writers in the form the export asks for. OnLoad settles
 * the rate, gain and extent and opens the reader. OnWrite then rewinds and goes block by block
 * through Render, the fade-in and the encoder, and OnSave wraps the same path in a WAV file.
 * Points are reported in output frames while the reader works in source frames, with `ratio_`
 * linking the two. Program peaks and file identities are gathered once and kept for the life of
 * the object.
 */
#include "export/KvsAudioVorlane.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "audio/LevelGain.h"
#include "audio/MemoPool.h"
#include "project/MyProject.h"
#include "util/Text.h"
#include "util/Version.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

void TrimToStart(ChannelPoints& points) {
    // Copied first, because the loop overwrites `points.start` on its way. With a start of 100, a
    // size of 1000 becomes 900, an end of 999 becomes 899, and a loop start of 50 is held at 0.
    const std::int32_t cut = points.start;
    for (std::int32_t* point : {&points.size, &points.start, &points.end, &points.loopStart, &points.loopEnd}) {
        *point = std::max(*point - cut, 0);
    }
}

std::int32_t Scale(std::int32_t frame, double ratio) {
    // Rounds down: at a ratio of 2, frame 1001 becomes 500.
    return static_cast<std::int32_t>(frame / ratio);
}

/// A loop counts only if something is left of it at the output rate and after the sample start.
bool HasLoop(const VlpSamp& sample, double ratio) {
    const std::int32_t first = std::max(sample.GetLoopStart(), sample.GetSampleStart());
    // At a ratio of 2 a loop from 100 to 101 falls on frame 50 at both ends and is dropped.
    return sample.IsLooped() && Scale(sample.GetLoopEnd(), ratio) > Scale(first, ratio);
}

// A looped sample is read up to its loop end, whatever its sample end says. Both ends are held to
// the last frame: with 1000 frames, a loop end of 1200 becomes 999.
RecordingReader::Extent ExtentOf(const VlpSamp& sample, double ratio) {
    const std::int32_t last = sample.GetSize() - 1;
    if (!HasLoop(sample, ratio)) return {.last = std::min(sample.GetSampleEnd(), last)};
    const std::int32_t loopEnd = std::min(sample.GetLoopEnd(), last);
    return {.last = loopEnd, .loopStart = sample.GetLoopStart(), .loopEnd = loopEnd, .crossFade = sample.GetLoopFade()};
}

// The size is scaled from a count and the ends from an index, so they can meet: with a last frame
// of 999 and a ratio of 1.5 the size is 666 and the end also scales to 666, which is held at 665.
ChannelPoints PointsOf(const RecordingReader::Extent& extent, std::int32_t sampleStart, double ratio) {
    const std::int32_t size = Scale(extent.last + 1, ratio);
    return {.size = size,
            .start = Scale(sampleStart, ratio),
            .end = std::min(Scale(extent.last, ratio), size - 1),
            .loopStart = Scale(extent.loopStart, ratio),
            // Rounding can put it one frame past the audio, where a sampler drops the loop or clicks.
            .loopEnd = std::min(Scale(extent.loopEnd, ratio), size - 1)};
}

/// A limit of 0 has not been chosen yet.
int Limit(int value, int limit) {
    return limit > 0 ? std::min(value, limit) : value;
}

/// Moves one channel of a stereo block to its front.
std::span<float> PickChannel(std::span<float> block, int channel) {
    const std::size_t frames = block.size() / 2;
    // Works in place because the read index is never below the write index. For channel 1, the
    // frames L0 R0 L1 R1 become R0 R1.
    for (std::size_t frame = 0; frame < frames; ++frame) block[frame] = block[2 * frame + std::min(channel, 1)];
    return block.first(frames);
}

/// The same for every path to one file, also where case does not count. Empty for a missing file.
std::string FileIdentity(const std::string& path) {
    std::error_code missing;
    return ToLower(std::filesystem::canonical(NativePath(path), missing).string());
}

/// The same for a file that is missing: the identity that it will have once it is there.
std::string MissingFileIdentity(const std::string& path) {
    std::error_code error;
    return ToLower(std::filesystem::weakly_canonical(NativePath(path), error).string());
}

}  // namespace

KvsAudioVorlane::KvsAudioVorlane(MyProject& project, MemoPool& pool) : project_(project) {
    SetInfoSoft(kVersion);
    // If the pool gives no block, the span stays empty and is handed to the reader like that.
    if (pool.CreateBlocs(1) > 0) fadeMemory_ = pool.BlocAs<float>(0);
}

bool KvsAudioVorlane::IsRecording(const std::string& path) {
    // An absent file cannot be resolved to a canonical path, so it is compared by another kind of
    // identity.
    if (!ZelFileExist(path)) return IsSetAsideFile(path);
    // Collected at the first question about an existing file and not refreshed afterwards.
    if (!recordings_) {
        recordings_.emplace();
        for (int index = 0; index < project_.ProgramCount(); ++index) {
            VlpProg& program = *project_.GetProgram(index);
            for (const VlpSamp* sample : program.RecordedSamples()) {
                recordings_->insert(FileIdentity(program.SamplePath(sample->GetKey(), sample->GetVelocity())));
            }
            for (const std::string& file : program.SetAsideFiles()) recordings_->insert(FileIdentity(file));
        }
    }
    return recordings_->contains(FileIdentity(path));
}

/// A take whose file was away when the project was opened keeps its name, for when the file is back.
bool KvsAudioVorlane::IsSetAsideFile(const std::string& path) {
    if (!setAsideFiles_) {
        setAsideFiles_.emplace();
        for (int index = 0; index < project_.ProgramCount(); ++index) {
            for (const std::string& file : project_.GetProgram(index)->SetAsideFiles()) {
                setAsideFiles_->insert(MissingFileIdentity(file));
            }
        }
    }
    // The test for an empty set spares resolving the path when no file was set aside.
    return !setAsideFiles_->empty() && setAsideFiles_->contains(MissingFileIdentity(path));
}

bool KvsAudioVorlane::OnLoad(const KvsVoice& voice) {
    VlpSamp* sample = voice.IsDummy() ? nullptr : voice.GetSample()->GetUserData<VlpSamp>();
    if (!sample || !sample->GetProgram()) return Fail("There is no recording for a zone.");
    const std::string path = sample->GetProgram()->SamplePath(sample->GetKey(), sample->GetVelocity());
    if (!sample->IsRecorded() || !sample->IsSupported()) return Fail("Cannot read " + path + ": it is not recorded.");
    sample->Verify();

    const int rate = Limit(sample->rate, GetMaxRate());
    // Never below 1, since the rate is only ever lowered: 96000 limited to 48000 gives 2. An
    // unchanged rate gives exactly 1, which Render tests for.
    ratio_ = static_cast<double>(sample->rate) / rate;
    gain_ = GainOf(*sample);

    RecordingReader::Extent extent = ExtentOf(*sample, ratio_);
    ChannelPoints points = PointsOf(extent, sample->GetSampleStart(), ratio_);
    if (GetSampleTrim() && points.start > 0) {
        TrimToStart(points);
        // The points were moved in output frames, but the reader needs its first frame at the
        // source rate. Both must change together, or the points would not match the audio.
        extent.first = sample->GetSampleStart();
    }
    if (!reader_.Open(path, *sample, extent, fadeMemory_)) return Fail(reader_.GetError());
    // Trimming can leave nothing, for example when the sample start lies behind the last exported
    // frame.
    if (points.size <= 0) return Fail("Cannot export " + path + ": the sample is too short.");

    SetParameter(rate, Limit(sample->bits, GetMaxBits()), sample->channels);
    SetSampleSize(points.size, points.start, points.end, kAllChannels);
    // Asked again after rounding and trimming, which may have closed the loop. When skipped, the
    // zeros from Load remain and IsLooped is false.
    if (points.loopEnd > points.loopStart) SetSampleLoop(points.loopStart, points.loopEnd, kAllChannels);
    return true;
}

float KvsAudioVorlane::GainOf(const VlpSamp& sample) {
    const LevelSettings& levels = project_.settings.levels;
    // The peak of a whole program is looked up once and then shared by its samples, so they are
    // all levelled against the same value.
    const auto [entry, isNew] = programPeaks_.try_emplace(sample.GetProgram());
    if (isNew) entry->second = sample.GetProgram()->GetMaxPeak();
    return LevelGain(levels.normalize, levels.compress, entry->second, sample.GetPeak(SampleFormat::kBothChannels));
}

bool KvsAudioVorlane::OnSave(const std::string& path, int, int bits) {
    // Must come before WaveCreate, which uses the depth for the size check and the "fmt " chunk.
    UseBits(bits);
    std::unique_ptr<CExpRiff> riff = WaveCreate(path);
    // A short count stops the chain before WaveClose, so the reason that OnWrite stored is kept.
    return riff && OnWrite(*riff, kAllChannels, bits) == SampleSize() && WaveClose(std::move(riff));
}

std::int32_t KvsAudioVorlane::OnWrite(CExpRiff& riff, int channel, int bits) {
    UseBits(bits);
    // Each call starts over, so a writer can fetch the left and then the right channel of one
    // loaded voice.
    Rewind();
    std::int32_t written = 0;
    while (written < SampleSize()) {
        const int frames = std::min(kBlockFrames, SampleSize() - written);
        const std::span<float> block = Render(frames);
        // Comes after the gain and before a channel is picked, while the block still holds all
        // channels.
        if (written == 0) FadeIn(block);
        WaveWrite(riff, channel >= 0 && ChannelCount() == 2 ? PickChannel(block, channel) : block);
        // Tested before the block is counted, so a failed block never adds to the result. If both
        // sides failed, the reader's reason is reported.
        if (reader_.Failed() || riff.Failed()) {
            Fail(reader_.Failed() ? reader_.GetError() : riff.GetError());
            break;
        }
        written += frames;
    }
    return written;
}

void KvsAudioVorlane::UseBits(int bits) {
    if (bits != kLoadedBits) SetParameter(SampleRate(), bits, ChannelCount());
}

// The reader and the resampler must go back together. With `framesRead_` at 0, Refill knows that
// there is no earlier frame to keep.
void KvsAudioVorlane::Rewind() {
    reader_.Rewind();
    position_ = 0;
    firstBuffered_ = 0;
    framesRead_ = 0;
}

// The span points into `output_` and holds until the next call overwrites it.
std::span<float> KvsAudioVorlane::Render(int frames) {
    const auto block = std::span(output_).first(frames * ChannelCount());
    if (ratio_ == 1) {
        reader_.Read(block);
    } else if (ChannelCount() == 1) {
        Resample<1>(block);
    } else {
        Resample<2>(block);
    }
    if (gain_ != 1) {
        for (const float gain = gain_; float& sample : block) sample *= gain;
    }
    return block;
}

/// Follows the line through the nearest source frame and the next. The position moves before each frame is taken.
template <int kChannels>
void KvsAudioVorlane::Resample(std::span<float> block) {
    double position = position_;
    for (std::size_t out = 0; out < block.size(); out += kChannels) {
        position += ratio_;
        // Both this frame and the one after it must be buffered. A refill happens once `nearest`
        // reaches the last buffered frame or goes past it, so the single frame that Refill keeps
        // is enough.
        const std::int64_t nearest = std::llrint(position);
        while (nearest + 1 >= framesRead_) Refill();

        // Lies between -0.5 and 0.5. At a ratio of 1.25 the first positions are 1.25 and 2.5,
        // which give frames 1 and 2 with offsets 0.25 and 0.5.
        const auto offset = static_cast<float>(position - static_cast<double>(nearest));
        const std::size_t in = (nearest - firstBuffered_) * kChannels;
        for (int channel = 0; channel < kChannels; ++channel) {
            const float here = input_[in + channel];
            const float next = input_[in + kChannels + channel];
            block[out + channel] = here + (next - here) * offset;
        }
    }
    // Carried over to the next block, so the steps run on evenly across the border.
    position_ = position;
}

/// Reads on, keeping the last frame in front of the new ones so that every pair of neighbours is buffered once.
void KvsAudioVorlane::Refill() {
    const int channels = ChannelCount();
    const auto input = std::span(input_).first(kBlockFrames * channels);
    const int kept = framesRead_ > 0 ? 1 : 0;
    std::ranges::copy(input.last(kept * channels), input.begin());
    reader_.Read(input.subspan(kept * channels));
    // With N for kBlockFrames, the first call buffers frames 0 to N - 1 and the second N - 1 to 2N
    // - 2.
    firstBuffered_ = framesRead_ - kept;
    framesRead_ = firstBuffered_ + kBlockFrames;
}

void KvsAudioVorlane::FadeIn(std::span<float> block) const {
    const int length = project_.settings.levels.fadeInFrames;
    const int channels = ChannelCount();
    for (int frame = 0; frame < length && frame * channels < std::ssize(block); ++frame) {
        // Squared below, so the gain rises slowly at first: a length of 4 gives 0, 1/16, 1/4 and
        // 9/16. A length of 0 skips the loop and with it the division.
        const float ramp = static_cast<float>(frame) / static_cast<float>(length);
        for (float& sample : block.subspan(frame * channels, channels)) sample *= ramp * ramp;
    }
}

}  // namespace vorlane
