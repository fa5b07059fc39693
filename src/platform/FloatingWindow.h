#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vorlane::platform {

/// An empty native window for foreign code to draw in, such as a plug-in's editor. What is embedded stays
/// usable while a modal window runs. UI thread only.
class FloatingWindow {
public:
    /// Both are called from the event loop, and may destroy the window.
    struct Events {
        std::function<void()> onClose;  ///< The user asks to close the window.
        std::function<void()> onIdle;   ///< Some thirty times a second while the window is shown.
    };

    virtual ~FloatingWindow() = default;

    /// The X11 window to embed into.
    virtual std::uintptr_t NativeId() = 0;

    /// In the screen's own pixels.
    virtual void Resize(int width, int height) = 0;
    virtual void Show() = 0;
};

struct FloatingWindowRequest {
    std::string title;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    FloatingWindow::Events events;
};

/// Makes a hidden window, or null where the window system cannot embed.
using FloatingWindowFactory = std::function<std::unique_ptr<FloatingWindow>(const FloatingWindowRequest&)>;

}  // namespace vorlane::platform
