/*
 * Plays one zone for one note: frames from the stream are resampled to the key's pitch, scaled by
 * the attack or release gain and added to the mix. MixTo drives this in small pieces through
 * Resample and Accumulate, and begins the release once key and pedal are up. SetAttack has to come
 * before NoteOn, which converts it to frames, while the release setting is read when the release
 * begins.
 */
#include "audio/AkVoice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/AkZoneMap.h"
#include "project/VlpSamp.h"
#include "util/Units.h"

namespace vorlane {
namespace {

constexpr double kSemitone = 1.059463094359;
constexpr int kReleaseStepFrames = 16;
constexpr float kFastestReleaseFactor = 0.5f;
constexpr double kReleaseEndGain = 0.001;
/// The release of a voice that is below the end gain already.
constexpr int kQuietReleaseFrames = 2000;
constexpr std::size_t kMixFrames = 256;

// The most that the stream has to keep up with. Beyond it there are gaps.
constexpr int kHighestRate = 96'000;
constexpr int kHighestRatio = 4;

}  // namespace

void AkVoice::SetBufferSize(int frames) {
    // Twice what may be played between two visits of the preload thread, so that one of them can be late.
    const int betweenVisits = frames + kHighestRate * kPreloadIntervalMs / kMillisecondsPerSecond;
    // Blocks of 512 frames give 512 + 1920 = 2432 between visits, and 8 * 2432 + 1024 = 20480
    // frames of ring.
    stream_.SetRingFrames(2 * kHighestRatio * betweenVisits + kSourceFrames);
}

void AkVoice::NoteOn(const AkZone& zone, int key, float gain, int fadeInFrames) {
    key_ = key;
    ratio_ = std::pow(kSemitone, key - zone.rootKey);
    position_ = 1;  // on the first frame of the first fill
    fillCount_ = 0;

    gain_ = targetGain_ = gain;
    fadeInFrames_ = fadeInFrames;
    attackFrames_ = static_cast<int>(static_cast<float>(attackMs_) / kMillisecondsPerSecond *
                                     static_cast<float>(zone.sample->rate));
    framesPlayed_ = 0;

    stream_.Play(zone);
    held_ = playing_ = true;
    releasing_ = false;
}

void AkVoice::NoteOff(int key) {
    if (key == key_) held_ = false;
}

void AkVoice::ForceNoteOff(int key) {
    if (key != key_) return;
    held_ = false;
    StartRelease();
}

void AkVoice::Kill() {
    playing_ = false;
    stream_.Stop();
}

void AkVoice::StartRelease() {
    releasing_ = true;
    // Ends the attack, so that the fall begins at the gain reached so far.
    attackFrames_ = 0;
    // A release of 25 gives 1 - 1 / 13.5 = 0.926, and one of 0 is held at 0.5. From a gain of 0.7
    // the former takes 85 steps, or 1360 frames, to come down to about 0.001.
    releaseFactor_ = std::max(1 - 1 / (static_cast<float>(std::max(release_, 0)) * 0.5f + 1), kFastestReleaseFactor);
    const double steps = std::trunc(std::log(kReleaseEndGain / gain_) / std::log(double{releaseFactor_}));
    // A gain of 0 makes the step count infinite, and one well below the end gain makes it
    // negative; both get the fixed length.
    const bool fades = std::isfinite(steps) && steps >= 0;
    releaseFramesLeft_ = fades ? static_cast<std::int64_t>(steps) * kReleaseStepFrames : kQuietReleaseFrames;
}

bool AkVoice::MixTo(std::span<float> out) {
    if (!held_ && !releasing_ && !sustain_) StartRelease();

    std::array<float, kMixFrames * kEngineChannels> piece;
    while (playing_ && !out.empty()) {
        std::size_t samples = std::min(out.size(), piece.size());
        // Stays within the release; once nothing is left of it, the empty request yields 0 frames
        // and the voice is killed below.
        if (releasing_) samples = std::min<std::size_t>(samples, releaseFramesLeft_ * kEngineChannels);
        samples = static_cast<std::size_t>(Resample(std::span(piece).first(samples))) * kEngineChannels;
        if (samples == 0) {
            // A disk that is late only makes a gap.
            if (stream_.IsFinished() || (releasing_ && releaseFramesLeft_ == 0)) Kill();
            break;
        }
        Accumulate(std::span(piece).first(samples), out);
        out = out.subspan(samples);
    }
    return playing_;
}

void AkVoice::Accumulate(std::span<const float> frames, std::span<float> out) {
    // In runs of one gain: a frame of the attack, a step of the release, or all that there is.
    while (!frames.empty()) {
        std::size_t run = frames.size() / kEngineChannels;
        if (framesPlayed_ < attackFrames_) {
            gain_ = targetGain_ * static_cast<float>(framesPlayed_) / static_cast<float>(attackFrames_);
            run = 1;
        } else if (releasing_) {
            // Stops at the next multiple of 16, so the gain steps fall in the same places for any
            // block size: with 1350 frames left the run is at most 6, which leaves 1344.
            run = std::min<std::size_t>(run, (releaseFramesLeft_ - 1) % kReleaseStepFrames + 1);
        }

        const float gain = gain_;
        for (std::size_t i = 0; i < run * kEngineChannels; i += kEngineChannels) {
            const float left = out[i] + frames[i] * gain;
            const float right = out[i + 1] + frames[i + 1] * gain;
            out[i] = left;
            out[i + 1] = right;
        }
        frames = frames.subspan(run * kEngineChannels);
        out = out.subspan(run * kEngineChannels);

        framesPlayed_ += static_cast<std::int64_t>(run);
        if (releasing_) {
            releaseFramesLeft_ -= static_cast<std::int64_t>(run);
            if (releaseFramesLeft_ % kReleaseStepFrames == 0) gain_ *= releaseFactor_;
        }
    }
}

int AkVoice::Resample(std::span<float> out) {
    const double ratio = std::max(ratio_ + pitchBend_, 0.0);
    if (ratio == 1.0) return stream_.GetAudio(out);

    std::size_t made = 0;
    do {
        made += Interpolate(out.subspan(made), ratio);
    } while (made < out.size() && FillSource());
    return static_cast<int>(made) / kEngineChannels;
}

std::size_t AkVoice::Interpolate(std::span<float> out, double ratio) {
    const double end = fillCount_;
    double position = position_;
    std::size_t made = 0;
    // The strict limit keeps the second frame of the pair inside the fill: with 1024 new frames,
    // whole is at most 1023 and the pair ends at 1024.
    for (; made < out.size() && position + ratio < end; made += kEngineChannels) {
        position += ratio;
        const auto whole = static_cast<std::ptrdiff_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(whole));
        const float* pair = &source_[whole * kEngineChannels];
        const float left = pair[0] + (pair[2] - pair[0]) * fraction;
        const float right = pair[1] + (pair[3] - pair[1]) * fraction;
        out[made] = left;
        out[made + 1] = right;
    }
    position_ = position;
    return made;
}

bool AkVoice::FillSource() {
    for (int channel = 0; channel < kEngineChannels; ++channel) {
        source_[channel] = source_[fillCount_ * kEngineChannels + channel];
    }
    // The position follows the frame just carried to the front. Left at 1023 with a ratio of 1.5
    // and a fill of 1024, it becomes -1, and the next step lands on 0.5, between the carried frame
    // and the first new one.
    position_ -= fillCount_;
    fillCount_ = stream_.GetAudio(std::span(source_).subspan(kEngineChannels));
    return fillCount_ > 0;
}

int AkVoice::ResampleOld(std::span<float> out) {
    const int frames = Resample(out);
    // The exchange lets only the note's first call fade, and over fewer frames if that call yields
    // fewer.
    const int faded = std::clamp(std::exchange(fadeInFrames_, 0), 0, frames);
    ApplyFadeIn(out.first(static_cast<std::size_t>(faded) * kEngineChannels));
    return frames;
}

void AkVoice::ApplyFadeIn(std::span<float> frames) {
    const auto length = static_cast<float>(frames.size() / kEngineChannels);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A length of 4 gives gains of 0, 0.0625, 0.25 and 0.5625; the whole-number division gives
        // both channels of a frame the same one.
        const float progress = static_cast<float>(i / kEngineChannels) / length;
        frames[i] *= progress * progress;
    }
}

}  // namespace vorlane
