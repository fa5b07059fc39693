/*
 * Prepares a saved project with a recorder on the bus, connects the bus to an audio system and
 * waits for the outcome of a take. The constructor does all that needs no device, so Connect can
 * then open the driver at the project's rate and start recording. Setup problems are reported as
 * test failures.
 */
#include "support/audio/RecordingRig.h"

#include <gtest/gtest.h>

#include "audio/AudioDevCore.h"
#include "support/WaitUntil.h"

namespace vorlane::test {

RecordingRig::RecordingRig(int rate, std::size_t poolBytes) {
    EXPECT_TRUE(pool.SetSize(poolBytes));
    project.Create(folder / "Piano.vlp");
    project.SetKeyRange(48, 72);
    for (const int key : {48, 60, 72}) project.SetNote(key, true);
    project.SetVelo(kVelocity, true);
    project.settings.audio.sampleRate = rate;
    project.settings.recording = {.inThreshold = 0.01f, .outThreshold = 0.01f, .postRecordSeconds = 0};
    EXPECT_TRUE(project.Save()) << project.GetError();

    recorder.SetRecordWindow(window.GetWindow());
    bus.AddAudioTarget(&recorder);
}

bool RecordingRig::Connect(std::shared_ptr<platform::AudioSystem> system, const std::string& device) {
    if (!bus.AddDriver(std::make_unique<AudioDevCore>(std::move(system)), AudioDevCore::kName)) return false;
    AudioDev& driver = *bus.CurrentDriver();
    DEVOPEN record{.device = driver.DeviceIndex(device, AudioDirection::kRecord)};
    // The playback device is derived from the recording one, so that index has to be found first.
    DEVOPEN play{.device = driver.MatchingDev(record.device, AudioDirection::kRecord)};
    if (!driver.Open(record, play, project.settings.audio.sampleRate, kEngineBits) || !driver.Start()) {
        ADD_FAILURE() << driver.GetErrorMsg();
        return false;
    }
    // Reached only once the driver is open and started.
    bus.EnableRecord(true);
    bus.Start();
    return true;
}

std::string RecordingRig::SamplePath(int key) {
    Sample(key);  // a cell without a record has no path
    return project.CurrentProgram()->SamplePath(key, kVelocity);
}

bool RecordingRig::AwaitSaved() {
    // Either message ends the wait, so a failed save returns false without running into the
    // timeout. Only a timeout adds a test failure here.
    const bool ended = WaitUntil(
        [this] { return window.Count(CMagneto::kSavedMessage) + window.Count(CMagneto::kFailedMessage) > 0; });
    EXPECT_TRUE(ended) << "The take does not end";
    return window.Count(CMagneto::kSavedMessage) > 0;
}

}  // namespace vorlane::test
