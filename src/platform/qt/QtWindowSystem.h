#pragma once

#include <memory>

#include "platform/WindowSystem.h"

namespace vorlane::platform {

/// The desktop, through Qt. Make it at the start of `main`. Without a display to open, Qt ends the process.
class QtWindowSystem : public WindowSystem {
public:
    /// Without one the constructor aborts.
    static bool HasDisplay();

    QtWindowSystem();
    ~QtWindowSystem() override;

    void Run() override;
    void RunModalLoop(Window& window) override;
    void EndProcess() override;

    void CallLater(std::function<void()> function) override;
    void WatchDescriptor(int descriptor, std::function<void()> function) override;
    std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds interval, std::function<void()> function) override;

    std::unique_ptr<Window> CreateWindow(WindowStyle style, WindowEvents& events) override;
    std::vector<Rect> GetScreens() const override;

    std::unique_ptr<Picture> LoadPicture(const std::string& path) override;
    int GetTextWidth(std::string_view text, Font font) override;

    std::optional<int> PopUpMenu(Window& window, std::span<const MenuItem> items, Point position) override;
    std::vector<std::string> ChooseFiles(const FileRequest& request) override;

    void SetBusy(bool busy) override;
    std::string GetClipboardText() override;
    void OpenUrl(const std::string& url, std::function<void()> failed) override;

private:
    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace vorlane::platform
