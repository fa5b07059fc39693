// Whole recording runs through the real back ends, on a private JACK server.

#include <gmock/gmock.h>

#include "audio/AudioHost.h"
#include "fileio/SampLoader.h"
#include "platform/lv2/Lv2System.h"
#include "platform/rtaudio/RtAudioSystem.h"
#include "platform/rtmidi/RtMidiSystem.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/Signals.h"
#include "support/WaitUntil.h"
#include "support/audio/JackServer.h"
#include "support/audio/RecordingRig.h"

namespace vorlane {
namespace {

using namespace test;
using testing::HasSubstr;
using testing::Not;

// Reads a saved take back through the loader, so the file itself is checked against what the
// project says of it: length, pitch, peak and start.
void ExpectInTune(const std::string& path, const VlpSamp& sample) {
    SampLoader loader;
    SampleFormat format;
    ASSERT_TRUE(loader.Open(path, format)) << loader.GetError();
    EXPECT_EQ(format.size, sample.size);
    Signal frames(static_cast<std::size_t>(format.size) * format.channels);
    ASSERT_EQ(loader.GetSamples(frames, format.size), format.size);

    const Signal left = Channel(frames, 0, format.channels);
    // The pitch needs enough sound to measure: at 44100 Hz the take must be longer than 22050
    // frames.
    ASSERT_GT(std::ssize(left), format.rate / 2);
    EXPECT_NEAR(Cents(Pitch(left, format.rate), KeyFrequency(sample.GetKey())), 0, 25);
    EXPECT_NEAR(Peak(left), sample.peakLeft, 1e-3);
    // The frames before the sample start are kept in the file and must be near silence. A louder
    // peak there means that the start lies inside the note.
    EXPECT_LE(Peak(std::span(left).first(sample.GetSampleStart())), 0.01) << "the attack is cut off";
}

void ExpectSoundFile(const std::string& path, const VlpSamp& sample) {
    const RunResult info = test::Run({"sndfile-info", path});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_THAT(info.output, HasSubstr("Frames      : " + std::to_string(sample.size) + "\n"));
    EXPECT_THAT(info.output, HasSubstr("Sample Rate : " + std::to_string(sample.rate) + "\n"));
    // sndfile-info prints this phrase when a size in the header disagrees with the real length of
    // the file.
    EXPECT_THAT(info.output, Not(HasSubstr("should be")));
}

/// Goes through the mapping as the recording window does.
void RecordAndCheckEveryKey(RecordingRig& rig) {
    rig.project.settings.recording.preRecordFrames = 200;
    rig.project.settings.recording.postRecordSeconds = 0.6f;
    rig.project.settings.recording.noteOffSeconds = 1;

    // Both values start at -1, ahead of the first cell, and GetNextSample moves them on until it
    // returns false.
    for (int key = -1, velocity = -1; rig.project.GetNextSample(key, velocity, true);) {
        SCOPED_TRACE(key);
        rig.window.Take();
        rig.Record(key);
        // The file checks below need the finished file, so the take must be saved before they run.
        ASSERT_TRUE(rig.AwaitSaved()) << rig.recorder.GetError();
        ExpectInTune(rig.SamplePath(key), rig.Sample(key));
        ExpectSoundFile(rig.SamplePath(key), rig.Sample(key));
    }
    MyProject saved;
    // Loading into a second project shows that the takes reached the project file and not just the
    // memory of the rig.
    ASSERT_TRUE(saved.Load(rig.project.GetFullPath()));
    EXPECT_EQ(saved.NumberOfRecordedSamples(), 3);
}

void ConnectFluidSynth(RecordingRig& rig) {
    ASSERT_TRUE(rig.midi.Init(platform::MakeRtMidiSystem()));
    ASSERT_TRUE(rig.midi.OutDevOpen(rig.midi.OutDevIndex(FluidSynth::kMidiDestination)));
    ASSERT_TRUE(rig.Connect(platform::MakeRtAudioSystem(), FluidSynth::kDeviceName));
}

TEST(RealRecording, SamplesASynthesiserOverMidi) {
    JackServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetOutput();
    FluidSynth synth(server);
    ASSERT_TRUE(synth.IsRunning()) << synth.GetOutput();
    RecordingRig rig(server.GetRate());
    rig.project.settings.audio.bits = 24;
    // An ASSERT in a helper leaves just that helper, so this wrapper is what stops the test when a
    // connection fails.
    ASSERT_NO_FATAL_FAILURE(ConnectFluidSynth(rig));

    RecordAndCheckEveryKey(rig);
}

TEST(RealRecording, SamplesAPlugIn) {
    JackServer server(44100);
    ASSERT_TRUE(server.IsRunning()) << server.GetOutput();
    AudioHost host;
    ASSERT_TRUE(host.Init(platform::MakeLv2System(), server.GetRate()));
    ASSERT_TRUE(host.Open("MDA Piano"));
    RecordingRig rig(server.GetRate());
    // The host gets the notes as a MIDI receiver and supplies the sound as the record source. It
    // is declared before the rig and so is destroyed after it.
    rig.midi.AddReceiver(&host);
    rig.bus.SetRecordSource(&host);
    ASSERT_TRUE(rig.Connect(platform::MakeRtAudioSystem(), JackServer::kDeviceName));

    RecordAndCheckEveryKey(rig);
}

TEST(RealRecording, OutlivesTheServer) {
    JackServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetOutput();
    FluidSynth synth(server);
    ASSERT_TRUE(synth.IsRunning()) << synth.GetOutput();
    RecordingRig rig(server.GetRate());
    rig.project.settings.recording.outThreshold = 0;  // the take goes on and on
    ASSERT_NO_FATAL_FAILURE(ConnectFluidSynth(rig));

    rig.Record(60);
    // The server must stop in the middle of a take, so wait until some frames have been recorded.
    ASSERT_TRUE(WaitUntil([&] { return rig.recorder.GetRecordSize() > 0; }));
    server.Stop();
    ASSERT_TRUE(WaitUntil([&] { return rig.bus.CurrentDriver()->IsLost(); }));
    rig.recorder.Stop();

    // The broken take must leave neither a recorded sample in the project nor a file in its
    // folder.
    EXPECT_FALSE(rig.Sample(60).IsRecorded());
    EXPECT_TRUE(rig.project.Save());
    EXPECT_THAT(ListFiles(rig.folder.GetPath()), testing::ElementsAre("Piano.vlp"));
}

}  // namespace
}  // namespace vorlane
