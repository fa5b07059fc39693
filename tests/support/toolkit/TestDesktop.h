#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/QtWindowSystem.h"
#include "toolkit/XAlert.h"
#include "toolkit/XWindow.h"

namespace vorlane::test {

/// The real window system without a screen, and a user whose answers are scripted. Make it before any window.
///
/// Whatever waits for the user is answered from a queue, which is filled before the action that leads to it:
///
///     desktop.AnswerFileDialog({folder / "Piano.vlp"});
///     desktop.WhenModal([](XWindow& settings) { Click(*FindControl(settings, kOk)); });
///     ChooseMenuItem(main, "File/New Project");
///
/// A question without an answer fails the test and is cancelled. An answer that is left over fails it too.
class TestDesktop : public platform::QtWindowSystem {
public:
    using Script = std::function<void(XWindow&)>;

    ~TestDesktop() override;

    /// Works the next modal window that is no alert. It must close, by the script's doing or by itself afterwards.
    void WhenModal(Script script) { scripts_.push_back(std::move(script)); }
    /// The label of the button to click in the next alert. Without one an alert gets Enter, and the test fails unless
    /// it calls TakeAlerts.
    void AnswerAlert(std::string button) { alertAnswers_.push_back(std::move(button)); }
    /// The item to choose from the next pop-up menu; none dismisses it.
    void AnswerMenu(std::optional<std::string> item) { menuAnswers_.push_back(std::move(item)); }
    /// The paths to choose in the next file dialog; none cancels it.
    void AnswerFileDialog(std::vector<std::string> paths) { fileAnswers_.push_back(std::move(paths)); }

    /// The alerts shown since the last call, each as "title\ntext".
    std::vector<std::string> TakeAlerts();

    /// What GetClipboardText gives.
    std::string clipboard;
    /// The items of the latest pop-up menu, a separator as "-", and where on the screen it opened.
    std::vector<std::string> lastMenu;
    XPoint lastMenuPosition;
    std::vector<platform::FileRequest> fileRequests;
    std::vector<std::string> openedUrls;
    /// Whether OpenUrl also starts the desktop's opener, as the program does. The test puts one on the PATH.
    bool startsOpener = false;
    /// The quit command got as far as ending the process; here it returns instead.
    bool ended = false;

    std::vector<platform::Rect> screens{{0, 0, 1920, 1080}};

    void Run() override {}
    void RunModalLoop(platform::Window& window) override;
    void EndProcess() override { ended = true; }
    std::vector<platform::Rect> GetScreens() const override { return screens; }
    std::optional<int> PopUpMenu(platform::Window& window, std::span<const platform::MenuItem> items,
                                 XPoint position) override;
    std::vector<std::string> ChooseFiles(const platform::FileRequest& request) override;
    std::string GetClipboardText() override { return clipboard; }
    void OpenUrl(const std::string& url, std::function<void()> failed) override {
        openedUrls.push_back(url);
        if (startsOpener) QtWindowSystem::OpenUrl(url, std::move(failed));
    }

private:
    void WorkModalWindow(XWindow& window);
    void WorkAlert(XAlert& alert);

    std::deque<Script> scripts_;
    std::deque<std::string> alertAnswers_;
    std::deque<std::optional<std::string>> menuAnswers_;
    std::deque<std::vector<std::string>> fileAnswers_;
    std::vector<std::string> alerts_;
    bool unansweredAlert_ = false;
};

}  // namespace vorlane::test
