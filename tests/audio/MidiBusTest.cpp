/*
 * Drives the MIDI bus with fake ports whose incoming bytes are scripted and whose outgoing
 * messages are collected. Incoming bytes are parsed into messages for the receivers and, with thru
 * on, are also passed to the open destinations. Sending does not wait for delivery, so tests flush
 * the bus before they look at the output. Later tests use several threads at once to check order
 * and the removal of receivers.
 */
#include <gmock/gmock.h>

#include "audio/MidiBus.h"
#include "support/AllocationCounter.h"
#include "support/WaitUntil.h"
#include "support/audio/FakeMidiSystem.h"
#include "support/audio/Probes.h"

namespace vorlane {
namespace {

using test::FakeMidiSystem;
using test::MidiBytes;
using testing::ElementsAre;
using testing::IsEmpty;

class MidiBusTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.Init(ports) && bus.InDevOpen(0) && bus.OutDevOpen(0)); }

    std::vector<MidiBytes> Sent() {
        // Messages may still be queued, so they are flushed to the ports before the list is taken.
        bus.Flush();
        return ports->TakeSent();
    }

    std::shared_ptr<FakeMidiSystem> ports =
        std::make_shared<FakeMidiSystem>(std::vector<std::string>{FakeMidiSystem::kSource, "Pads"},
                                         std::vector<std::string>{FakeMidiSystem::kDestination, "Drums"});
    test::MidiDiary diary;
    // Declared last so that it is destroyed first, while the diary it may point to still exists.
    MidiBus bus;
};

TEST_F(MidiBusTest, DeliversEveryMessageOfAHandledKind) {
    bus.AddReceiver(&diary);
    // Adding the same receiver twice must not deliver each message twice.
    bus.AddReceiver(&diary);
    ASSERT_TRUE(bus.InDevOpen(bus.InDevIndex("Pads")));
    // The note-off 0x85 carries velocity 64 but is reported with velocity 0.
    ports->Receive({0x90, 60, 100, 0x85, 60, 64});          // two in one packet
    ports->Receive({0xB2, 7, 90, 10, 0xF8, 64});            // running status, and a clock inside a message
    ports->Receive({0xE0, 1, 2, 0xD0, 3, 0xC3, 5, 6});      // kinds that are not handled
    ports->Receive({0xF0, 1, 2, 3, 0xF7, 4, 5, 0x91, 62});  // system exclusive ends the running status
    ports->Receive({0x99, 36, 127}, "Pads");                // each source has a state of its own
    // Completes the 0x91, 62 begun before the packet from Pads, which gives "note 1 62 0".
    ports->Receive({0});
    EXPECT_THAT(diary.Entries(), ElementsAre("note 0 60 100", "note 5 60 0", "ctrl 2 7 90", "ctrl 2 10 64", "prog 3 5",
                                             "prog 3 6", "note 9 36 127", "note 1 62 0"));
    EXPECT_THAT(Sent(), IsEmpty()) << "thru is off";
}

TEST_F(MidiBusTest, ThruMovesNotesToTheOutputChannelsAndLeavesTheRest) {
    bus.SetMidiThru(true);
    // Channel 0 is already an output channel, so a note from channel 2 goes out on 0 and 9, while
    // program and control messages stay on 2.
    bus.SetOutChannel(9, true);
    ports->Receive({0x92, 60, 100, 0xC2, 5, 0xB2, 7, 90});
    EXPECT_THAT(Sent(), ElementsAre(MidiBytes{0x90, 60, 100}, MidiBytes{0x99, 60, 100}, MidiBytes{0xC2, 5},
                                    MidiBytes{0xB2, 7, 90}));
}

TEST_F(MidiBusTest, AMessageReachesTheDestinationsThatWereOpenWhenItWasSent) {
    bus.OutSendNote(0, 1, 1);
    ASSERT_TRUE(bus.OutDevOpen(bus.OutDevIndex("Drums")));
    bus.OutSendNote(0, 2, 1);
    bus.OutDevClose(0);
    bus.OutSendNote(0, 3, 1);
    bus.OutDevCloseAll();
    bus.OutSendNote(0, 4, 1);
    // Note 4 was sent with nothing open, so reopening the first destination before the flush must
    // not deliver it.
    ASSERT_TRUE(bus.OutDevOpen(0));
    EXPECT_THAT(Sent(), ElementsAre(MidiBytes{0x90, 1, 1}, MidiBytes{0x90, 2, 1}));
    EXPECT_THAT(ports->TakeSent("Drums"), ElementsAre(MidiBytes{0x90, 2, 1}, MidiBytes{0x90, 3, 1}));
}

TEST_F(MidiBusTest, PortsThatAreMissingDoNotOpen) {
    ports->Unplug("Pads");
    ports->Unplug("Drums");
    // The indices stand for an invalid number, an unplugged port and one past the end of the two
    // names.
    for (const int index : {-1, 1, 2}) EXPECT_FALSE(bus.InDevOpen(index) || bus.OutDevOpen(index)) << index;

    EXPECT_FALSE(
        bus.Init(std::make_shared<FakeMidiSystem>(std::vector<std::string>{"Keys"}, std::vector<std::string>{})));
    // Although Init failed, the ports of the former system have been closed.
    EXPECT_FALSE(ports->IsSourceOpen() || ports->IsDestinationOpen());
    bus.AddReceiver(&diary);
    bus.SetMidiThru(true);
    bus.InSendNote(0, 60, 1);
    EXPECT_THAT(diary.Entries(), ElementsAre("note 0 60 1")) << "a plug-in is played without any port";
}

TEST_F(MidiBusTest, SendsByItselfWithoutAllocating) {
    MidiReceiver receiver;
    bus.AddReceiver(&receiver);
    bus.SetMidiThru(true);
    // Counting starts after the setup, so only the send itself has to do without allocating.
    const test::AllocationCounter allocations;
    bus.InSendNote(0, 60, 100);
    EXPECT_EQ(allocations.Count(), 0);
    // Takes from the ports directly, without Flush, to show that the message leaves unprompted.
    EXPECT_TRUE(test::WaitUntil([&] { return !ports->TakeSent().empty(); }));
}

TEST_F(MidiBusTest, FloodsFromSeveralThreadsArriveWholeAndInOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 128 * 128;
    {
        // The inner scope joins the threads, so every message has been sent before Sent collects
        // them.
        std::vector<std::jthread> threads;
        for (int channel = 0; channel < kThreads; ++channel) {
            threads.emplace_back([this, channel] {
                // The counter is split over two data bytes: i = 300 becomes controller 2 with
                // value 44.
                for (int i = 0; i < kEach; ++i) bus.OutSendControl(channel, i / 128, i % 128);
            });
        }
    }
    std::vector<int> next(kThreads);
    // Threads may interleave freely, but each has its own channel, whose counter must rise by
    // exactly one per message.
    for (const MidiBytes& message : Sent()) ASSERT_EQ(message[1] * 128 + message[2], next.at(message[0] - 0xB0)++);
    EXPECT_THAT(next, testing::Each(kEach));
}

TEST_F(MidiBusTest, ARemovedReceiverMayBeDestroyedAtOnce) {
    const test::BusyThread midiThread([&] { ports->Receive({0x90, 60, 1}); });
    const test::BusyThread audioThread([&] { bus.InSendNote(0, 61, 1); });
    for (int round = 0; round < 50; ++round) {
        const auto receiver = std::make_unique<test::MidiDiary>();
        bus.AddReceiver(receiver.get());
        ASSERT_TRUE(test::WaitUntil([&] { return !receiver->Entries().empty(); }));
        // Both threads keep delivering meanwhile. Once this returns, no call may still be using
        // the receiver, because it is destroyed at the end of the round.
        bus.RemoveReceiver(receiver.get());
        const auto count = receiver->Entries().size();
        ports->Receive({0x90, 62, 1});
        EXPECT_EQ(receiver->Entries().size(), count);
    }
}

}  // namespace
}  // namespace vorlane
