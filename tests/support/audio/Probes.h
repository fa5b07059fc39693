/*
 * Gives tests the far ends of the audio and MIDI paths: collectors that keep what reaches them, a
 * source that feeds in a known signal, and a thread that keeps a call busy. The collectors lock
 * for writing and for reading and hand out copies, so a test can look while another thread is
 * still adding. SignalSource has no lock, so its calls must not overlap.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioSource.h"
#include "audio/AudioTarget.h"
#include "audio/MidiReceiver.h"
#include "support/Signals.h"
#include "util/Text.h"

namespace vorlane::test {

/// Keeps all the audio that it is given. Any thread.
class AudioTape : public AudioTarget {
public:
    void OnAudioRecord(float* buffer, int frames, int channels, int /*bits*/) override {
        const std::scoped_lock lock(mutex_);
        // A block of 512 stereo frames adds 1024 samples, which Frames() halves again; its count
        // therefore holds for two channels only.
        samples_.insert(samples_.end(), buffer, buffer + frames * channels);
        longestBlock_ = std::max(longestBlock_, frames);
    }

    /// Interleaved stereo.
    Signal Samples() const {
        const std::scoped_lock lock(mutex_);
        return samples_;
    }
    int Frames() const {
        const std::scoped_lock lock(mutex_);
        return static_cast<int>(samples_.size() / 2);
    }
    int LongestBlock() const {
        const std::scoped_lock lock(mutex_);
        return longestBlock_;
    }

private:
    mutable std::mutex mutex_;
    Signal samples_;
    int longestBlock_ = 0;
};

/// Plays an interleaved stereo signal once.
class SignalSource : public AudioSource {
public:
    explicit SignalSource(Signal stereo) : stereo_(std::move(stereo)) {}

    int OnAudioPlay(float* buffer, int frames, int channels, int /*bits*/) override {
        // The last block may be short. With 1000 samples left, two stereo requests for 300 frames
        // return 300 and then 200, and later ones return 0. The rest of the buffer is left as it
        // was.
        const int samples = std::min(frames * channels, static_cast<int>(stereo_.size()) - position_);
        std::copy_n(stereo_.begin() + position_, samples, buffer);
        position_ += samples;
        return samples / channels;
    }

private:
    const Signal stereo_;
    int position_ = 0;
};

/// Writes down what it receives, as "note 0 60 100", "ctrl 0 7 90" and "prog 0 5". Any thread.
class MidiDiary : public MidiReceiver {
public:
    void OnMidiNote(int channel, int key, int velocity) override {
        Add(Format("note %d %d %d", channel, key, velocity));
    }
    void OnMidiCtrl(int channel, int number, int value) override {
        Add(Format("ctrl %d %d %d", channel, number, value));
    }
    void OnMidiProg(int channel, int program) override { Add(Format("prog %d %d", channel, program)); }

    std::vector<std::string> Entries() const {
        const std::scoped_lock lock(mutex_);
        return entries_;
    }

private:
    void Add(std::string entry) {
        const std::scoped_lock lock(mutex_);
        entries_.push_back(std::move(entry));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

/// Repeats a call on a thread of its own for as long as it exists.
class BusyThread {
public:
    // Destruction requests a stop and joins, so it waits for the call in progress. The call must
    // return by itself, and what it refers to must outlive this object.
    explicit BusyThread(std::function<void()> call)
        : thread_([call = std::move(call)](const std::stop_token& stop) {
              for (; !stop.stop_requested(); std::this_thread::yield()) call();
          }) {}

private:
    std::jthread thread_;
};

}  // namespace vorlane::test
