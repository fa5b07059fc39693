// The windows that run over the main window, and what it hands over to them meanwhile.

#include "app/Alerts.h"
#include "app/Globals.h"
#include "app/views/XKeymap.h"
#include "app/windows/WAbout.h"
#include "app/windows/WConvert.h"
#include "app/windows/WLooper.h"
#include "app/windows/WMain.h"
#include "app/windows/WPatchList.h"
#include "app/windows/WPlayer.h"
#include "app/windows/WProgEdit.h"
#include "app/windows/WProject.h"
#include "app/windows/WRecord.h"
#include "app/windows/WStats.h"
#include "toolkit/controls/XTextBox.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr int kMonitorBlocks = 3;

}  // namespace

void WMain::AudioOn() {
    g_bus->Stop();
    g_bus->SetMonitorBuffer(kMonitorBlocks, kMaxBlockFrames, kEngineChannels, kEngineBits);
    g_bus->EnableRecord(false);
    g_bus->EnablePlay(true);
    g_bus->SetPlaySource(&audition_);
    g_bus->Start();
}

void WMain::AudioOff() {
    audition_.Stop();
    g_bus->Stop();
}

/// A task has the buses and the project to itself: not even incoming MIDI changes the mapping under it.
void WMain::RunTask(std::unique_ptr<XWindow> task) {
    DisplaySample(kNone, kNone);
    AudioOff();
    g_mbus->RemoveReceiver(this);

    task->ShowModal(GetHandle());
    task.reset();  // its worker has ended and it has left the buses

    g_mbus->AddReceiver(this);
    AudioOn();
    keymap_->Redraw();
    UpdateConvertButton();
}

void WMain::RunTaskAndSave(std::unique_ptr<XWindow> task) {
    RunTask(std::move(task));
    SaveProjectOrWarn(GetHandle());
}

void WMain::RunWProject() {
    const std::string previousOutput = g_vlp->settings.midi.output;
    AudioOff();
    {
        WProject settings;
        settings.SetMapping(*g_vlp);
        settings.ShowModal(GetHandle());
    }
    // Another sound source has not heard of the program's patch, and the next take would be of the wrong one.
    if (program_ && g_vlp->settings.midi.output != previousOutput) program_->MidiRecall(*g_mbus);
    pluginName_->SetLabel(g_plug->IsOpen() ? g_vlp->settings.midi.plugin : "");
    DisplayBankAndProgramChange(kNone);
    DisplayMapping(true, true);
    ProjectSetPrefs();
    SaveProjectOrWarn(GetHandle());
    AudioOn();
}

void WMain::RunRecordDialog() {
    keymap_->Select(kNone, kNone);
    RunTask(std::make_unique<WRecord>());  // which saves the project itself
}

void WMain::RunPlayerDialog() {
    RunTaskAndSave(std::make_unique<WPlayer>());
}

void WMain::RunAutoLoop() {
    auto looper = std::make_unique<WLooper>();
    looper->SetSample(sample_);
    RunTaskAndSave(std::move(looper));
}

/// Takes a program's index, or MyProject::kAllPrograms.
void WMain::RunConvertDialog(int index) {
    DisplaySample(kNone, kNone);
    for (int i = 0; i < g_vlp->ProgramCount(); ++i) {
        if ((index == i || index == MyProject::kAllPrograms) && !CanConvertOrWarn(GetHandle(), i)) return;
    }
    g_vlp->MarkToConvert(index);
    RunTaskAndSave(std::make_unique<WConvert>());
}

void WMain::RunPatchList() {
    WPatchList().ShowModal(GetHandle());
    DisplayBankAndProgramChange(kNone);  // the patches may have other names now
}

void WMain::RunStatistics() {
    WStats().ShowModal(GetHandle());
}

void WMain::RunAboutDlg() {
    if (!about_) about_ = std::make_unique<WAbout>();
    about_->ShowAbout(GetHandle());
}

void WMain::RunProgramEdit(bool newProgram) {
    if (!newProgram) DisplaySample(kNone, kNone);
    WProgEdit dialog;
    dialog.SetProgName(newProgram ? Format("%s%d", g_vlp->GetName().c_str(), g_vlp->ProgramCount())
                                  : program_->GetName());
    if (!dialog.ShowModal(GetHandle())) return;

    if (newProgram) {
        DisplayProgram(g_vlp->CreateProgram(dialog.GetProgName())->GetIndex());
    } else if (g_vlp->RenameCurrentProgram(dialog.GetProgName())) {
        programName_->SetLabel(program_->GetName());
    } else {
        DisplayWarning(kCannotSaveProject, g_vlp->GetError());
    }
    UpdateProgramList();
}

}  // namespace vorlane
