#pragma once

#include <memory>
#include <string>

#include "audio/AudioBus.h"
#include "audio/CMagneto.h"
#include "audio/MemoPool.h"
#include "audio/MidiBus.h"
#include "platform/AudioSystem.h"
#include "project/MyProject.h"
#include "support/MessageLog.h"
#include "support/TempDir.h"

namespace vorlane::test {

/// A new project and the engine around its recorder, wired up as the recording window does it.
struct RecordingRig {
    /// Keys 48, 60 and 72 at velocity 100; thresholds at 0.01, a pause of one second, no tail.
    explicit RecordingRig(int rate, std::size_t poolBytes = MemoPool::kDefaultSize);

    /// Starts recording from a device, and playing to its partner.
    [[nodiscard]] bool Connect(std::shared_ptr<platform::AudioSystem> system, const std::string& device);

    VlpSamp& Sample(int key) { return project.CurrentProgram()->GetSample(key, kVelocity); }
    std::string SamplePath(int key);
    void Record(int key) { recorder.PlayRecord(key, kVelocity, &Sample(key), SamplePath(key)); }
    /// Handles messages until the take is saved (true) or has failed.
    [[nodiscard]] bool AwaitSaved();

    static constexpr int kVelocity = 100;

    TempDir folder;
    MyProject project;
    MemoPool pool;
    MidiBus midi;
    MessageLog window;
    CMagneto recorder{project, midi, pool};
    AudioBus bus;
};

}  // namespace vorlane::test
