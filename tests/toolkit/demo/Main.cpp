// A window with the simple controls, which prints whatever reaches it.

#include <cstdio>
#include <memory>
#include <string>

#include "platform/qt/QtWindowSystem.h"
#include "toolkit/CFileNav.h"
#include "toolkit/XApp.h"
#include "toolkit/XWindow.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XCheckMark.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XLabel.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XText.h"
#include "toolkit/controls/XTitle.h"
#include "util/Text.h"

namespace vorlane {
namespace {

enum DemoCommand { kAbout = 1, kNew, kSave, kButton, kCombo };

void Say(const std::string& line) {
    std::puts(line.c_str());
    std::fflush(stdout);
}

class DemoWindow : public XWindow {
public:
    DemoWindow() : XWindow(50, 50, kWindowResizable | kWindowCloseBox) {
        SetTitle("Toolkit demo");
        SetSize(400, 200);
    }

private:
    void OnCreate() override {
        AddMacMenuItem("About...", kAbout);
        StdMenu* file = CreateMenuBar()->AddMenu("File");
        file->AddMenuItem("New", kNew);
        file->AddMenuItem("Save", kSave);
        CreateToolBar()->AddItem("New", "tb_new.png", kNew);

        XPane* pane = Add<XPane>({0, 0, 0, 0});
        pane->AttachTo(kAttachAll);
        pane->SetFrame(true);
        pane->SetBackColor({110, 115, 136});
        pane->SetGridColor({113, 118, 140});
        pane->Add<XTitle>({0, 1, 0, 20})->SetLabel("Patch List");
        pane->Add<XLabel>({10, 30, 70, 45}, "Bank/Prog.");
        pane->Add<XCheckMark>({80, 27, 105, 48});
        pane->Add<XCheckMark>({110, 27, 135, 48})->SetValue(false);
        pane->Add<XText>({10, 55, 200, 130}, "Some samples have not been recorded, so the program stays as it is.")
            ->SetTransparent();
        pane->Add<XButton>({-100, -30, -10, -10}, kButton, "Settings");
        XCombo* combo = pane->Add<XCombo>({10, -30, 150, -15}, kCombo);
        combo->AddItem("44100 Hz");
        combo->AddSeparator();
        combo->AddItem("Rhythm & (blues);");
        combo->SetValue(0);
    }

    void OnCommand(int command, int a, int /*b*/) override {
        Say(Format("command %d %d", command, a));
        if (command != kSave) return;
        CFileNav dialog(GetHandle());
        dialog.AddExtension("Vorlane project", "vlp");
        Say(dialog.UserSaveFile("Save project to...") ? "save " + dialog.GetFullPath(0) : "cancelled");
    }

    bool OnKeyDown(int key, int modifiers) override {
        Say(Format("key %d %d", key, modifiers));
        return true;
    }

    void OnClose() override {
        Say("close");
        Command(kQuitCommand, 0);
    }
};

class DemoApp : public XApp {
    void OnStart() override {
        window_ = std::make_unique<DemoWindow>();
        window_->Show();
    }

    void OnExit() override {
        window_.reset();
        Say("exit");
    }

    std::unique_ptr<DemoWindow> window_;
};

}  // namespace
}  // namespace vorlane

int main() {
    vorlane::platform::QtWindowSystem desktop;
    vorlane::DemoApp app;
    app.Init();
    return EXIT_FAILURE;  // the quit command does not come back here
}
