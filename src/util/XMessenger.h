#pragma once

#include <cstdint>

namespace vorlane {

/// The address of a window. No address is used twice, so one that outlives its window is harmless.
enum class WindowRef : std::uint32_t { kNone = 0 };

/// The one way in which other threads reach a window: a message number and two parameters, which arrive in the
/// window's `OnMessage` on the UI thread. A message for no window, or for one that is gone, is dropped.
class XMessenger {
public:
    /// Any thread, the audio thread included. One sender's messages arrive in the order posted.
    static void PostWindowMsg(WindowRef window, std::uint32_t message, std::intptr_t wParam = 0,
                              std::intptr_t lParam = 0);
    /// UI thread: the window handles the message before this returns.
    static void SendWindowMsg(WindowRef window, std::uint32_t message, std::intptr_t wParam = 0,
                              std::intptr_t lParam = 0);
};

}  // namespace vorlane
