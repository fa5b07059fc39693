/*
 * Plays instruments through a host, first on a fake plug-in system that logs its events and sounds
 * a sine, then on real LV2 plug-ins. Notes enter through OnMidiNote and reach the instrument when
 * a block is rendered, possibly on another thread. The fixture opens the sine; the LV2 cases set
 * up a host of their own.
 */
#include <map>

#include <gmock/gmock.h>

#include "audio/AudioFormat.h"
#include "audio/AudioHost.h"
#include "platform/lv2/Lv2System.h"
#include "support/AllocationCounter.h"
#include "support/WaitUntil.h"
#include "support/audio/FakePluginSystem.h"
#include "support/audio/Probes.h"
#include "support/audio/Render.h"

namespace vorlane {
namespace {

using platform::PluginEvent;
using test::FakePluginSystem;
using test::Render;
using test::Signal;

class AudioHostTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Init(plugins, 48000) && host.Open(FakePluginSystem::kSine)); }

    std::shared_ptr<FakePluginSystem> plugins = std::make_shared<FakePluginSystem>();
    AudioHost host;
};

TEST_F(AudioHostTest, KeepsAtMostOneInstrumentOpen) {
    EXPECT_TRUE(host.Init(plugins, 48000));
    EXPECT_EQ(host.GetCount(), 2);
    // Index 0 is the instrument that SetUp opened by name. Neither opening it again nor an unknown
    // name may restart or close it, so the start count stays at 1.
    EXPECT_TRUE(host.Open(0));
    EXPECT_FALSE(host.Open("Unknown"));
    EXPECT_TRUE(host.IsOpen());
    EXPECT_EQ(plugins->StartCount(), 1);

    // An instrument that fails to start has already replaced the open one. The second attempt
    // shows that the failure is not taken for an open instrument.
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_FALSE(host.Open(FakePluginSystem::kBroken));
    EXPECT_FALSE(host.IsOpen());
    host.OnMidiNote(0, 60, 100);
    // With nothing open, the host returns 0 frames and must leave the null buffer alone.
    EXPECT_EQ(host.OnAudioPlay(nullptr, 16, kEngineChannels, kEngineBits), 0);

    EXPECT_TRUE(host.Open(0));
    host.SetSampleRate(FakePluginSystem::kMaxRate + 1);
    EXPECT_FALSE(host.IsOpen()) << "it would play out of tune";
}

TEST_F(AudioHostTest, PassesNotesOnlyAndRendersAnyBlockSize) {
    constexpr int kFrames = 2 * kMaxBlockFrames;
    const Signal sine = test::Sine(440, 48000, kFrames, 0.5);
    for (const int block : {16, 1000, 1025, kMaxBlockFrames}) {
        host.Close();
        // A fresh instance starts its sine at phase zero, so each block size can be compared with
        // the same reference.
        ASSERT_TRUE(host.Open(0));
        host.OnMidiCtrl(2, 7, 1);
        host.OnMidiProg(2, 1);
        host.OnMidiNote(2, 69, 64);
        const Signal stereo = Render(host, kFrames, block);
        // The controller and program changes are dropped. 0x92 is a note-on for channel 2, counted
        // from zero.
        EXPECT_THAT(plugins->TakeEvents(), testing::ElementsAre(PluginEvent{0x92, 69, 64}));
        for (int frame = 0; frame < kFrames; ++frame) {
            ASSERT_NEAR(stereo[2 * frame], sine[frame], 1e-4) << block;
            ASSERT_EQ(stereo[2 * frame + 1], -stereo[2 * frame]) << block;
        }
    }
}

TEST_F(AudioHostTest, NotesPlayedWhileNothingRendersLeaveNoKeyHanging) {
    host.OnMidiNote(0, 30, 100);
    // Nothing renders here, so 20003 events pile up. Whichever of them are dropped, the keys must
    // end as they were last played: 30 and 40 to 89 released, 100 held.
    for (int i = 0; i < 10000; ++i) {
        host.OnMidiNote(0, 40 + i % 50, 100);
        host.OnMidiNote(0, 40 + i % 50, 0);
    }
    host.OnMidiNote(0, 30, 0);
    host.OnMidiNote(0, 100, 99);
    Render(host, 16 * 1024);

    std::map<int, int> held;
    // Later events overwrite earlier ones, which leaves the last velocity of each key; 0 means
    // released.
    for (const auto& [status, key, velocity] : plugins->TakeEvents()) held[key] = velocity;
    std::erase_if(held, [](const auto& note) { return note.second == 0; });
    EXPECT_THAT(held, testing::ElementsAre(testing::Pair(100, 99)));
}

TEST_F(AudioHostTest, MayBeChangedWhileItIsPlayed) {
    const test::BusyThread audioThread([&] { Render(host, 64); });
    const test::BusyThread midiThread([&] { host.OnMidiNote(0, 60, 100); });
    for (int round = 0; round < 50; ++round) {
        host.SetSampleRate(round % 2 ? 48000 : 44100);
        host.Close();
        // Drops what the closed instance received, so the events awaited below can come only from
        // the new one.
        plugins->TakeEvents();
        ASSERT_TRUE(host.Open(0));
        ASSERT_TRUE(test::WaitUntil([&] { return !plugins->TakeEvents().empty(); }));
    }
}

TEST(Lv2Instruments, PlayInTuneAtTheRateInUseAndStopWhenReleased) {
    AudioHost host;
    ASSERT_TRUE(host.Init(platform::MakeLv2System(), 44100));
    EXPECT_EQ(host.GetIndex("MDA Delay"), -1) << "an effect";

    for (const char* name : {"MDA Piano", "MDA ePiano"}) {
        ASSERT_TRUE(host.Open(name)) << name;
        for (const int rate : {44100, 96000}) {
            SCOPED_TRACE(Format("%s at %d", name, rate));
            host.SetSampleRate(rate);
            // At the second rate this also shows that nothing of the previous note sounds on.
            EXPECT_EQ(test::Peak(Render(host, 4096)), 0);
            host.OnMidiNote(0, 69, 100);
            const Signal note = Render(host, rate / 2, kMaxBlockFrames);
            EXPECT_NEAR(test::Cents(test::Pitch(test::Channel(note, 0), rate), 440), 0, 20);

            host.OnMidiNote(0, 69, 0);
            Render(host, rate);
            // After a second of release, the level must be below 1/300 of the note's, about 50 dB
            // down.
            EXPECT_LT(test::Rms(Render(host, 4096)), test::Rms(note) / 300);
        }
    }
}

TEST(Lv2Instruments, AMonoInstrumentFeedsBothSidesWithoutAllocating) {
    AudioHost host;
    ASSERT_TRUE(host.Init(platform::MakeLv2System(), 48000) && host.Open("Nekobi"));
    Signal stereo(kMaxBlockFrames * kEngineChannels);
    {
        // Starts after the buffer exists, so that the count covers the note and its first block
        // alone.
        const test::AllocationCounter allocations;
        host.OnMidiNote(0, 48, 100);
        host.OnAudioPlay(stereo.data(), kMaxBlockFrames, kEngineChannels, kEngineBits);
        EXPECT_EQ(allocations.Count(), 0);
    }
    EXPECT_GT(test::Rms(stereo), 0.01);
    EXPECT_TRUE(test::Channel(stereo, 0) == test::Channel(stereo, 1));
}

}  // namespace
}  // namespace vorlane
