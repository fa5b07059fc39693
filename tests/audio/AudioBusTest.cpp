/*
 * Drives an audio bus on a fake device that is stepped by hand, and compares the device's output
 * with what the bus's targets receive. The fixture puts a driver on the device, opens and starts
 * it, enables both directions and attaches a tape, so that one Step passes one block through
 * driver and bus. Signals are interleaved stereo, with twice as many samples as frames. The last
 * case steps the device from a second thread while the routes change.
 */
#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "audio/AudioBus.h"
#include "audio/AudioDevCore.h"
#include "support/MessageLog.h"
#include "support/Signals.h"
#include "support/WaitUntil.h"
#include "support/audio/FakeAudioSystem.h"
#include "support/audio/Probes.h"

namespace vorlane {
namespace {

using namespace test;
using testing::Each;
using testing::IsEmpty;

constexpr int kBlock = 512;

/// Produces a constant for half of each block.
struct HalfSource : AudioSource {
    // Delivers fewer frames than asked, so the rest of the block must be silenced elsewhere. Of
    // 512 stereo frames it fills 256 * 2 = 512 samples.
    int OnAudioPlay(float* buffer, int frames, int channels, int) override {
        std::fill_n(buffer, frames / 2 * channels, level);
        return frames / 2;
    }
    float level = 0.25f;
};

class AudioBusTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.AddDriver(std::make_unique<AudioDevCore>(device), "CoreAudio"));
        DEVOPEN record{.device = 0};
        DEVOPEN play{.device = 0};
        ASSERT_TRUE(bus.CurrentDriver()->Open(record, play, 44100, 32) && bus.CurrentDriver()->Start());
        bus.EnablePlay(true);
        bus.EnableRecord(true);
        bus.AddAudioTarget(&tape);
        bus.Start();
    }

    Signal Step(const Signal& input) {
        const auto output = device->Step(input);
        return {output.begin(), output.end()};
    }
    Signal Step(float level = 0) { return Step(Signal(2 * kBlock, level)); }

    const std::shared_ptr<FakeAudioSystem> device = std::make_shared<FakeAudioSystem>(kBlock);
    HalfSource source;
    AudioTape tape;
    MessageLog window;
    // Declared last and so destroyed first, while the source, tape and window that it was given
    // still exist.
    AudioBus bus;
};

TEST_F(AudioBusTest, KeepsOnlyDriversThatCanRecord) {
    const auto speakers = std::make_shared<FakeAudioSystem>(std::vector{FakeAudioSystem::Device("Speakers", 0, 2)});
    EXPECT_FALSE(bus.AddDriver(std::make_unique<AudioDevCore>(speakers), "Deaf"));
    EXPECT_EQ(bus.DriverCount(), 1);
    EXPECT_EQ(bus.DriverName(bus.DriverIndex("CoreAudio")), "CoreAudio");
    EXPECT_EQ(bus.SelectDriver(bus.DriverIndex("Deaf")), nullptr);
    EXPECT_NE(bus.CurrentDriver(), nullptr);
}

TEST_F(AudioBusTest, RoutesSourcesAndTargetsUntilItIsStopped) {
    // SetUp has added this tape already; a second entry would double the samples compared below.
    bus.AddAudioTarget(&tape);
    bus.SetPlaySource(&source);
    const Signal output = Step(0.5f);
    EXPECT_EQ(output[kBlock - 1], 0.25f);
    EXPECT_EQ(output[kBlock], 0.0f);
    EXPECT_EQ(tape.Samples(), Signal(2 * kBlock, 0.5f));

    // A record source replaces the device's input: sample 1024, the first of the second block, is
    // 0.25 and not 0.5.
    bus.SetRecordSource(&source);
    Step(0.5f);
    EXPECT_EQ(tape.Samples()[2 * kBlock], 0.25f);

    bus.Stop();
    EXPECT_THAT(Step(0.5f), Each(0.0f));
    bus.Start();
    bus.EnableRecord(false);
    bus.EnablePlay(false);
    EXPECT_THAT(Step(0.5f), Each(0.0f));
    EXPECT_EQ(tape.Frames(), 2 * kBlock);
}

TEST_F(AudioBusTest, BanksGatherBlocksOfAnyLength) {
    ASSERT_TRUE(bus.CreateRecBuffers(2, kBlock, 2, 32));
    Step(0.5f);
    bus.Stop();  // drops that half of a bank
    bus.Start();

    const Signal input = Noise(2 * 3072);
    auto next = input.begin();
    // The running totals are 512, 1024, 1324 and 3072 frames, of which 0, 1024, 1024 and 3072 have
    // arrived in whole banks. The last step completes two banks, which still come one at a time.
    for (const int frames : {512, 512, 300, 1748}) {
        Step(Signal(next, next + 2 * frames));
        next += 2 * frames;
        EXPECT_EQ(tape.Frames(), (next - input.begin()) / 2 / 1024 * 1024);
    }
    EXPECT_EQ(tape.LongestBlock(), 1024);
    EXPECT_EQ(tape.Samples(), input);

    bus.DeleteRecBuffers();
    Step();
    EXPECT_EQ(tape.Frames(), 3072 + kBlock);

    AudioTape mono;
    bus.AddAudioTarget(&mono);
    ASSERT_TRUE(bus.CreateRecBuffers(6, kBlock, 1, 32));
    Step(input);
    EXPECT_EQ(mono.Samples(), Channel(input, 0));
    // This tape dies before the fixture's bus, so it has to be detached here.
    bus.RemoveAudioTarget(&mono);
}

TEST_F(AudioBusTest, TheMonitorPlaysThePreviousBlock) {
    bus.SetMonitor(true);
    Step(0.5f);
    EXPECT_THAT(Step(0.5f), Each(0.0f)) << "there is no ring yet";

    ASSERT_TRUE(bus.SetMonitorBuffer(3, 700, 2, 32));
    for (int round = 0; round < 2; ++round) {
        // Switching the monitor on again starts from silence: the first block of each round must
        // come out as zeros, not as the last block of the round before.
        bus.SetMonitor(true);
        Signal previous(2 * kBlock);
        for (unsigned seed = 1; seed < 10; ++seed) {
            const Signal input = Noise(2 * kBlock, 0.5, seed);
            ASSERT_EQ(Step(input), std::exchange(previous, input));
        }
    }

    // Recording goes on while playing is off, so the input runs ten blocks ahead. The next output
    // must be the block just before it, 0.5, and not older noise.
    bus.EnablePlay(false);
    for (int i = 0; i < 10; ++i) Step(0.5f);
    bus.EnablePlay(true);
    EXPECT_THAT(Step(0.1f), Each(0.5f)) << "an output that fell behind catches up";

    // The source replaces the monitor. Mixed with the previous block of 0.1 it would give 0.35.
    bus.SetPlaySource(&source);
    EXPECT_EQ(Step(0.5f)[0], 0.25f);
}

TEST_F(AudioBusTest, ReportsThePeaksOfEachPeriod) {
    bus.SetPeak(window.GetWindow(), AudioBus::kPeakMessage, 0.05f);  // 4 blocks
    Step(Interleave(Signal(kBlock, -0.5f), Signal(kBlock, 0.25f)));
    EXPECT_THAT(window.Take(), IsEmpty());
    // The first period holds one block and is reported when the second arrives. The next holds
    // blocks 2 to 5, with a peak of 0.3, and is reported by block 6, whose 0.9 already belongs to
    // the third.
    for (const float level : {0.1f, 0.3f, 0.2f, 0.1f, 0.9f}) Step(level);

    EXPECT_EQ(window.Take(), (MessageLog::Messages{{17, 0, 2}, {17, 1, 2}}));
    EXPECT_EQ(bus.GetPeak(0), (AudioBus::Peaks{0.5f, 0.25f}));
    EXPECT_EQ(bus.GetPeak(1), (AudioBus::Peaks{0.3f, 0.3f}));

    // Blocks 10, 14 and 18 report the periods 2, 3 and 0. The numbers wrap after four, so slot 0
    // now holds the silence of blocks 14 to 17.
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(window.Take(), (MessageLog::Messages{{17, 2, 2}, {17, 3, 2}, {17, 0, 2}}));
    EXPECT_EQ(bus.GetPeak(0), AudioBus::Peaks{});
}

TEST_F(AudioBusTest, TheTimerRunsOnlyWhileASourcePlays) {
    bus.SetTimer(window.GetWindow(), AudioBus::kPlayTimerMessage, 0.07f);  // 6 blocks
    for (int i = 0; i < 5; ++i) Step();
    bus.SetPlaySource(&source);
    // The five steps without a source do not count. With one, the timer fires at blocks 2, 8 and
    // 14, so 13 blocks give two messages.
    for (int i = 0; i < 13; ++i) Step();
    EXPECT_EQ(window.Count(18), 2);
    Step();
    EXPECT_EQ(window.Count(18), 3);
}

TEST_F(AudioBusTest, ReroutingLosesNoBlockAndNeverCallsWhatWasRemoved) {
    struct Guest : AudioSource, AudioTarget {
        int OnAudioPlay(float*, int, int, int) override { return Count(); }
        void OnAudioRecord(float*, int, int, int) override { Count(); }
        int Count() {
            ++calls;
            std::this_thread::yield();
            EXPECT_FALSE(removed);
            return 0;
        }
        std::atomic<int> calls = 0;
        std::atomic<bool> removed = false;
    };
    struct Counter : AudioTarget {
        void OnAudioRecord(float*, int, int, int) override { ++blocks; }
        int blocks = 0;
    } counter;
    bus.RemoveAllAudioTargets();
    bus.AddAudioTarget(&counter);

    int cycles = 0;
    // Both counters are plain integers that this thread writes. They may be read once the
    // assignment at the end has stopped and joined it.
    std::jthread audio([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); ++cycles) device->Step();
    });
    for (int round = 0; round < 40; ++round) {
        const auto guest = std::make_unique<Guest>();
        bus.AddAudioTarget(guest.get());
        bus.SetRecordSource(guest.get());
        bus.SetPlaySource(guest.get());
        bus.SetPeak(window.GetWindow(), AudioBus::kPeakMessage, 10);
        EXPECT_TRUE(WaitUntil([&] { return guest->calls > 3; }));
        EXPECT_TRUE(bus.SetMonitorBuffer(3, kBlock, 2, 32));
        bus.SetMonitor(true);
        bus.GetPeak(0);
        bus.SetPlaySource(nullptr);
        bus.SetRecordSource(nullptr);
        bus.RemoveAudioTarget(guest.get());
        // From here on a late call fails in Count, and the guest is destroyed at the end of the
        // round. Each removal must therefore wait for a call in progress.
        guest->removed = true;
    }
    audio = {};
    EXPECT_EQ(counter.blocks, cycles);
}

}  // namespace
}  // namespace vorlane
