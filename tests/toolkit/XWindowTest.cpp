/*
 * Tests windows as a whole: modal runs and their results, messages from other threads, saved
 * positions, menus, the tool bar and quitting. Dialog logs the calls it gets and closes on a
 * command, so the log and the result of ShowModal show what happened. ShowModal returns only when
 * the dialog closes; whatever has to happen meanwhile is handed to desktop.WhenModal beforehand.
 * App owns a main window for the quit test and counts its exits.
 */
#include <thread>

#include "Probe.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/XApp.h"
#include "toolkit/XWaitCursor.h"
#include "toolkit/XWindow.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XLabel.h"

namespace vorlane::test {
namespace {

using namespace std::chrono_literals;
using Window = ToolkitTest;

/// Writes down its life, and closes on any command with whether that is 1.
class Dialog : public XWindow {
public:
    explicit Dialog(int flags = kWindowCentered) : XWindow(1, 1, flags) { SetSize(200, 100); }

    Log log;
    bool closesAtOnce = false;
    bool mayClose = true;
    // Must be set before the timer starts, because calling an empty std::function throws.
    std::function<void()> onTimer;

private:
    void OnCreate() override { log.push_back("create"); }
    void OnShow() override {
        log.push_back("show");
        // Closes from inside the show call, before a modal run has begun to wait.
        if (closesAtOnce) Close(true);
    }
    void OnControlMouseDown(int command) override { log.push_back(Format("down %d", command)); }
    void OnControlMouseUp(int command) override { log.push_back(Format("up %d", command)); }
    void OnCommand(int command, int /*a*/, int /*b*/) override {
        // Quit is left out here; it would otherwise close the dialog with false like any command
        // but 1.
        if (command != kQuitCommand) Close(command == 1);
    }
    void OnTimer() override { onTimer(); }
    bool OnCloseRequest() override { return mayClose; }
    void OnClose() override { log.push_back("close"); }
};

class App : public XApp {
public:
    std::unique_ptr<Dialog> main;
    int exits = 0;

private:
    void OnStart() override {}
    void OnExit() override {
        // The window goes first, so main is null once the application has quit.
        main.reset();
        ++exits;
    }
};

TEST_F(Window, ModalResultComesFromTheKeysTheButtonsOrTheCloseBox) {
    // The key is captured by value, since the script runs after this function has returned.
    const auto press = [](int key) { return [key](XWindow& dialog) { PressKey(dialog, key); }; };
    const struct {
        const char* name;
        int flags;
        bool swappedButtons;
        TestDesktop::Script action;
        bool result;
    } cases[] = {
        {"Enter", 0, false, press(kKeyEnter), true},
        {"Escape", 0, false, press(kKeyEscape), false},
        {"default button", 0, true, press(kKeyEnter), false},
        {"cancel button", 0, true, press(kKeyEscape), true},
        {"close box", kWindowCloseBox, false, ClickCloseBox, true},
        {"window manager, without a close box", 0, false, ClickCloseBox, false},
    };
    for (const auto& c : cases) {
        Dialog dialog(c.flags);
        if (c.swappedButtons) {
            // The default button sends 2 and the cancel button 1, the reverse of what the keys
            // give by themselves. The swapped results show that the button decides when there is
            // one.
            dialog.SetDefault(dialog.Add<XButton>({0, 0, 49, 19}, 2));
            dialog.SetCancel(dialog.Add<XButton>({50, 0, 99, 19}, 1));
        }
        desktop.WhenModal(c.action);
        EXPECT_EQ(dialog.ShowModal(WindowRef::kNone), c.result) << c.name;
    }
}

TEST_F(Window, IsCreatedOnceHoweverItIsClosedAndShownAgain) {
    Dialog dialog(kWindowCloseBox);
    XButton* ok = dialog.Add<XButton>({0, 0, 49, 19}, 1);
    Probe* silent = dialog.Add<Probe>({50, 0, 99, 19});
    dialog.Show();
    // Escape closes only a modal dialog, so it leaves no entry in the log. Neither does the click
    // on the probe, which has no command id.
    PressKey(dialog, kKeyEscape);  // not modal
    Click(*silent);
    ClickCloseBox(dialog);
    EXPECT_FALSE(dialog.IsVisible());
    dialog.Show();
    Click(*ok);
    dialog.closesAtOnce = true;
    EXPECT_TRUE(dialog.ShowModal(WindowRef::kNone));
    // One create stands against three shows. The last close comes from within the show, and
    // ShowModal must still return its result instead of waiting.
    EXPECT_EQ(dialog.log, (Log{"create", "show", "close", "show", "down 1", "up 1", "close", "show", "close"}));
}

TEST_F(Window, MessagesFromManyThreadsArriveInOrderDuringAModalRun) {
    constexpr int kSenders = 4;
    constexpr int kEach = 5000;
    window.Show();
    std::vector<std::jthread> senders;
    Dialog dialog;
    dialog.onTimer = [&] {
        // Checked on each tick of the timer; a lost message would keep the dialog open.
        if (window.messages.size() == kSenders * kEach) dialog.Close(true);
    };
    desktop.WhenModal([&](XWindow&) {
        dialog.StartTimer(1ms);
        for (int sender = 0; sender < kSenders; ++sender) {
            // The threads take a copy of the handle and do not touch the window object.
            senders.emplace_back([sender, handle = window.GetHandle()] {
                for (int i = 0; i < kEach; ++i) XMessenger::PostWindowMsg(handle, sender, i);
            });
        }
    });
    ASSERT_TRUE(dialog.ShowModal(window.GetHandle()));

    std::vector<int> next(kSenders);
    // Threads may mix, but the messages of one sender must count up from 0 without a gap, so there
    // is a counter for each.
    for (const Sent& message : window.messages) ASSERT_EQ(message.a, next[message.id]++);
}

TEST_F(Window, MessagesKeepComingWhileOneOfThemShowsADialog) {
    class Asking : public RecordingWindow {
        void OnMessage(std::uint32_t message, std::intptr_t /*a*/, std::intptr_t /*b*/) override {
            // This handler does not return until the dialog closes, and only message 2 closes it.
            // The modal run must therefore deliver messages while an earlier one is still being
            // handled.
            if (message == 1) answer = dialog_.ShowModal(GetHandle());
            if (message == 2) dialog_.Close(true);
        }
        Dialog dialog_;

    public:
        std::optional<bool> answer;
    } asking;
    asking.Show();
    // The script does nothing, so that the dialog is left for message 2 to close.
    desktop.WhenModal([](XWindow&) {});
    XMessenger::PostWindowMsg(asking.GetHandle(), 1);
    XMessenger::PostWindowMsg(asking.GetHandle(), 2);
    EXPECT_TRUE(RunUntil([&] { return asking.answer.has_value(); }));
    EXPECT_EQ(asking.answer, true);
}

TEST_F(Window, OpensWhereItWasSavedIfThatIsOnAScreen) {
    // Given as x, y, width and height. Centring the 200 by 100 dialog on the first gives (1000 -
    // 200) / 2 = 400 and 30 + (770 - 100) / 2 = 365.
    desktop.screens = {{0, 30, 1000, 770}, {1000, 0, 1000, 800}};
    const struct {
        XPos saved;
        XPoint position;
    } cases[] = {
        {{}, {400, 365}},  // nothing saved: centred
        {{1500, 100, 1700, 200}, {1500, 100}},
        {{1900, 750, 2100, 850}, {1900, 750}},  // partly off, but within reach
        {{3000, 100, 3200, 200}, {800, 100}},
        {{-500, -500, -300, -400}, {0, 30}},
        {{1200, -50, 1400, 50}, {1200, 0}},
    };
    // Copied, because AutoPosition takes a pointer to bounds that can be changed. The copy is made
    // before the dialog and so outlives it.
    for (auto [saved, position] : cases) {
        Dialog dialog;
        dialog.AutoPosition(&saved);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.GetPosition(), position) << saved.left;
    }
}

TEST_F(Window, SavedBoundsComeBackUnchangedAndControlsFollow) {
    XPos saved;
    // Only the first round resizes and moves the window. The other two open it from the saved
    // bounds, where a frame or menu bar counted wrongly would add up from round to round.
    for (const int growth : {40, 0, 0}) {
        RecordingWindow main;
        main.CreateMenuBar()->AddMenu("File");
        Probe* pane = main.Add<Probe>({0, 0, 0, 0});
        pane->AttachTo(kAttachAll);
        main.AutoPosition(&saved);
        main.Show();
        ResizeWindow(main, growth, growth);
        if (growth != 0) main.SetPosition(120, 90);
        // The window starts with 400 by 300 and grows by 40, and the attached pane fills it.
        EXPECT_EQ(pane->GetWindowRect(), XRect(0, 0, 439, 339));
        main.Close(true);
        EXPECT_EQ((XPoint{saved.left, saved.top}), (XPoint{120, 90}));
    }
}

TEST_F(Window, DialogIsCenteredOnItsParentAndEndsTheBusyCursor) {
    window.Show();
    Dialog dialog;
    const XWaitCursor busy;
    EXPECT_EQ(GetCursor(window), XCursor::kWait);
    ASSERT_TRUE(dialog.Create());
    // The middle of a screen of 1920 by 1080: (1920 - 200) / 2 and (1080 - 100) / 2.
    EXPECT_EQ(dialog.GetPosition(), (XPoint{860, 490}));

    Dialog child(kWindowCentered | kWindowPlain);
    desktop.WhenModal([&](XWindow&) {
        // The parent is 200 larger in both directions, which leaves 100 on each side.
        EXPECT_EQ(child.GetPosition(), (XPoint{window.GetPosition().x + 100, window.GetPosition().y + 100}));
        // The wait cursor object is still in scope here, so the arrow comes from the dialog having
        // opened.
        EXPECT_EQ(GetCursor(child), XCursor::kArrow);
        child.Close(true);
    });
    child.ShowModal(window.GetHandle());
}

TEST_F(Window, MenusAndToolBarSendTheirCommandsAndTakeNoRoom) {
    StdMenu* file = window.CreateMenuBar()->AddMenu("File");
    StdMenu* recent = file->AddMenu("Recent");
    recent->AddMenuItem("Old.vlp", 104);
    file->AddMenuSeparator();
    file->AddMenuItem("Save", 102);
    window.AddMacMenuItem("About", 217);
    StdToolBar* tools = window.CreateToolBar();
    tools->AddItem("New", "missing.png", 100);
    tools->AddSeparator();
    tools->AddItem("Record", "missing.png", 202);
    window.Show();
    HandleEvents();
    // Still the full 400 by 300 with both bars in place, so controls need not allow for them.
    EXPECT_EQ(window.GetWindowRect(), XRect(0, 0, 399, 299));
    EXPECT_EQ(GetMenuItems(window, ""), (Log{"Vorlane", "File"}));
    EXPECT_EQ(GetMenuItems(window, "Vorlane"), (Log{"About", "-", "Quit"}));
    // Record is the third entry because the separator counts as one.
    EXPECT_EQ(tools->GetItems().back().identifier, "com.zel.toolbar.c");

    recent->DeleteAllItems();
    recent->AddMenuItem("R&B.vlp", 105);
    // The menu is refilled after it was shown, and the & in the name is kept as text.
    EXPECT_EQ(GetMenuItems(window, "File/Recent"), Log{"R&B.vlp"});
    ChooseMenuItem(window, "File/Recent/R&B.vlp");
    ChooseMenuItem(window, "Vorlane/About");
    tools->DisableButton(202);
    ClickToolBar(window, "Record");
    ClickToolBar(window, "New");
    // Record is disabled, so the click on it sends nothing.
    EXPECT_EQ(window.TakeCommands(), (SentList{{105}, {217}, {100}}));
}

TEST_F(Window, ADoubleClickInTheToolBarOpensOneDialog) {
    class Opening : public RecordingWindow {
        void OnCommand(int /*command*/, int /*a*/, int /*b*/) override {
            // Counted before the dialog opens, so that a second command arriving during the modal
            // run would show.
            if (++commands == 1) Dialog().ShowModal(GetHandle());
        }

    public:
        int commands = 0;
    } main;
    main.CreateToolBar()->AddItem("Record", "missing.png", 202);
    main.Show();
    desktop.WhenModal([](XWindow& dialog) {
        // Lets the second click arrive while the dialog is open, which is when it must be dropped.
        HandleEvents();
        dialog.Close(true);
    });
    ClickToolBar(main, "Record", 2);
    EXPECT_EQ(main.commands, 1);
}

TEST_F(Window, QuitClosesTheWindowFirstUnlessItRefuses) {
    App app;
    app.main = std::make_unique<Dialog>(kWindowCloseBox);
    app.main->CreateMenuBar();
    app.main->Show();

    app.main->mayClose = false;
    ChooseMenuItem(*app.main, "Vorlane/Quit");
    // The menu and the close box both have to ask the window, and its refusal keeps the
    // application running.
    ClickCloseBox(*app.main);
    EXPECT_TRUE(app.main->IsVisible());
    EXPECT_FALSE(desktop.ended);

    app.main->mayClose = true;
    ChooseMenuItem(*app.main, "Vorlane/Quit");
    // From here on the main window no longer exists; only the application and the desktop can be
    // asked.
    EXPECT_EQ(app.exits, 1);
    EXPECT_TRUE(desktop.ended);
}

TEST_F(Window, ControlsTakeTheColorsRegisteredForTheirClass) {
    App app;
    app.SetControlColor(kControlPart::kText, kWhite);  // no class yet
    app.RegisterControl("XLabel");
    app.SetControlColor(kControlPart::kBack, {93, 98, 116});
    app.RegisterControl("XLabel");
    app.SetControlColor(kControlPart::kText, kWhite);

    const XLabel* label = window.Add<XLabel>({0, 0, 9, 9});
    EXPECT_EQ(label->GetBackColor(), XColor(93, 98, 116));
    // White was set once before any class was registered and once after XLabel was registered
    // again. Neither reaches the label, which keeps its default text colour, while the background
    // set after the first registration does.
    EXPECT_EQ(label->GetTextColor(), XColor(100, 255, 100));
    // A class that was not registered keeps its own colours.
    EXPECT_EQ(window.Add<XButton>({0, 0, 9, 9}, 1)->GetBackColor(), XColor(180, 180, 200));
    EXPECT_EQ(XApp::GetClassKey("XTextBox"), 0x000A162Cu);
}

}  // namespace
}  // namespace vorlane::test
