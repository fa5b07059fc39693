#include <array>
#include <thread>

#include <gmock/gmock.h>
#include <poll.h>

#include "support/AllocationCounter.h"
#include "util/MessageQueue.h"

namespace vorlane {
namespace {

MessageQueue& queue = MessageQueue::Main();

bool IsAwake(int waitMs = 0) {
    pollfd wakeUp{.fd = queue.GetWakeUpDescriptor(), .events = POLLIN};
    return poll(&wakeUp, 1, waitMs) == 1;
}

TEST(MessageQueue, KeepsEachSendersOrderEvenBeyondItsCapacity) {
    constexpr int kSenders = 4;
    constexpr std::intptr_t kEach = MessageQueue::kCapacity;
    std::array<std::intptr_t, kSenders> expected{};
    std::intptr_t received = 0;
    const WindowRef window = queue.Attach([&](const WindowMessage& message) {
        ++received;
        if (message.wParam == expected[message.message]) ++expected[message.message];
    });

    const auto send = [window](int sender) {
        for (std::intptr_t i = 0; i < kEach; ++i) XMessenger::PostWindowMsg(window, sender, i);
    };
    send(0);  // fills the ring, so the others begin in the overflow and end in the ring
    std::vector<std::jthread> senders;
    for (int sender = 1; sender < kSenders; ++sender) senders.emplace_back(send, sender);
    while (received < kSenders * kEach && IsAwake(60'000)) queue.DeliverPending();

    EXPECT_THAT(expected, testing::Each(kEach));
    queue.Detach(window);
}

TEST(MessageQueue, WakesAModalLoopInsideAReceiverAndDropsMessagesForAClosedWindow) {
    std::vector<std::uint32_t> seen;
    WindowRef window{};
    window = queue.Attach([&](const WindowMessage& message) {
        if (message.message == 1 && IsAwake()) queue.DeliverPending();
        if (message.message == 2) queue.Detach(window);
        seen.push_back(message.message);
    });
    for (const std::uint32_t message : {1, 2, 3}) XMessenger::PostWindowMsg(window, message);
    queue.DeliverPending();

    EXPECT_THAT(seen, testing::ElementsAre(2, 1));
    EXPECT_FALSE(IsAwake());
}

TEST(MessageQueue, PostsWithoutAllocating) {
    const test::AllocationCounter allocations;
    const WindowRef window = queue.Attach([](const WindowMessage&) {});
    const long afterAttach = allocations.Count();
    ASSERT_GT(afterAttach, 0);

    for (int i = 0; i < 1000; ++i) XMessenger::PostWindowMsg(window, 17);
    EXPECT_EQ(allocations.Count(), afterAttach);
    queue.DeliverPending();
    queue.Detach(window);
}

}  // namespace
}  // namespace vorlane
