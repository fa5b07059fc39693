/*
 * Plays one 16-bit sample out of the pool, with its loop. Loading and editing happen under a mutex
 * and end in `Publish`, which hands the audio thread a complete `Take` of frames and points. Where
 * playback stands is kept apart from that in one atomic `Cursor`: the control methods change it,
 * and `OnAudioPlay` moves it on after each block. The audio callback therefore needs no lock.
 */
#include "audio/MemoSamp.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioFormat.h"
#include "audio/MemoPool.h"
#include "fileio/SampLoader.h"

namespace vorlane {

float MemoSamp::Take::At(std::int32_t frame, int channel) const {
    // A channel the sample lacks is read from its last one, so mono sounds on both sides: frame 10
    // is index 10 for either channel, while channel 1 of a stereo sample is index 21.
    return PcmToFloat(samples[static_cast<std::size_t>(frame) * channels + std::min(channel, channels - 1)]);
}

/// The last frames of the loop blend, at equal power, into those that lead up to its start.
float MemoSamp::Take::CrossFadedAt(std::int32_t frame, int channel) const {
    // With a loop from 1000 to 4999 and a fade of 100, step 0 is frame 4900. Frame 4999 is step 99
    // and mixes in frame 999, so the jump to 1000 carries on smoothly. Without a fade, step stays
    // below 0 up to the loop end, and the division is not reached.
    const std::int32_t step = frame - (loopEnd - crossFade + 1);
    if (step < 0) return At(frame, channel);
    const float blend = static_cast<float>(step) * (1.0f / static_cast<float>(crossFade));
    return At(frame, channel) * std::sqrt(1 - blend) + At(loopStart - crossFade + step, channel) * std::sqrt(blend);
}

template <typename Change>
void MemoSamp::ChangeCursor(Change change) {
    // A failed exchange puts the current value into `seen`, and the change is applied afresh to
    // that. It may run several times, so it must do nothing but alter the cursor it is given.
    Cursor seen = cursor_;
    Cursor changed;
    do {
        changed = seen;
        change(changed);
    } while (!cursor_.compare_exchange_weak(seen, changed));
}

void MemoSamp::Reset() {
    const std::scoped_lock lock(mutex_);
    Unload();
}

// The caller holds the mutex. `path_` may stay, because a null `sample_` is enough to make
// `LoadSample` read the file again.
void MemoSamp::Unload() {
    take_.Set({});
    cursor_ = Cursor{};
    sample_ = nullptr;
    format_ = {};
}

bool MemoSamp::LoadSample(const std::string& path, VlpSamp& sample) {
    const std::scoped_lock lock(mutex_);
    // The frames are still in the pool, so the file is not read again. The points may have been
    // edited since, hence the new `Publish`.
    if (&sample == sample_ && path == path_ && format_ == sample) {
        cursor_ = Cursor{};
        Publish(sample, take_.Get().samples);
        return true;
    }

    // The take has to let go of its frames first, since growing the pool frees the old memory and
    // loading overwrites it.
    Unload();
    // Works on a copy, so that a failed load leaves the caller's record as it was.
    SampleFormat format = sample;
    SampLoader loader;
    if (!loader.Open(path, format)) return false;
    const std::size_t count = static_cast<std::size_t>(format.size) * format.channels;
    if (!pool_.SetSize(count * sizeof(std::int16_t))) return false;
    pool_.CreateBlocs(1);
    const std::span samples = pool_.PoolAs<std::int16_t>().first(count);
    if (loader.GetSamples(samples, format.size) != format.size) return false;

    if (format != sample) {
        static_cast<SampleFormat&>(sample) = format;
        sample.Verify();
    }
    sample_ = &sample;
    path_ = path;
    // Must be set before `Publish`, which takes the last frame and the channels from it.
    format_ = format;
    Publish(sample, samples);
    return true;
}

void MemoSamp::UpdatePoints(const VlpSamp& sample) {
    const std::scoped_lock lock(mutex_);
    if (sample_) Publish(sample, take_.Get().samples);
}

// The caller holds the mutex. Points are cut to the frames there are, and a loop whose start is
// not before its end leaves the mode at `kNone`.
void MemoSamp::Publish(const VlpSamp& sample, std::span<const std::int16_t> samples) {
    const std::int32_t last = format_.size - 1;
    Take take{.samples = samples, .channels = format_.channels, .end = std::min(sample.GetSampleEnd(), last)};
    take.loopStart = std::max(sample.GetLoopStart(), 0);
    take.loopEnd = std::min(sample.GetLoopEnd(), last);
    if (take.loopStart < take.loopEnd) {
        take.loopMode = sample.GetLoopMode();
        // The blend reads the frames before the loop start, so it can be no longer than what lies
        // there: a start of 300 cuts a fade of 1000 to 300.
        take.crossFade = std::clamp(sample.GetLoopFade(), 0, std::min(take.loopStart, take.loopEnd - take.loopStart));
    }
    take_.Set(take);
}

SampleFormat MemoSamp::GetFormat() const {
    const std::scoped_lock lock(mutex_);
    return format_;
}

void MemoSamp::GetSamples(std::span<std::int16_t> frames, std::int64_t first) const {
    const std::scoped_lock lock(mutex_);
    const Take& take = take_.Get();
    // Offsets count single values, not frames. For stereo, `first` = -2 and room for 8 values give
    // offset -4, from 0 and to 4: four zeros, then the first four values.
    const std::int64_t offset = first * take.channels;
    const std::int64_t from = std::max<std::int64_t>(offset, 0);
    const std::int64_t to = std::min(offset + std::ssize(frames), std::ssize(take.samples));
    std::ranges::fill(frames, 0);
    if (from < to) std::ranges::copy(take.samples.subspan(from, to - from), frames.begin() + (from - offset));
}

// Goes on from where the cursor stands. Once a sample without a loop has run out, `SetAudioPos`
// must come first for it to sound again.
void MemoSamp::Play() {
    ChangeCursor([](Cursor& cursor) { cursor.playing = true; });
}

void MemoSamp::Stop() {
    ChangeCursor([](Cursor& cursor) { cursor.playing = false; });
}

void MemoSamp::SetAudioPos(std::int32_t frame) {
    ChangeCursor([frame](Cursor& cursor) {
        cursor.position = std::max(frame, 0);
        cursor.forward = true;
    });
}

std::int32_t MemoSamp::GetAudioPos() const {
    const Cursor cursor = cursor_;
    return cursor.playing ? cursor.position : 0;
}

int MemoSamp::OnAudioPlay(float* buffer, int frames, int /*channels*/, int /*bits*/) {
    return take_.Read([&](const Take& take) {
        Cursor before = cursor_;
        if (!before.playing) return 0;

        const std::span out(buffer, static_cast<std::size_t>(frames) * kEngineChannels);
        Cursor cursor = before;
        if (take.loopMode == LoopMode::kNone) {
            frames = PlayOnce(take, cursor, out);
        } else {
            PlayLoop(take, cursor, out);
        }
        // If another thread has moved or stopped the cursor during this block, its change stands
        // and the progress made here is dropped. The strong form does not fail without cause,
        // which would play the block twice.
        cursor_.compare_exchange_strong(before, cursor);
        return frames;
    });
}

// The block that reaches the end still counts as playing; the next one clears the flag. With end
// 999, position 900 and 256 frames asked for, it returns 100, then 0.
int MemoSamp::PlayOnce(const Take& take, Cursor& cursor, std::span<float> out) {
    cursor.playing = cursor.position <= take.end;
    int frames = 0;
    for (auto sample = out.begin(); sample != out.end() && cursor.position <= take.end; ++cursor.position, ++frames) {
        for (int channel = 0; channel < kEngineChannels; ++channel) *sample++ = take.At(cursor.position, channel);
    }
    return frames;
}

void MemoSamp::PlayLoop(const Take& take, Cursor& cursor, std::span<float> out) {
    const auto last = static_cast<std::int32_t>(take.samples.size() / take.channels) - 1;
    for (auto sample = out.begin(); sample != out.end(); cursor.position += cursor.forward ? 1 : -1) {
        if (cursor.forward && cursor.position > take.loopEnd) {
            cursor.forward = take.loopMode != LoopMode::kAlternate;
            if (cursor.forward) cursor.position = take.loopStart;
        }
        // An alternating loop that ends on the last frame turns with the position one past it,
        // where `At` would read beyond the samples.
        cursor.position = std::min(cursor.position, last);
        // Ends the way back, and lets a start ahead of the loop run forward into it.
        if (cursor.position <= take.loopStart) cursor.forward = true;

        for (int channel = 0; channel < kEngineChannels; ++channel) {
            *sample++ =
                cursor.forward ? take.CrossFadedAt(cursor.position, channel) : take.At(cursor.position, channel);
        }
    }
}

}  // namespace vorlane
