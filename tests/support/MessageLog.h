#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "util/MessageQueue.h"

namespace vorlane::test {

/// A window that only notes its messages. The test's thread is the UI thread.
class MessageLog {
public:
    /// The number and the two parameters.
    using Message = std::array<std::intptr_t, 3>;
    using Messages = std::vector<Message>;

    MessageLog() = default;
    ~MessageLog() { MessageQueue::Main().Detach(window_); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    WindowRef GetWindow() const { return window_; }

    /// Delivers what is waiting for any window, and returns all that this one has had since the last Take.
    const Messages& Deliver() {
        MessageQueue::Main().DeliverPending();
        return messages_;
    }
    /// The same, and forgets it.
    Messages Take() {
        Deliver();
        return std::exchange(messages_, {});
    }
    /// Delivers, and counts the messages of that number.
    int Count(std::uint32_t number) {
        int count = 0;
        for (const Message& message : Deliver()) count += message[0] == number;
        return count;
    }

private:
    Messages messages_;
    const WindowRef window_ = MessageQueue::Main().Attach([this](const WindowMessage& m) {
        messages_.push_back({m.message, m.wParam, m.lParam});
    });
};

}  // namespace vorlane::test
