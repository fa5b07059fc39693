#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/x11/VirtualDisplay.h"

struct xcb_connection_t;

namespace vorlane::test {

struct TitledWindow : DisplayWindow {
    std::string title;
    bool popUp = false;  ///< A menu or a tool tip.
};

/// A connection of our own to a VirtualDisplay, for input that comes too fast to start a program for each event. It
/// also stands in for the window manager: it works the close boxes and notices a hang.
class Console {
public:
    explicit Console(const VirtualDisplay& display);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    /// Those that show, the frontmost last.
    std::vector<TitledWindow> GetWindows() const;
    void RequestClose(const DisplayWindow& window) const;
    void Focus(const DisplayWindow& window) const;
    void Resize(const DisplayWindow& window, int width, int height) const;

    /// To a point of the screen.
    void MoveMouse(int x, int y) const;
    void SetButton(int button, bool down) const;
    /// By its X key symbol, which for a printable character is the character.
    void SetKey(std::uint32_t symbol, bool down) const;

    /// Sends all that, and asks the window's event loop for a sign of life.
    void Ping(const DisplayWindow& window) const;
    /// Whether one has come since the last call.
    bool TakeAnswer() const;

private:
    struct Key {
        std::uint8_t code;
        bool shifted;
    };

    void ReadKeyboard();
    void Fake(std::uint8_t event, int detail, int x = 0, int y = 0) const;
    std::uint32_t GetAtom(std::string_view name) const;
    std::string GetTitle(std::uint32_t window) const;
    void SendProtocol(const DisplayWindow& window, std::string_view name) const;

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::map<std::uint32_t, Key> keys_;  ///< By symbol.
};

}  // namespace vorlane::test
