/*
 * Checks a device driver on a fake audio system: how it lists and pairs devices, when it opens
 * them, and how samples travel between the device's channels and a stereo target and source. The
 * Driver helper holds an initialised but unopened driver with its two open records. A device must
 * be open before it can start, and samples flow when the fake system is stepped. Two cases go
 * further, one by stepping from a second thread and one by letting the device die.
 */
#include <gmock/gmock.h>

#include "audio/AudioDevCore.h"
#include "support/AllocationCounter.h"
#include "support/WaitUntil.h"
#include "support/audio/FakeAudioSystem.h"
#include "support/audio/Probes.h"

namespace vorlane {
namespace {

using test::FakeAudioSystem;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using enum AudioDirection;

struct Driver {
    explicit Driver(std::vector<platform::AudioDeviceInfo> devices = {FakeAudioSystem::Device("Card")}, int block = 0)
        : system(std::make_shared<FakeAudioSystem>(std::move(devices), block)) {
        EXPECT_TRUE(core.Init());
    }
    // The driver may write to both records: a first channel that the device lacks comes back as 0.
    bool Open(int rate = 48000) { return core.Open(record, play, rate, kEngineBits); }

    std::shared_ptr<FakeAudioSystem> system;
    // Built from the system, which therefore has to be declared before it.
    AudioDevCore core{system};
    DEVOPEN record{.device = 0};
    DEVOPEN play{.device = 0};
};

TEST(AudioDevCore, ListsEachDeviceInTheDirectionsThatItHas) {
    auto microphone = FakeAudioSystem::Device("Microphone", 3, 0);
    microphone.inputs.names = {"Left", ""};
    microphone.rates = {96000, 22050, 48000, 44100, 192000};
    Driver driver({microphone, FakeAudioSystem::Device("Console", 64, 32)});
    AudioDev& core = driver.core;
    // The constructor has already called Init; a second call must not list the devices twice.
    ASSERT_TRUE(core.Init());

    EXPECT_EQ(core.DeviceCount(kRecord), 2);
    EXPECT_EQ(core.DeviceCount(kPlay), 1);
    EXPECT_EQ(core.DeviceCount(kBoth), 0);
    // Indexes count within one direction. The microphone has no outputs, so the console is device
    // 1 for recording but device 0 for playing.
    EXPECT_EQ(core.DeviceIndex("Console", kRecord), 1);
    EXPECT_EQ(core.DeviceIndex("Microphone", kPlay), -1);
    EXPECT_EQ(core.DeviceChannelCount(1, kRecord), 2);
    EXPECT_EQ(core.DeviceChannelCount(0, kPlay), 32);
    EXPECT_EQ(core.DeviceChannelName(0, kRecord, 0), "Left");
    // An empty or absent name is replaced by the direction and a number that counts from one.
    EXPECT_EQ(core.DeviceChannelName(0, kRecord, 1), "in:2");
    EXPECT_EQ(core.DeviceChannelName(0, kPlay, 2), "out:3");
    // The rates come back sorted. 22050 and 192000 are left out although they lie within the
    // limits asked for; the third argument caps the number of results.
    EXPECT_THAT(core.DeviceRates(0, kRecord, 20, 0, 200000), ElementsAre(44100, 48000, 96000));
    EXPECT_THAT(core.DeviceRates(0, kRecord, 1, 48000, 96000), ElementsAre(48000));
    EXPECT_EQ(core.DeviceName(-1, kPlay), "");

    AudioDevCore without(std::make_shared<FakeAudioSystem>(std::vector<platform::AudioDeviceInfo>()));
    EXPECT_FALSE(without.Init());
}

TEST(AudioDevCore, PairsDevicesByTheLongestCommonStart) {
    Driver driver({FakeAudioSystem::Device("Built-in Input", 2, 0), FakeAudioSystem::Device("USB", 2, 0),
                   FakeAudioSystem::Device("Builder", 0, 2), FakeAudioSystem::Device("Built-in Output", 0, 2),
                   FakeAudioSystem::Device("Built-in Phones", 0, 2)});
    // "Built-in Input" shares 4 characters with "Builder" but 9 with both "Built-in Output" and
    // "Built-in Phones"; the first of the equals wins. "USB" shares none and gets -1.
    EXPECT_EQ(driver.core.MatchingDev(0, kRecord), 1);
    EXPECT_EQ(driver.core.MatchingDev(1, kRecord), -1);
    EXPECT_EQ(driver.core.MatchingDev(2, kPlay), 0);
}

TEST(AudioDevCore, RefusesRequestsThatItCannotServe) {
    struct Case {
        int record, play, rate;
        const char* error;
    };
    for (const auto& [record, play, rate, error] : {Case{1, 0, 48000, "Error: Recording device out of range"},
                                                    {-1, -1, 48000, "Error: Nothing to open"},
                                                    {0, 1, 48000, "Error: Playback device out of range"},
                                                    {0, -1, 48000, "Both a recording and a playback device"},
                                                    {0, 0, 32000, "Card at 32000 Hz: unsupported format"}}) {
        Driver driver;
        driver.record.device = record;
        driver.play.device = play;
        // The second attempt shows that a refused request is not remembered as open, which would
        // let its repetition succeed.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_FALSE(driver.Open(rate));
            EXPECT_THAT(driver.core.GetErrorMsg(), HasSubstr(error));
        }
        EXPECT_FALSE(driver.system->IsOpen());
        EXPECT_FALSE(driver.core.Start());
    }
}

TEST(AudioDevCore, ReopensOnlyWhenSomethingChanged) {
    auto card = FakeAudioSystem::Device("Card");
    card.blockFrames = 512;
    Driver driver({card});
    std::vector<int> rates;
    driver.core.SetRateListener([&](int rate) { rates.push_back(rate); });
    driver.record.firstChannel = 5;
    ASSERT_TRUE(driver.Open() && driver.core.Start());
    EXPECT_EQ(driver.record.firstChannel, 0);
    EXPECT_EQ(driver.core.GetBufferSize(), 1024);

    EXPECT_TRUE(driver.Open());
    // The repeated request left the device running instead of reopening it.
    EXPECT_TRUE(driver.system->IsRunning());

    EXPECT_FALSE(driver.Open(32000));
    EXPECT_EQ(driver.core.GetSampleRate(), 48000);
    EXPECT_TRUE(driver.Open()) << "the refusal closed the device, so this is not a repetition";
    EXPECT_TRUE(driver.Open(96000));
    EXPECT_TRUE(driver.core.Close());
    EXPECT_TRUE(driver.Open(96000));
    // The first open, the one after the refusal, the new rate and the one after Close make four.
    // The repetition and the refusal neither count nor reach the listener.
    EXPECT_EQ(driver.system->OpenCount(), 4);
    EXPECT_THAT(rates, ElementsAre(48000, 48000, 96000, 96000));
}

TEST(AudioDevCore, RoutesTheChosenPairAndSilencesWhatTheSourceLeaves) {
    struct Case {
        int channels, first;
        test::Signal input, recorded, output;
    };
    // With channels 2 and 3 of four chosen, both sides pass straight through. Where a single
    // channel is left, it is recorded on both sides, and the output is the mean of the two, (10 +
    // 20) / 2 = 15. The source holds one frame, so the second frame stays silent.
    for (const auto& [channels, first, input, recorded, output] :
         {Case{4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 4, 7, 8}, {0, 0, 10, 20, 0, 0, 0, 0}},
          {3, 2, {1, 2, 3, 4, 5, 6}, {3, 3, 6, 6}, {0, 0, 15, 0, 0, 0}},
          {1, 0, {1, 2}, {1, 1, 2, 2}, {15, 0}}}) {
        test::AudioTape tape;
        test::SignalSource source({10, 20});
        // Declared after the tape and the source, so that the driver goes first and never outlives
        // what it points to.
        Driver driver({FakeAudioSystem::Device("Card", channels, channels)});
        driver.record.firstChannel = driver.play.firstChannel = first;
        ASSERT_TRUE(driver.Open() && driver.core.Start());
        EXPECT_THAT(driver.system->Step(input), testing::Each(0.0f)) << "without a source";

        driver.core.SetAudioTarget(&tape);
        driver.core.SetAudioSource(&source);
        EXPECT_THAT(driver.system->Step(input), ElementsAreArray(output));
        EXPECT_EQ(tape.Samples(), recorded);
    }
}

TEST(AudioDevCore, PassesCyclesOfAnyLengthInBlocksThatFit) {
    // Blocks are capped at 8192 frames, so a cycle of 20011 frames needs at least three of them
    // there.
    for (const auto& [deviceBlock, block] : {std::pair{16, 16}, {1000, 1000}, {8192, 8192}, {20000, 8192}}) {
        const test::Signal noise = test::Noise(2 * 20011);
        test::AudioTape tape;
        test::SignalSource source(noise);
        Driver driver({FakeAudioSystem::Device("Card")}, deviceBlock);
        ASSERT_TRUE(driver.Open() && driver.core.Start());
        EXPECT_EQ(driver.core.GetBufferSize(), block);
        {
            // Counted before the tape and the source are attached, so that their own allocations
            // cannot matter.
            const test::AllocationCounter allocations;
            driver.system->Step();
            EXPECT_EQ(allocations.Count(), 0);
        }

        driver.core.SetAudioTarget(&tape);
        driver.core.SetAudioSource(&source);
        EXPECT_TRUE(std::ranges::equal(driver.system->Step(noise), noise));
        EXPECT_TRUE(tape.Samples() == noise);
        EXPECT_EQ(tape.LongestBlock(), block);
    }
}

TEST(AudioDevCore, ADetachedTargetMayBeDestroyedAtOnce) {
    Driver driver({FakeAudioSystem::Device("Card")}, 16);
    ASSERT_TRUE(driver.Open() && driver.core.Start());
    const test::BusyThread audioThread([&] { driver.system->Step(); });
    for (int round = 0; round < 50; ++round) {
        const auto tape = std::make_unique<test::AudioTape>();
        driver.core.SetAudioTarget(tape.get());
        ASSERT_TRUE(test::WaitUntil([&] { return tape->Frames() > 0; }));
        // Detaching must wait for a call in progress: the tape is read right away and destroyed at
        // the end of the round, while the audio thread keeps stepping.
        driver.core.SetAudioTarget(nullptr);
        const int frames = tape->Frames();
        driver.system->Step();
        EXPECT_EQ(tape->Frames(), frames);
    }
}

TEST(AudioDevCore, ALostDeviceDoesNotPassAsOpen) {
    Driver driver;
    ASSERT_TRUE(driver.Open() && driver.core.Start());
    driver.system->Die();
    EXPECT_TRUE(driver.core.IsLost());
    EXPECT_FALSE(driver.core.Start());
    // The request equals the last one that succeeded, yet it must not pass as a repetition, since
    // the device no longer runs.
    EXPECT_FALSE(driver.Open());
    EXPECT_THAT(driver.core.GetErrorMsg(), HasSubstr("not running"));

    driver.system->Revive();
    EXPECT_TRUE(driver.Open() && driver.core.Start());
    EXPECT_FALSE(driver.core.IsLost());
}

}  // namespace
}  // namespace vorlane
