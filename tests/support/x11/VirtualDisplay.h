#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/Process.h"

namespace vorlane::test {

/// A window on a VirtualDisplay.
struct DisplayWindow {
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    explicit operator bool() const { return !id.empty(); }
};

/// A private X server without a screen or a window manager, and a hand on its mouse and keyboard.
///
/// Input is sent at once and handled some time later: wait for its effect.
class VirtualDisplay {
public:
    explicit VirtualDisplay(int width = 1280, int height = 1024);

    /// For `Process`: makes a program open its windows here.
    std::vector<std::string> GetEnvironment() const { return {"DISPLAY=" + name_, "QT_QPA_PLATFORM=xcb"}; }
    /// Such as ":3".
    const std::string& GetName() const { return name_; }

    /// The top-level windows that show, pop-up menus among them, the frontmost last.
    std::vector<DisplayWindow> GetWindows() const;
    /// The window that shows and whose title begins like this. These fail the test when they wait in vain.
    DisplayWindow WaitForWindow(std::string_view title) const;
    /// The frontmost window, once that is another than this one: a menu, say, or an alert.
    DisplayWindow WaitForWindowAbove(const DisplayWindow& window) const;
    void WaitUntilGone(const DisplayWindow& window) const;

    /// Points are relative to the window's top left corner, which lies above its menu bar and toolbar.
    void MoveMouse(const DisplayWindow& window, int x, int y) const;
    /// Button 1 is the left one, 3 the right one.
    void Click(const DisplayWindow& window, int x, int y, int button = 1) const;
    void Drag(const DisplayWindow& window, int fromX, int fromY, int toX, int toY) const;

    /// Without a window manager, keys go to a window only after this or after it has activated itself.
    void Focus(const DisplayWindow& window) const;
    /// By their X names: {"Down", "Return", "ctrl+q"}.
    void PressKeys(const std::vector<std::string>& keys) const;
    void Type(std::string_view text) const;
    /// Types a path into a file dialog, confirms it and waits until the dialog has closed.
    void EnterPath(const DisplayWindow& dialog, std::string_view path) const;

    /// As PNG; of the whole screen when no window is given.
    void SaveScreenshot(const std::string& path, const DisplayWindow& window = {}) const;

    /// Runs xdotool with these arguments, and returns what it prints.
    std::string Xdotool(std::vector<std::string> arguments) const;

private:
    bool IsShowing(const DisplayWindow& window) const;
    std::vector<DisplayWindow> Search(const std::string& titlePattern) const;

    Process server_;
    std::string name_;
};

}  // namespace vorlane::test
