// The recorder's side on the audio thread: what each block of input does to the take.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "audio/AudioFormat.h"
#include "audio/CMagneto.h"

namespace vorlane {
namespace {

/// Automatic thresholds lie this far above the noise, and no lower than about -96 dB.
constexpr float kNoiseMargin = 1.1f;
constexpr float kLowestNoiseLevel = 1.6e-5f;

/// An automatic pause lasts for this many quiet blocks in a row, and then one more second.
constexpr int kQuietBlocks = 10;

/// A take starts at a quiet frame at most this long before the trigger. The first one below kSilence will do.
constexpr double kQuietSearchSeconds = 0.01;
constexpr float kSilence = 2e-5f;

/// The search and the pre-record share the history. Either needs 1000 frames at most, in a sound project.
constexpr int kMaxLookBack = InputHistory::kReach / 2;

// The cap also bounds an infinite setting, so that the tail in frames still converts to an
// integer.
constexpr float kMaxTailSeconds = 3600;

const float* FrameAt(const float* frames, int index) {
    return frames + index * kEngineChannels;
}

// Both peaks are 0 for an empty range, as when Record has no room left.
std::pair<float, float> Peaks(const float* frames, int count) {
    float left = 0;
    float right = 0;
    for (int i = 0; i < count; ++i) {
        left = std::max(left, Magnitude(FrameAt(frames, i)[0]));
        right = std::max(right, Magnitude(FrameAt(frames, i)[1]));
    }
    return {left, right};
}

// The search runs over single samples, so either side can trigger: sample 7 belongs to frame 3.
// Without a loud sample the result is `count`.
int FirstFrameAbove(float threshold, const float* frames, int count) {
    const float* loud = std::find_if(frames, FrameAt(frames, count), [=](float s) { return Magnitude(s) > threshold; });
    return static_cast<int>(loud - frames) / kEngineChannels;
}

/// The frame to start at, among the `limit` frames before `trigger`. It is negative if it lies before the block.
int QuietPoint(const float* frames, int trigger, int limit) {
    // With a limit of 0 the loop does not run, and the take starts at the trigger itself.
    int quietest = trigger;
    float lowest = std::numeric_limits<float>::max();
    for (int i = trigger - 1; i >= trigger - limit; --i) {
        const float* frame = FrameAt(frames, i);
        const float level = std::sqrt(frame[0] * frame[0] + frame[1] * frame[1]);
        // The walk goes back in time, so this is the silent frame nearest to the trigger.
        if (level < kSilence) return i;
        if (level < lowest) {
            lowest = level;
            quietest = i;
        }
    }
    return quietest;
}

}  // namespace

void CMagneto::OnAudioRecord(float* buffer, int frames, int channels, int /*bits*/) {
    if (frames <= 0 || channels != kEngineChannels) return;
    blockFrames_ = frames;
    // One Read spans the whole block, so all its pieces work with the same controls.
    controls_.Read([&](const Controls& controls) {
        // InputHistory takes at most kMaxBlockFrames at a time, so a longer block goes through in
        // pieces.
        for (int done = 0; done < frames; done += kMaxBlockFrames) {
            ProcessAudio(controls, buffer + done * kEngineChannels, std::min(frames - done, kMaxBlockFrames));
        }
    });
}

void CMagneto::ProcessAudio(const Controls& controls, float* buffer, int count) {
    // Compression comes before the copy into the history, so that the thresholds, the peaks and
    // the take all see the same signal.
    if (controls.compress) compressor_.Process(buffer, count);
    // The history is fed even when nothing is armed. Otherwise a take that starts soon after
    // arming would look back on old input.
    const Block block = Examine(controls, history_.Append(buffer, count), count);
    aboveTrigger_ = block.aboveTrigger;
    aboveStop_ = block.aboveStop;
    if (!controls.armed) return;

    // Each piece is handled by one phase only. A handler that moves the phase on leaves the new
    // phase to the next piece.
    switch (take_.phase) {
        case Phase::kAwaitQuiet: AwaitQuiet(block); break;
        case Phase::kPause: Pause(controls, block); break;
        case Phase::kAwaitSignal: Trigger(controls, block); break;
        case Phase::kRecording: Record(controls, block); break;
        case Phase::kIdle:
        case Phase::kClosing: break;
    }
}

// A measured noise level above 0 replaces both thresholds of the settings.
CMagneto::Block CMagneto::Examine(const Controls& controls, const float* frames, int count) const {
    const float noise = noiseLevel_;
    const float inThreshold = noise > 0 ? noise : controls.recording.inThreshold;
    const float outThreshold = noise > 0 ? noise : controls.recording.outThreshold;
    const auto [left, right] = Peaks(frames, count);
    // A peak equal to the threshold does not start a take, but it does keep one going. With a stop
    // threshold of 0 even silence counts as above it, so quiet never ends the take.
    return {.frames = frames,
            .count = count,
            .peakLeft = left,
            .peakRight = right,
            .inThreshold = inThreshold,
            .aboveTrigger = std::max(left, right) > inThreshold,
            .aboveStop = std::max(left, right) >= outThreshold};
}

void CMagneto::AwaitQuiet(const Block& block) {
    // One loud block starts the count again.
    take_.quietBlocks = block.aboveTrigger ? 0 : take_.quietBlocks + 1;
    if (take_.quietBlocks < kQuietBlocks) return;
    // As many frames as the rate make one second.
    take_.pauseLeft = take_.rate;
    take_.phase = Phase::kPause;
}

void CMagneto::Pause(const Controls& controls, const Block& block) {
    take_.pauseLeft -= block.count;
    // The note goes out in the block that uses up the pause. That block is not measured any more.
    if (take_.pauseLeft <= 0) {
        take_.phase = Phase::kAwaitSignal;
        PostWindowMsg(controls.window, kNoteMessage, take_.key, take_.velocity);
        OutSendNote(take_.key, take_.velocity);
        return;
    }
    const float level = std::max(kNoiseMargin * std::max(block.peakLeft, block.peakRight), kLowestNoiseLevel);
    // The level can only rise during a pause, because block.inThreshold is already the last level
    // measured. A peak of 0.01 gives 0.011; a later peak of 0.009 gives 0.0099 and changes
    // nothing.
    if (take_.measureNoise && level > block.inThreshold) {
        noiseLevel_ = level;
        PostWindowMsg(errands_, kAdoptNoiseLevel);
    }
}

void CMagneto::Trigger(const Controls& controls, const Block& block) {
    if (!block.aboveTrigger) return;
    take_.phase = Phase::kRecording;
    PostState(controls.window, State::kRecording);

    // This finds a frame for certain, since aboveTrigger was judged by the same threshold.
    int start = FirstFrameAbove(block.inThreshold, block.frames, block.count);
    if (take_.writing) {
        const auto searchFrames = static_cast<int>(take_.rate * kQuietSearchSeconds);
        // At 48000 Hz the search covers 480 frames. It goes no further back than one block length
        // before this block, nor than kMaxLookBack.
        start = QuietPoint(block.frames, start, std::min({searchFrames, block.count + start, kMaxLookBack}));
    }
    const int preRecord = std::clamp(controls.recording.preRecordFrames, 0, kMaxLookBack);
    // The start lies at most kMaxLookBack before the block and the pre-record adds at most as much
    // again, so `first` stays within InputHistory::kReach.
    const int first = start - preRecord;
    take_.record.SetSpan(preRecord, preRecord);
    take_.record.SetPeak(block.peakLeft, block.peakRight);
    // A negative `first` lengthens the piece: with 512 frames in the block and `first` at -880,
    // 1392 frames are kept.
    Keep(FrameAt(block.frames, first), block.count - first);
}

void CMagneto::Record(const Controls& controls, const Block& block) {
    // The sum is made in 64 bits so that it cannot overflow.
    const std::int64_t length = std::int64_t{recordedFrames_} + block.count;
    if (length > controls.maxFrames) {
        // With 900 frames recorded, a limit of 1000 and a block of 256, 100 frames still fit. The
        // look-back alone may have passed the limit, hence the 0.
        const int room = std::max(controls.maxFrames - recordedFrames_, 0);
        const auto [left, right] = Peaks(block.frames, room);
        take_.record.SetPeak(left, right);
        Keep(block.frames, room);
        Finish(controls);
        return;
    }
    // This runs for every block past the note's length, and Finish calls EndNote again, so it has
    // to bear repeated calls.
    if (length > controls.noteOffFrames) EndNote();
    take_.record.SetPeak(block.peakLeft, block.peakRight);
    Keep(block.frames, block.count);

    const float tailSeconds = controls.recording.postRecordSeconds;
    // Once the tail runs it is counted down to its end, even if the signal comes back.
    if (take_.releaseLeft > 0) {
        take_.releaseLeft -= block.count;
        if (take_.releaseLeft <= 0) Finish(controls);
    } else if (!block.aboveStop && tailSeconds > 0) {
        PostState(controls.window, State::kFinishing);
        const float tailFrames = static_cast<float>(take_.rate) * std::min(tailSeconds, kMaxTailSeconds);
        // At least 1, because 0 means that no tail is running, and the next quiet block would
        // begin another.
        take_.releaseLeft = std::max<std::int64_t>(static_cast<std::int64_t>(tailFrames), 1);
    } else if (!block.aboveStop) {
        Finish(controls);
    }
}

void CMagneto::Keep(const float* frames, int count) {
    if (take_.writing) disk_.WavWrite(frames, count);
    // Frames count even when no file is written, since the length limits depend on this number.
    recordedFrames_ += count;
}

void CMagneto::Finish(const Controls& controls) {
    // From here on ProcessAudio leaves the take alone.
    take_.phase = Phase::kClosing;
    VlpSamp& record = take_.record;
    // The exchange reads the length and clears it for the next take in one step.
    record.SetSize(recordedFrames_.exchange(0));
    if (record.bits < kEngineBits) {  // an integer file is clamped to full scale
        record.peakLeft = std::min(record.peakLeft, 1.0f);
        record.peakRight = std::min(record.peakRight, 1.0f);
    }

    PostState(controls.window, State::kDone);
    PostWindowMsg(controls.window, kNoteMessage, kNoNote, kNoNote);
    EndNote();
    if (take_.writing) {
        // The record must be complete by now: after WavClose the disk thread may end the take at
        // any moment.
        disk_.WavClose();
    } else {
        // Without a file no disk thread reports the end, so a message with the take's number does.
        PostWindowMsg(errands_, kEndTake, takeNumber_);
    }
}

}  // namespace vorlane
