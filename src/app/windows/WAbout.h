#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/XWindow.h"
#include "util/XMessenger.h"
#include "util/ZekThread.h"

namespace vorlane {

class XAnim;
class XTextBox;

/// The About window: a picture with a moving arrow and a line of text. It closes at a click, or by itself after a
/// while, and can then be shown again.
///
/// UI thread only. Its own thread just counts down and posts messages.
class WAbout : public XWindow, XMessenger, ZekThread {
public:
    WAbout();
    ~WAbout() override;

    /// Returns when the window has closed, after 24 seconds at the latest.
    void ShowAbout(WindowRef parent);
    /// Shows the window for 14 seconds, and returns at once.
    void ShowSplash();
    /// Lets the window stay for 2.4 seconds more.
    void HideSplash();
    /// Replaces the line of text, once the current event has been handled.
    void DisplayMessage(std::string_view text);

protected:
    void OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) override;
    void OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnClose() override;
    void OnRun() override;

private:
    void StartCountdown(int steps);

    XAnim* arrow_;
    XTextBox* textLine_;
    std::string message_;
    std::atomic<int> countdown_ = 0;  ///< The steps of the animation that are left.
};

}  // namespace vorlane
