/*
 * Runs the audio driver and the MIDI bus against a live JACK server and checks them from both
 * ends. Audio goes from a source through the driver to the server and lands on a tape; MIDI goes
 * out through the bus and comes back into a diary. The jack command line tools make connections
 * and list ports independently of the code under test. Callbacks run on their own time, so results
 * are awaited rather than read at once. The last tests kill the server and expect calls to return
 * and a new server to be usable.
 */
#include <sstream>

#include <gmock/gmock.h>

#include "audio/AudioDevCore.h"
#include "audio/MidiBus.h"
#include "platform/rtaudio/RtAudioSystem.h"
#include "platform/rtmidi/RtMidiSystem.h"
#include "support/WaitUntil.h"
#include "support/audio/JackServer.h"
#include "support/audio/Probes.h"

namespace vorlane {
namespace {

using test::FluidSynth;
using test::JackServer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using enum AudioDirection;

constexpr int kRate = 48000;
// The bus lists a port with the "JACK: " prefix, while the jack tools want client:port, so our
// input needs both spellings.
constexpr const char* kOwnSource = "JACK: zel.midi.in";
constexpr const char* kOurInput = "zel.midi:zel.midi.in";
constexpr const char* kOurOutput = "zel.midi:zel.midi.out";

/// The real driver and MIDI bus on a private server.
class Jack : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.IsRunning()) << server.GetOutput(); }

    bool OpenAudio(const std::string& name = JackServer::kDeviceName, int rate = kRate) {
        if (!driver.Init()) return false;
        DEVOPEN record{.device = driver.DeviceIndex(name, kRecord)};
        // The playback device is derived from the recording device, so a test names one device and
        // gets both directions.
        DEVOPEN play{.device = driver.MatchingDev(record.device, kRecord)};
        driver.SetAudioTarget(&tape);
        return driver.Open(record, play, rate, kEngineBits) && driver.Start();
    }
    bool OpenSynthPort() {
        return midi.Init(platform::MakeRtMidiSystem()) &&
               midi.OutDevOpen(midi.OutDevIndex(FluidSynth::kMidiDestination));
    }
    bool OpenOwnSource() { return midi.InDevOpen(midi.InDevIndex(kOwnSource)); }
    bool AudioFlows(int frames = 1) {
        // The target counts from the frames already on the tape, so only audio that arrives after
        // the call can satisfy it.
        const int end = tape.Frames() + frames;
        return test::WaitUntil([&] { return tape.Frames() >= end; });
    }
    static bool Connect(const std::string& from, const std::string& to) {
        return test::Run({"jack_connect", from, to}).exitCode == 0;
    }
    /// What `jack_lsp` lists of the ports whose names hold the text, each followed by its peers, indented.
    static std::vector<std::string> Listed(const std::string& text) {
        std::istringstream listing(test::Run({"jack_lsp", "-c", text}).output);
        std::vector<std::string> lines;
        for (std::string line; std::getline(listing, line);) lines.push_back(line);
        return lines;
    }

    // Members are destroyed in reverse order: the driver and the bus go first, while the tape, the
    // diary and the server they use still exist.
    JackServer server{kRate, 512};
    test::AudioTape tape;
    test::MidiDiary diary;
    AudioDevCore driver{platform::MakeRtAudioSystem()};
    MidiBus midi;
};

TEST_F(Jack, TheDriverReportsWhatTheServerAccepts) {
    ASSERT_TRUE(driver.Init());
    EXPECT_EQ(driver.DeviceName(0, kRecord), JackServer::kDeviceName);
    EXPECT_EQ(driver.DeviceName(driver.MatchingDev(0, kRecord), kPlay), JackServer::kDeviceName);
    EXPECT_EQ(driver.DeviceChannelName(0, kRecord, 1), "capture_2");
    EXPECT_GT(driver.DeviceBitDepth(0, kRecord), 16);
    EXPECT_THAT(driver.DeviceRates(0, kRecord, 20, 44100, 96000), ElementsAre(kRate));

    // The server runs at 48000, so 44100 must be refused with a message that names the rate, and
    // the same driver must still open afterwards.
    EXPECT_FALSE(OpenAudio(JackServer::kDeviceName, 44100));
    EXPECT_THAT(driver.GetErrorMsg(), HasSubstr("44100"));
    ASSERT_TRUE(OpenAudio()) << driver.GetErrorMsg();
    EXPECT_EQ(driver.GetBufferSize(), 512);
    EXPECT_TRUE(AudioFlows());

    EXPECT_TRUE(driver.Stop());
    EXPECT_TRUE(driver.Start() && AudioFlows());
    EXPECT_FALSE(driver.IsLost());
}

TEST_F(Jack, WhatIsPlayedComesBackFrameForFrameWhateverTheBlockSizeBecomes) {
    ASSERT_TRUE(OpenAudio());
    // Cabling our outputs to our inputs makes a loop, so the tape records what the driver plays.
    ASSERT_TRUE(Connect("Vorlane:out_1", "Vorlane:in_1") && Connect("Vorlane:out_2", "Vorlane:in_2"));
    for (const unsigned block : {512, 2048, 256}) {
        ASSERT_EQ(test::Run({"jack_bufsize", std::to_string(block)}).exitCode, 0);
        // Lets the new block size settle first: 8192 frames are four blocks even at 2048.
        ASSERT_TRUE(AudioFlows(8192));
        const test::Signal noise = test::Noise(2 * 10000, 0.5, block);
        test::SignalSource source(noise);
        driver.SetAudioSource(&source);
        // The noise lasts 10000 frames, which leaves 6000 for the delay of the round trip.
        EXPECT_TRUE(AudioFlows(16000));
        // The source is local to this pass of the loop, so the driver must drop its pointer before
        // the pass ends.
        driver.SetAudioSource(nullptr);
        const test::Signal recorded = tape.Samples();
        // The delay is unknown, so the noise is searched for. It must match as one unbroken run,
        // so a lost, repeated or altered sample fails.
        EXPECT_FALSE(std::ranges::search(recorded, noise).empty()) << block;
    }
}

TEST_F(Jack, ANoteReachesASynthesiserAndItsSoundComesBack) {
    FluidSynth synth(server);
    ASSERT_TRUE(synth.IsRunning()) << synth.GetOutput();
    ASSERT_TRUE(OpenAudio(FluidSynth::kDeviceName)) << driver.GetErrorMsg();
    ASSERT_TRUE(OpenSynthPort());

    midi.OutSendNote(0, 69, 100);
    ASSERT_TRUE(test::WaitUntil([&] { return test::Peak(tape.Samples()) > 0.01; }));
    // Pitch is measured on the half second after the sound is first heard, which skips the silence
    // before it. Note 69 is A at 440 Hz.
    const int start = tape.Frames();
    ASSERT_TRUE(AudioFlows(kRate / 2));
    const test::Signal left = test::Channel(tape.Samples(), 0);
    EXPECT_NEAR(test::Cents(test::Pitch(std::span(left).subspan(start), kRate), 440), 0, 20);
}

/// Our two ports serve every connection: each message goes out once, and comes back once.
TEST_F(Jack, AFloodOfMidiArrivesWholeAndOnceAtOurOwnSource) {
    FluidSynth synth(server);
    test::Process sine({"jack_midisine"});
    // Repeats every 4800 frames, a tenth of a second at 48000, and holds note 60 for the first
    // 2400 of them.
    test::Process sequencer({"jack_midiseq", "sequencer", "4800", "0", "60", "2400"});
    ASSERT_TRUE(synth.IsRunning() && server.AwaitPort("midisine:midi_in") && server.AwaitPort("sequencer:out"));
    ASSERT_TRUE(OpenSynthPort() && midi.OutDevOpen(midi.OutDevIndex("JACK: midisine:midi_in")));
    ASSERT_TRUE(OpenOwnSource() && midi.InDevOpen(midi.InDevIndex("JACK: sequencer:out")));
    midi.AddReceiver(&diary);
    // Our output now feeds the synthesiser, midisine and our own input. Were a message sent once
    // per connection, the diary would hold duplicates.
    ASSERT_TRUE(Connect(kOurOutput, kOurInput));
    ASSERT_TRUE(OpenAudio() && AudioFlows(4096));

    std::vector<std::string> expected;
    for (int i = 0; i < 6000; ++i) {
        // For i = 130 this sends value 2 on channel 2. Neighbouring messages always differ, so the
        // comparison notices a swap.
        midi.OutSendControl(i % 16, 20, i % 128);
        expected.push_back(Format("ctrl %d 20 %d", i % 16, i % 128));
    }
    // Closing straight after the last send must not lose messages that are still on their way.
    midi.OutDevCloseAll();
    const auto controls = [&] {
        auto entries = diary.Entries();
        // The sequencer plays into the same input, so its notes are mixed in with the returning
        // controls.
        std::erase_if(entries, [](const std::string& entry) { return entry.starts_with("note"); });
        return entries;
    };
    EXPECT_TRUE(test::WaitUntil([&] { return controls().size() >= expected.size(); })) << controls().size();
    // The wait ends at 6000 entries or more, so exact equality is what rejects extra, missing or
    // reordered ones.
    EXPECT_TRUE(controls() == expected) << controls().size();
}

TEST_F(Jack, OurMidiPortsAreOneClientWhateverTheOrderOfOpening) {
    FluidSynth synth(server);
    test::Process sequencer({"jack_midiseq", "sequencer", "4800", "0", "60", "2400"});
    ASSERT_TRUE(synth.IsRunning() && server.AwaitPort("sequencer:out"));
    ASSERT_TRUE(midi.Init(platform::MakeRtMidiSystem()));
    midi.AddReceiver(&diary);
    const auto openSource = [&] { return midi.InDevOpen(midi.InDevIndex("JACK: sequencer:out")); };
    const auto openDestination = [&] { return midi.OutDevOpen(midi.OutDevIndex(FluidSynth::kMidiDestination)); };

    for (const bool sourceFirst : {true, false}) {
        ASSERT_TRUE(sourceFirst ? openSource() && openDestination() : openDestination() && openSource());
        EXPECT_THAT(Listed("zel.midi"), ElementsAre(kOurInput, "   sequencer:out", kOurOutput, "   synth:midi_00"));
        const std::size_t heard = diary.Entries().size();
        // Listening may begin in the middle of a note, so the next two entries can be on then off
        // or off then on; the check ignores their order.
        ASSERT_TRUE(test::WaitUntil([&] { return diary.Entries().size() >= heard + 2; }));
        const std::vector<std::string> entries = diary.Entries();
        EXPECT_THAT(std::vector(entries.begin() + heard, entries.end()), IsSupersetOf({"note 0 60 64", "note 0 60 0"}));

        midi.InDevCloseAll();
        // Closing the sources cuts the sequencer off, but our input port stays listed as long as a
        // destination is open.
        EXPECT_THAT(Listed("zel.midi"), ElementsAre(kOurInput, kOurOutput, "   synth:midi_00"));
        midi.OutDevCloseAll();
        EXPECT_THAT(Listed("zel.midi"), IsEmpty()) << "the client goes with the last connection";
    }
}

/// A server that is still removing the clients of a killed program may close a new client's connection unanswered.
TEST_F(Jack, EachOfOurClientsJoinsAServerThatDropsItsFirstRequest) {
    // One dropped request is set up before each of the three steps, so listing, opening MIDI and
    // opening audio each have to cope alone.
    ASSERT_TRUE(server.DropRequests(1));
    midi.Init(platform::MakeRtMidiSystem());
    EXPECT_GE(midi.InDevIndex(kOwnSource), 0) << "the server was not listed";

    ASSERT_TRUE(server.DropRequests(1));
    EXPECT_TRUE(OpenOwnSource());
    // Opening just a source registers both of our ports.
    EXPECT_THAT(Listed("zel.midi"), ElementsAre(kOurInput, kOurOutput));

    ASSERT_TRUE(server.DropRequests(1));
    EXPECT_TRUE(OpenAudio() && AudioFlows()) << driver.GetErrorMsg();
}

// Starts every test with audio flowing and MIDI open in both directions; the parameter is the
// signal that ends the server.
class JackDeath : public Jack, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Jack::SetUp();
        // The synthesiser is a local and is destroyed when SetUp returns, while the output opened
        // to it stays open.
        const FluidSynth synth(server);
        ASSERT_TRUE(OpenSynthPort() && OpenOwnSource());
        ASSERT_TRUE(OpenAudio() && AudioFlows());
    }
    void KillServer() {
        server.Stop(GetParam());
        ASSERT_TRUE(test::WaitUntil([&] { return driver.IsLost(); }));
    }
    /// Frees the place that a killed server keeps.
    void TearDown() override { EXPECT_TRUE(server.IsRunning() || server.Restart()); }
};

TEST_P(JackDeath, NothingHangsAndEverythingCloses) {
    KillServer();
    // With no server to take the messages, a long run of sends must still return.
    for (int i = 0; i < 40000; ++i) midi.OutSendNote(0, 60, 0);
    midi.InDevCloseAll();
    midi.OutDevCloseAll();
    EXPECT_TRUE(driver.Stop());
    EXPECT_FALSE(driver.Start());
    EXPECT_TRUE(driver.Close());
}

TEST_P(JackDeath, ANewServerCanBeUsedWithTheOldPortsStillOpen) {
    KillServer();
    EXPECT_FALSE(OpenAudio());
    midi.OutSendNote(0, 60, 0);

    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(OpenAudio() && AudioFlows()) << driver.GetErrorMsg();
    // The second death comes while the driver is stopped, and KillServer still waits for it to
    // report the loss.
    driver.Stop();
    KillServer();
    ASSERT_TRUE(server.Restart());
    midi.InDevCloseAll();
    EXPECT_TRUE(OpenOwnSource());
    EXPECT_TRUE(OpenAudio() && AudioFlows()) << driver.GetErrorMsg();
}

// A process can handle SIGTERM and shut down in order, but SIGKILL ends it without any cleanup.
INSTANTIATE_TEST_SUITE_P(, JackDeath, testing::Values(SIGTERM, SIGKILL),
                         [](const auto& signal) { return signal.param == SIGTERM ? "Quit" : "Killed"; });

}  // namespace
}  // namespace vorlane
