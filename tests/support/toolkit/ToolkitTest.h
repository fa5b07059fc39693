#pragma once

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "support/toolkit/Screenshot.h"
#include "support/toolkit/TestDesktop.h"
#include "support/toolkit/User.h"
#include "toolkit/XWindow.h"

namespace vorlane::test {

/// A command or a message, with its parameters.
struct Sent {
    int id = 0;
    std::intptr_t a = 0;
    std::intptr_t b = 0;

    bool operator==(const Sent&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Sent& sent) {
        return out << '{' << sent.id << ", " << sent.a << ", " << sent.b << '}';
    }
};

using SentList = std::vector<Sent>;

/// A window that notes what reaches it.
class RecordingWindow : public XWindow {
public:
    explicit RecordingWindow(int width = 400, int height = 300, int flags = kWindowResizable | kWindowCloseBox)
        : XWindow(50, 50, flags) {
        SetSize(width, height);
    }

    /// Each gives what has arrived since it was last called.
    SentList TakeCommands() { return std::exchange(commands, {}); }
    std::vector<int> TakeKeys() { return std::exchange(keys, {}); }

    SentList commands;
    SentList messages;
    /// The keys and the presses that no control took.
    std::vector<int> keys;
    std::vector<XPoint> presses;

protected:
    void OnCommand(int command, int a, int b) override { commands.push_back({command, a, b}); }
    void OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) override {
        messages.push_back({static_cast<int>(message), a, b});
    }
    bool OnKeyDown(int key, int /*modifiers*/) override {
        keys.push_back(key);
        return false;
    }
    void OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) override { presses.push_back({x, y}); }
};

/// A desktop with a window of 400 by 300 pixels, for the test to fill and then show.
///
///     XButton* button = window.Add<XButton>({10, 10, 89, 29}, 7, "Ok");
///     window.Show();
///     Click(*button);
///     EXPECT_EQ(window.TakeCommands(), (SentList{{7, 0, 0}}));
class ToolkitTest : public testing::Test {
protected:
    TestDesktop desktop;
    RecordingWindow window;
};

}  // namespace vorlane::test
