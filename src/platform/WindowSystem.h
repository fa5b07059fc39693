#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Window.h"

namespace vorlane::platform {

struct FileFilter {
    std::string description;
    std::string extension;  ///< Without the dot.
};

struct FileRequest {
    enum class Kind { kOpenOne, kOpenSeveral, kSave, kFolder };

    Kind kind = Kind::kOpenOne;
    std::string title;
    std::string folder;  ///< Where to start; when it does not exist, the user's documents or home.
    std::vector<FileFilter> filters;
};

/// Calls a function at intervals for as long as it exists. The function may destroy it.
class Timer {
public:
    virtual ~Timer() = default;
};

/// The desktop that the program runs on. One exists at a time, and it outlives every window and timer.
/// The thread that made it is the UI thread, and the only one that may use it.
class WindowSystem {
public:
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;
    virtual ~WindowSystem() { current_ = nullptr; }

    static WindowSystem& Get() { return *current_; }

    /// Handles events until the desktop session ends.
    virtual void Run() = 0;
    /// Handles events until the window is hidden or destroyed.
    virtual void RunModalLoop(Window& window) = 0;
    /// Leaves the desktop and ends the process with status 0. Static objects are destroyed as usual.
    virtual void EndProcess() = 0;

    /// Calls the function once, from whichever event loop runs next.
    virtual void CallLater(std::function<void()> function) = 0;
    /// Calls the function whenever the descriptor is readable, in modal loops too. Replaces the previous watch.
    virtual void WatchDescriptor(int descriptor, std::function<void()> function) = 0;
    virtual std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds interval, std::function<void()> function) = 0;

    /// A hidden window; null when the desktop refuses.
    virtual std::unique_ptr<Window> CreateWindow(WindowStyle style, WindowEvents& events) = 0;
    /// The part of each screen that windows may cover, the main screen first.
    virtual std::vector<Rect> GetScreens() const = 0;

    /// Null when the file is missing or no PNG picture.
    virtual std::unique_ptr<Picture> LoadPicture(const std::string& path) = 0;
    virtual int GetTextWidth(std::string_view text, Font font) = 0;

    /// Waits for the user's choice, and returns the item's index. `position` is on the screen.
    virtual std::optional<int> PopUpMenu(Window& window, std::span<const MenuItem> items, Point position) = 0;
    /// Waits for the user's choice; empty when cancelled. Overwriting is for the caller to confirm.
    virtual std::vector<std::string> ChooseFiles(const FileRequest& request) = 0;

    /// Shows the busy cursor over all windows, until it is taken back or the user is asked something.
    virtual void SetBusy(bool busy) = 0;
    virtual std::string GetClipboardText() = 0;
    /// Opens a URL, or a file given by its absolute path, with the program that the user has chosen for it. When
    /// `failed` is given, it is called later if no program opens it.
    virtual void OpenUrl(const std::string& url, std::function<void()> failed) = 0;

protected:
    WindowSystem() { current_ = this; }

private:
    static inline WindowSystem* current_ = nullptr;
};

}  // namespace vorlane::platform
