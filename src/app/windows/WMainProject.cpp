// How projects come and go in the main window.

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "app/Alerts.h"
#include "app/Globals.h"
#include "app/MainMessages.h"
#include "app/views/XKeymap.h"
#include "app/windows/WMain.h"
#include "fileio/SampLoader.h"
#include "toolkit/CFileNav.h"
#include "toolkit/controls/XEditBox.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XProgress.h"
#include "toolkit/controls/XTextBox.h"
#include "util/Text.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

constexpr int kVerificationJob = 255;
constexpr std::string_view kMissingSamples = "Missing samples";
/// How many of the samples that cannot be read the warning names.
constexpr std::size_t kMissingNamesShown = 3;

/// A reason that a question can follow: it ends with a full stop.
std::string Sentence(std::string reason) {
    if (!reason.empty() && !reason.ends_with('.')) reason += '.';
    return reason;
}

/// "2 recorded samples cannot be read: Song63_c3.wav, Song127_c3.wav. ..."
std::string DescribeMissing(const std::vector<std::string>& paths) {
    std::string names;
    for (std::size_t i = 0; i < std::min(paths.size(), kMissingNamesShown); ++i) {
        names += (i > 0 ? ", " : "") + std::filesystem::path(paths[i]).filename().string();
    }
    if (paths.size() > kMissingNamesShown) names += Format(" and %zu more", paths.size() - kMissingNamesShown);
    if (paths.size() == 1) {
        return "1 recorded sample cannot be read: " + names +
               ". It counts as not recorded until its file is back and the project is opened again.";
    }
    return Format(
        "%zu recorded samples cannot be read: %s. They count as not recorded until their files are back and "
        "the project is opened again.",
        paths.size(), names.c_str());
}

CFileNav ProjectDialog(WindowRef owner) {
    CFileNav dialog(owner);
    dialog.AddExtension("Vorlane project", "vlp");
    return dialog;
}

}  // namespace

bool WMain::ProjectNew() {
    DisplaySample(kNone, kNone);
    CFileNav dialog = ProjectDialog(GetHandle());
    if (!SaveBeforeLeaving() || !dialog.UserSaveFile("Save project to...")) return false;

    ForgetProject();
    g_vlp->Create(dialog.GetFullPath(0));
    UpdateRecentFiles(g_vlp->GetFullPath());
    keymap_->SetProgram(g_vlp->GetProgram(0));
    ProjectGetPrefs();
    RepairProjectDevices();
    std::ignore = OpenProjectPlugin();  // there is none yet: this closes the previous project's

    RunWProject();
    DisplayProject();
    MapLock(false, false);
    return true;
}

bool WMain::ProjectOpen() {
    DisplaySample(kNone, kNone);
    CFileNav dialog = ProjectDialog(GetHandle());
    return SaveBeforeLeaving() && dialog.UserOpenFile("Open Vorlane project") && LoadProject(dialog.GetFullPath(0));
}

bool WMain::ProjectOpen(const std::string& path) {
    return SaveBeforeLeaving() && LoadProject(path);
}

/// Whether the open project may go: it is saved, or the user gives up its changes.
bool WMain::SaveBeforeLeaving() {
    if (!program_ || g_vlp->Save()) return true;
    return AskYesNo(GetHandle(), kCannotSaveProject, Sentence(g_vlp->GetError()) + " Go on, and lose the changes?");
}

bool WMain::LoadProject(const std::string& path) {
    ForgetProject();
    if (!g_vlp->Load(path)) {
        DisplayMapping(true, true);  // the keys and layers of the empty project that the failure leaves
        DisplayWarning("Error: Cannot load this project", "There was an error reading this file");
        return false;
    }
    g_vlp->RemoveLeftoverTakes();  // of a run that ended in a crash
    ProjectSetPrefs();
    UpdateRecentFiles(g_vlp->GetFullPath());
    StartVerification();
    return true;
}

/// Lets go of everything that points into the project, which is about to be replaced.
void WMain::ForgetProject() {
    Kill();
    verification_.reset();
    SetCursor(XCursor::kArrow);
    progress_->SetValue(0);

    program_ = nullptr;
    keymap_->SetProgram(nullptr);
    SelectSample(kNone, kNone);
    UpdateProgramList();
    EnableProjectControls(false);
    MapLock(true, true);
    for (XControl* box : std::initializer_list<XControl*>{status_, projectName_, lowNote_, highNote_, programName_,
                                                          bank_, patch_, pluginName_}) {
        box->SetLabel("");
    }
}

void WMain::UpdateRecentFiles(const std::string& path) {
    if (!path.empty()) g_prefs->AddRecentPath(path);
    recentMenu_->DeleteAllItems();
    for (int i = 0; i < g_prefs->PathCount(); ++i) recentMenu_->AddMenuItem(g_prefs->GetFileName(i), kFirstRecent + i);
}

// Verification: the files may have been edited or removed since the project was saved.

void WMain::StartVerification() {
    verification_.emplace();
    for (int index = 0; index < g_vlp->ProgramCount(); ++index) {
        VlpProg& program = *g_vlp->GetProgram(index);
        for (const auto [key, velocity] : g_vlp->Cells()) {
            if (!program.IsRecorded(key, velocity)) continue;
            VlpSamp& sample = program.GetSample(key, velocity);
            verification_->push_back({&sample, program.SamplePath(key, velocity), sample, sample.GetChecksum()});
        }
    }
    SetCursor(XCursor::kWait);
    status_->SetLabel("Verifying samples...");
    Start(kVerificationJob);
}

void WMain::SampleCheck::ReadFile() {
    const std::int32_t recordedSize = format.size;
    SampLoader loader;
    readable = loader.Open(path, format) && format.size > 0;
    if (!readable) return;

    const std::uint32_t found = checksum != 0 ? ZelFileChecksum(path, VlpSamp::kChecksumWords) : 0;
    if (format.size == recordedSize && found == checksum) return;

    // This is other audio than was measured, and normalising it by the old peaks could clip it.
    checksum = found;
    format.peakLeft = format.peakRight = 0;
    readable = loader.UpdatePeak();
}

void WMain::OnRun() {
    const auto total = std::ssize(*verification_);
    for (int done = 0; SampleCheck & check : *verification_) {
        CheckPoint();
        PostWindowMsg(GetHandle(), kMainVerifyProgress, ++done, total);
        check.ReadFile();
    }
    PostWindowMsg(GetHandle(), kMainVerifyProgress, 0, total);
}

void WMain::ShowVerification(int done, int total) {
    if (!verification_) return;  // from a project that has gone since
    progress_->SetValue(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0);
    if (done > 0) return;

    Join();
    std::vector<std::string> missing;
    for (const SampleCheck& check : *verification_) {
        if (check.readable) {
            static_cast<SampleFormat&>(*check.sample) = check.format;
            check.sample->SetChecksum(check.checksum);
            check.sample->Verify();
        } else {
            check.sample->SetAside();  // the file may be back next time: a disk that is not mounted, a moved folder
            missing.push_back(check.path);
        }
    }
    verification_.reset();
    status_->SetLabel("");
    SetCursor(XCursor::kArrow);
    DisplayProject();
    MapLock(true, true);
    if (!missing.empty()) DisplayWarning(kMissingSamples, DescribeMissing(missing));
}

void WMain::DisplayProject() {
    // The ports first: showing a program selects its patch on the sound source.
    const bool audioWorks = OpenProjectAudio();
    const bool midiWorks = OpenProjectMidi();
    const bool pluginWorks = OpenProjectPlugin();
    g_mbus->AddReceiver(this);

    g_vlp->UpdateKeyRange();
    g_vlp->UpdateVelRange();
    projectName_->SetLabel(g_vlp->GetName());
    pluginName_->SetLabel(pluginWorks ? g_vlp->settings.midi.plugin : "");
    DisplayProgram(g_vlp->ProgramIndex());
    UpdateProgramList();
    DisplayMapping(true, true);

    if (!audioWorks || !midiWorks || !pluginWorks) RunWProject();
    EnableProjectControls(true);
    AudioOn();
}

void WMain::EnableProjectControls(bool enabled) {
    for (const int command : {kSaveProject, kRecord, kAutoLoop, kPlayer, kConvertAll}) {
        toolBar_->EnableButton(command, enabled);
    }
    UpdateConvertButton();
    for (XControl* frame : {projectFrame_, programFrame_, pluginFrame_}) frame->SetEnabled(enabled);
    enabled ? GroupEnable(kMappingGroup) : GroupDisable(kMappingGroup);
}

}  // namespace vorlane
