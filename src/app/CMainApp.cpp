/*
 * Runs the start and the end of the program, with the main window living in between.
 */
#include "app/CMainApp.h"

#include <tuple>
#include <utility>

#include "app/Alerts.h"
#include "app/Globals.h"
#include "app/Palette.h"
#include "app/windows/WMain.h"

namespace vorlane {

CMainApp::CMainApp(BackEnds backEnds) : backEnds_(std::move(backEnds)) {}

// Defined here because the header only declares WMain, and the unique_ptr needs the whole class to
// delete it.
CMainApp::~CMainApp() = default;

void CMainApp::OnStart() {
    RegisterControlColors(*this);
    std::ignore = g_memory->SetSize(MemoPool::kDefaultSize);  // whoever needs the pool reports that it is missing
    // Loaded before the main window is made, so that its constructor can already use them.
    g_prefs->LoadPreferences(CMyPrefs::kName);
    g_prefs->LoadMappingTemplates();

    main_ = std::make_unique<WMain>(backEnds_);
    main_->Show();
}

void CMainApp::OnExit() {
    main_.reset();
    // Saving is tried even with an empty list, but then a failure loses nothing and stays silent.
    if (!g_prefs->SaveMappingTemplates() && g_prefs->templates.Size() > 0) {
        ShowWarning(WindowRef::kNone, "Error: Cannot save the mapping templates", g_prefs->GetError());
    }
}

}  // namespace vorlane
