#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "audio/AudioComp.h"
#include "audio/AudioTarget.h"
#include "audio/DiskThread.h"
#include "audio/InputHistory.h"
#include "audio/Published.h"
#include "project/ProjectSettings.h"
#include "project/VlpSamp.h"
#include "util/XMessenger.h"
#include "util/ZekLog.h"

namespace vorlane {

class MemoPool;
class MidiBus;
class MyProject;
struct WindowMessage;

/// The triggered recorder. For each take it pauses, plays the note, records from just before the input passes the in
/// threshold until it has died away, and saves the file and the project.
///
/// Audio thread: OnAudioRecord. UI thread: everything else. Only the UI thread touches the project: the audio thread
/// works from a copy of its settings, and a take enters its sample record when the file is safely on disk. Remove the
/// recorder from the router before destroying it.
class CMagneto : public AudioTarget, XMessenger, ZekLog {
public:
    // The messages for the record window.

    /// (State, 0).
    static constexpr std::uint32_t kStateMessage = 4;
    /// (key, velocity) when the note is sent; (kNoNote, kNoNote) when the take ends.
    static constexpr std::uint32_t kNoteMessage = 5;
    /// (key, velocity): file and project are saved, and the next take may start. It never arrives after a Stop.
    static constexpr std::uint32_t kSavedMessage = 6;
    /// (0, 0): the noise floor has raised the project's in and out thresholds.
    static constexpr std::uint32_t kThresholdsMessage = 20;
    /// (key, velocity): the take or the project could not be written, and the recorder has stopped. See GetError.
    static constexpr std::uint32_t kFailedMessage = 21;

    enum class State { kWaiting = 0, kRecording = 1, kFinishing = 2, kDone = 3 };
    static constexpr int kNoNote = -1;

    CMagneto(MyProject& project, MidiBus& midi, MemoPool& pool);
    ~CMagneto() override;

    void SetRecordWindow(WindowRef window);

    /// Hands the project's recording and compressor settings to the audio thread; a take under way follows them.
    /// Call it after changing one. Every take starts with it.
    void ApplySettings();

    /// Starts a take into `path` for `sample`, which both stay as they are until it is complete. Without a sample it
    /// is a rehearsal, and nothing is written.
    void PlayRecord(int key, int velocity, VlpSamp* sample, const std::string& path);

    /// Ends the note and discards the take; one that is already complete is still saved. It does not depend on the
    /// audio thread, which may be gone.
    void Stop();

    /// What went wrong before the last kFailedMessage.
    const std::string& GetError() const { return error_; }

    AudioComp& GetCompressor() { return compressor_; }
    /// Frames in the take so far.
    std::int32_t GetRecordSize() const { return recordedFrames_; }
    /// Whether the last block passed the in threshold.
    bool IsAboveTrigger() const { return aboveTrigger_; }
    /// Whether the last block reached the out threshold.
    bool IsAboveStop() const { return aboveStop_; }
    /// Whole blocks in that time.
    int TimeToBuffer(float seconds) const;

    void OnAudioRecord(float* buffer, int frames, int channels, int bits) override;

private:
    /// What the audio and disk threads leave for the UI thread.
    enum Errand : std::uint32_t { kAdoptNoiseLevel, kEndTake };

    enum class Phase { kIdle, kAwaitQuiet, kPause, kAwaitSignal, kRecording, kClosing };

    /// What the UI thread tells the audio thread.
    struct Controls {
        bool armed = false;  ///< While this is set `take_` is the audio thread's, otherwise the UI thread's.
        bool compress = false;
        WindowRef window = WindowRef::kNone;
        RecordingSettings recording;
        std::int32_t maxFrames = 0;
        std::int32_t noteOffFrames = 0;
    };

    struct Take {
        Phase phase = Phase::kIdle;
        int key = kNoNote;
        int velocity = 0;
        int rate = 0;
        bool writing = false;
        bool measureNoise = false;
        bool noteOn = false;
        int quietBlocks = 0;
        std::int64_t pauseLeft = 0;
        std::int64_t releaseLeft = 0;  ///< 0 until the tail runs.
        VlpSamp record;                ///< What the sample becomes. The disk thread adds its offset and checksum.
    };

    /// One block of input, after compression.
    struct Block {
        const float* frames = nullptr;  ///< In the history: earlier frames lie before it.
        int count = 0;
        float peakLeft = 0;
        float peakRight = 0;
        float inThreshold = 0;
        bool aboveTrigger = false;
        bool aboveStop = false;
    };

    // UI thread: CMagneto.cpp
    void PrepareTake(int key, int velocity);
    void SetArmed(bool armed);
    void OnErrand(const WindowMessage& message);
    void AdoptNoiseLevel();
    void EndTake();
    bool Settle();
    bool SaveTake(VlpSamp& sample);
    void ReportFailure(const std::string& error);

    // Audio thread: CMagnetoAudio.cpp
    void ProcessAudio(const Controls& controls, float* buffer, int count);
    Block Examine(const Controls& controls, const float* frames, int count) const;
    void AwaitQuiet(const Block& block);
    void Pause(const Controls& controls, const Block& block);
    void Trigger(const Controls& controls, const Block& block);
    void Record(const Controls& controls, const Block& block);
    void Keep(const float* frames, int count);
    void Finish(const Controls& controls);

    // Whichever thread has the take
    void OutSendNote(int key, int velocity);
    void EndNote();
    static void PostState(WindowRef window, State state);

    MyProject& project_;
    MidiBus& midi_;
    const WindowRef errands_;  ///< The recorder's own address on the UI thread.
    VlpSamp* sample_ = nullptr;
    std::string path_;
    std::string error_;
    std::intptr_t takeNumber_ = 0;  ///< Tells a late errand from one for the current take.

    Published<Controls> controls_;
    Take take_;
    AudioComp compressor_;
    InputHistory history_;

    std::atomic<float> noiseLevel_ = 0;  ///< Stands in for both thresholds until the project has adopted it.
    std::atomic<int> blockFrames_ = 2048;
    std::atomic<std::int32_t> recordedFrames_ = 0;
    std::atomic<bool> aboveTrigger_ = false;
    std::atomic<bool> aboveStop_ = false;

    DiskThread disk_;
};

}  // namespace vorlane
