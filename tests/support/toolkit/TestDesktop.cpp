/*
 * Plays the user whenever the program waits for one. A modal loop blocks its caller, so the work
 * on the window is queued first and runs inside that loop; menus and file dialogs are answered at
 * once. Alerts have a queue apart from the scripts for other modal windows, and answers still
 * queued at the end are reported by the destructor.
 */
#include "support/toolkit/TestDesktop.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include "support/toolkit/User.h"

namespace vorlane::test {
namespace {

// The queue must not be empty. The answer is removed before it is used, so a script that opens
// another modal window leaves the next script for that one.
template <class Answer>
Answer TakeFirst(std::deque<Answer>& answers) {
    Answer first = std::move(answers.front());
    answers.pop_front();
    return first;
}

}  // namespace

TestDesktop::~TestDesktop() {
    EXPECT_EQ(scripts_.size(), 0u) << "a modal window never opened";
    EXPECT_EQ(alertAnswers_.size(), 0u) << "an alert never opened";
    EXPECT_EQ(menuAnswers_.size(), 0u) << "a pop-up menu never opened";
    EXPECT_EQ(fileAnswers_.size(), 0u) << "a file dialog never opened";
    EXPECT_FALSE(unansweredAlert_) << "unexpected alerts: " << testing::PrintToString(alerts_);
}

std::vector<std::string> TestDesktop::TakeAlerts() {
    // Taking the alerts counts as expecting them, so the destructor no longer complains.
    unansweredAlert_ = false;
    return std::exchange(alerts_, {});
}

void TestDesktop::RunModalLoop(platform::Window& window) {
    XWindow* const owner = *std::ranges::find(XWindow::GetWindows(), &window, &XWindow::GetNativeWindow);
    // The window is looked up again by its handle because it may be gone or hidden when the call
    // runs.
    CallLater([this, handle = owner->GetHandle()] {
        XWindow* const modal = XWindow::GetWindowFromHandle(handle);
        if (modal && modal->IsVisible()) WorkModalWindow(*modal);
    });
    QtWindowSystem::RunModalLoop(window);
}

void TestDesktop::WorkModalWindow(XWindow& window) {
    const bool failedBefore = testing::Test::HasFailure();
    if (auto* const alert = dynamic_cast<XAlert*>(&window)) {
        WorkAlert(*alert);
    } else if (scripts_.empty()) {
        ADD_FAILURE() << "unexpected modal window: " << window.GetTitle();
    } else {
        TakeFirst(scripts_)(window);
    }

    // After a failure there is no point in waiting.
    if (!failedBefore && !testing::Test::HasFailure()) {
        EXPECT_TRUE(RunUntil([&] { return !window.IsVisible(); })) << window.GetTitle() << " stays open";
    }
    // Closing it lets the modal loop end even when the script failed.
    if (window.IsVisible()) window.Close(false);
}

void TestDesktop::WorkAlert(XAlert& alert) {
    alerts_.push_back(alert.GetMessage());
    if (alertAnswers_.empty()) {
        unansweredAlert_ = true;
        return PressKey(alert, kKeyEnter);
    }
    const std::string label = TakeFirst(alertAnswers_);
    XControl* const button = FindLabeled(alert, label);
    // A failure returns from this method alone; `WorkModalWindow` then closes the alert.
    ASSERT_NE(button, nullptr) << "no button \"" << label << "\" in the alert: " << alert.GetMessage();
    Click(*button);
}

std::optional<int> TestDesktop::PopUpMenu(platform::Window& /*window*/, std::span<const platform::MenuItem> items,
                                          XPoint position) {
    lastMenuPosition = position;
    lastMenu.clear();
    for (const platform::MenuItem& item : items) {
        lastMenu.push_back(item.kind == platform::MenuItem::Kind::kSeparator ? "-" : item.text);
    }
    if (menuAnswers_.empty()) {
        ADD_FAILURE() << "unexpected pop-up menu: " << testing::PrintToString(lastMenu);
        return std::nullopt;
    }

    const std::optional<std::string> answer = TakeFirst(menuAnswers_);
    if (!answer) return std::nullopt;
    const auto found = std::ranges::find(lastMenu, *answer);
    // Separators count: with the items Cut, - and Paste, the answer Paste gives 2. Of equal labels
    // the first is chosen.
    if (found != lastMenu.end()) return static_cast<int>(found - lastMenu.begin());
    ADD_FAILURE() << "no item \"" << *answer << "\" in " << testing::PrintToString(lastMenu);
    return std::nullopt;
}

std::vector<std::string> TestDesktop::ChooseFiles(const platform::FileRequest& request) {
    // Noted before an answer is sought, so a request without one is kept too.
    fileRequests.push_back(request);
    if (!fileAnswers_.empty()) return TakeFirst(fileAnswers_);
    ADD_FAILURE() << "unexpected file dialog: " << request.title;
    return {};
}

}  // namespace vorlane::test
