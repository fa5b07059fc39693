#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "platform/WakeUp.h"
#include "util/MpscQueue.h"
#include "util/XMessenger.h"

namespace vorlane {

struct WindowMessage {
    WindowRef window = WindowRef::kNone;
    std::uint32_t message = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

/// Carries window messages from `XMessenger` to the UI thread. The event loop calls `DeliverPending` whenever the
/// wake-up descriptor is readable.
///
/// Any thread: Post. UI thread: everything else.
class MessageQueue {
public:
    using Receiver = std::function<void(const WindowMessage&)>;

    /// While fewer messages than this are waiting, posting neither locks nor allocates. That is half an hour of the
    /// audio thread's reports; any more take a slower road, but none is lost.
    static constexpr std::size_t kCapacity = 32768;

    static MessageQueue& Main();

    /// Gives a window its address.
    WindowRef Attach(Receiver receiver);
    /// From now on the window's messages are dropped, also those that are waiting.
    void Detach(WindowRef window);

    void Post(const WindowMessage& message);
    void Deliver(const WindowMessage& message);
    /// Delivers the messages that are waiting. A receiver may run a modal loop that calls this again.
    void DeliverPending();

    int GetWakeUpDescriptor() const { return wakeUp_.GetDescriptor(); }

private:
    std::size_t CountPending();
    std::optional<WindowMessage> TakeNext();

    MpscQueue<WindowMessage, kCapacity> ring_;
    platform::WakeUp wakeUp_;

    std::mutex overflowMutex_;
    std::deque<WindowMessage> overflow_;
    std::atomic<bool> overflowing_ = false;

    std::map<WindowRef, Receiver> receivers_;
    std::uint32_t lastAddress_ = 0;
};

}  // namespace vorlane
