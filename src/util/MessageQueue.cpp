#include "util/MessageQueue.h"

#include <utility>

#include "util/Immortal.h"

namespace vorlane {

MessageQueue& MessageQueue::Main() {
    static Immortal<MessageQueue> queue;
    return *queue;
}

WindowRef MessageQueue::Attach(Receiver receiver) {
    const WindowRef window{++lastAddress_};
    receivers_.emplace(window, std::move(receiver));
    return window;
}

void MessageQueue::Detach(WindowRef window) {
    receivers_.erase(window);
}

void MessageQueue::Post(const WindowMessage& message) {
    // Once a message has gone to the overflow all later ones follow it there, or they would overtake it.
    if (overflowing_ || !ring_.Push(message)) {
        const std::scoped_lock lock(overflowMutex_);
        overflow_.push_back(message);
        overflowing_ = true;
    }
    wakeUp_.Raise();
}

void MessageQueue::Deliver(const WindowMessage& message) {
    const auto found = receivers_.find(message.window);
    if (found == receivers_.end()) return;
    const Receiver receiver = found->second;  // a copy: the window may detach itself
    receiver(message);
}

void MessageQueue::DeliverPending() {
    // Only those that wait now, so that a busy sender cannot keep the event loop from its other work.
    for (std::size_t count = CountPending(); count > 0; --count) {
        const std::optional<WindowMessage> message = TakeNext();
        if (!message) break;
        Deliver(*message);
    }
    // The flag stays raised until here, so that a modal loop inside a receiver sees the rest.
    wakeUp_.Clear();
    if (CountPending() > 0) wakeUp_.Raise();
}

std::size_t MessageQueue::CountPending() {
    const std::scoped_lock lock(overflowMutex_);
    return ring_.Size() + overflow_.size();
}

std::optional<WindowMessage> MessageQueue::TakeNext() {
    const std::scoped_lock lock(overflowMutex_);
    if (ring_.Size() > 0 || overflow_.empty()) return ring_.Pop();
    const WindowMessage message = overflow_.front();
    overflow_.pop_front();
    overflowing_ = !overflow_.empty();
    return message;
}

}  // namespace vorlane
