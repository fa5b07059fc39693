/*
 * Runs the whole program against replaceable back ends and drives its main window as a user would.
 * The constructor fills `project`; Open() saves it, answers the file dialog with its path and
 * waits until the load has ended. The helpers reach the window through `app`, so they need Start()
 * or Open() first.
 */
#pragma once

#include <optional>

#include "app/CMainApp.h"
#include "app/MainMessages.h"
#include "app/windows/WMain.h"
#include "support/app/AppTest.h"

namespace vorlane::test {

/// The whole program on a fresh machine, with a project of two keys and two velocities ready to be opened.
class MainWindowTest : public FreshMachineTest {
protected:
    static constexpr int kFrames = 20001;

    struct App : CMainApp {
        using CMainApp::CMainApp;
        using CMainApp::main_;
        using CMainApp::OnStart;
    };

    MainWindowTest() {
        project.Map({60, 64}, {63, 127});
        project.RecordTones(project.Program(), kFrames);
    }

    // emplace() destroys an earlier program before it builds the next.
    void Start(BackEnds backEnds) { app.emplace(std::move(backEnds)).OnStart(); }
    WMain& Main() { return *app->main_; }
    bool HasQuit() const { return desktop.ended && !app->main_; }

    /// Starts the program if need be, and waits until it shows `project`.
    void Open() {
        if (!app) Start(GetBackEnds());
        SaveProject();
        desktop.AnswerFileDialog({project.GetFullPath()});
        ClickToolBar(Main(), "Open");
        AwaitProject();
    }
    void AwaitProject() {
        // A fatal failure here returns from this function only, so the calling test goes on.
        ASSERT_TRUE(RunUntil([&] { return IsToolBarButtonEnabled(Main(), "Record"); }));
    }
    void CloseNextWindow() {
        desktop.WhenModal([](XWindow& window) { window.Close(true); });
    }

    XControl& Control(int command) { return *FindControl(Main(), command); }
    const std::string& Text(int command) { return Control(command).GetLabel(); }
    void Enter(int command, std::string_view text) {
        // Emptied first, so that the typed text replaces the old label instead of joining it.
        Control(command).SetLabel("");
        Click(Control(command));
        Type(Main(), text);
        PressKey(Main(), kKeyEnter);
    }
    void Tell(MainMessage message, int a, int b) { XMessenger::SendWindowMsg(Main().GetHandle(), message, a, b); }
    static VlpSamp& Sample(int key, int velocity) { return g_vlp->CurrentProgram()->GetSample(key, velocity); }

    std::optional<App> app;
};

}  // namespace vorlane::test
