// The export window's worker, and what the window does before and after it.

#include <cerrno>

#include "app/Alerts.h"
#include "app/Globals.h"
#include "app/windows/WConvert.h"
#include "export/KvsAudioVorlane.h"
#include "toolkit/controls/XProgress.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr std::int32_t kExportJob = 20;
constexpr std::string_view kFailureTitle = "Error: Cannot export";

}  // namespace

void WConvert::StartExport() {
    // A program may have lost a sample, or the mapping gained a key, since it joined the instrument.
    const MyInst& instrument = g_vlp->GetInstrument();
    for (int position = 0; position < instrument.ProgramCount(); ++position) {
        if (!CanConvertOrWarn(GetHandle(), instrument.GetProgram(position))) return;
    }
    CreateKvsBank();
    if (bank_.ProgramCount() == 0) {
        return ShowWarning(GetHandle(), kFailureTitle, "No program is marked for conversion.");
    }
    const std::string& path = g_prefs->GetOutPath();
    ExportDir folder(path);
    if (!folder.MakeSurePathExist()) {
        const std::string reason = ErrnoText(errno);
        return ShowWarning(GetHandle(), kFailureTitle, "Cannot create the folder " + path + ": " + reason + ".");
    }

    const ConversionSettings& limits = g_vlp->settings.conversion;
    job_ = {.format = format_,
            .folder = folder.GetPath(),
            .sampleFolder = WantsSampleFolder() ? "Samples" : "",
            .maxRate = limits.maxRate,
            .maxBits = limits.maxBits};
    progress_ = {};
    SetExporting(true);
    Start(kExportJob);
}

/// A program that is not fully recorded shows no mark that the user could take away, so its mark does not count.
void WConvert::CreateKvsBank() {
    bank_.ResetAll();
    bank_.CreateSampleFolder(g_vlp->SampleDir().GetPath());
    if (MyInst& instrument = g_vlp->GetInstrument(); instrument.ProgramCount() > 1) {
        bank_.AddInstrument(instrument);
        return;
    }
    for (int index = 0; index < g_vlp->ProgramCount(); ++index) {
        VlpProg& program = *g_vlp->GetProgram(index);
        if (!program.GetConvert() || !program.CanConvert()) continue;
        bank_.AddProgram(program);
        bank_.SetName(bank_.ProgramCount() == 1 ? program.GetName() : g_vlp->GetName());
    }
}

/// While the worker reads the project, only Cancel works.
void WConvert::SetExporting(bool exporting) {
    exporting_ = exporting;
    for (XControl* const frame : frames_) frame->SetEnabled(!exporting);
    convertButton_->SetEnabled(!exporting);
    exporting ? progressBar_->Show() : progressBar_->Hide();
    DrawProgress();
}

void WConvert::OnRun() {
    KvsAudioVorlane audio(*g_vlp, *g_memory);
    audio.SetMaxRate(job_.maxRate);
    audio.SetMaxBits(job_.maxBits);

    const std::unique_ptr<KvsExport> exporter = MakeExporter(job_.format);
    exporter->SetSoftware("Vorlane");
    exporter->SetKvsAudio(&audio);
    exporter->SetCallback([this](float fraction, const std::string& text) {
        CheckPoint();  // An exporter that is unwound removes its unfinished files.
        DisplayProgress(fraction, text);
    });
    exporter->SetProgramPath(job_.folder);
    exporter->SetSamplePath(job_.folder, job_.sampleFolder);
    if (!exporter->Convert(bank_)) job_.error = exporter->GetError();
    PostWindowMsg(GetHandle(), kFinished);
}

void WConvert::DisplayProgress(float fraction, const std::string& text) {
    const std::scoped_lock lock(progressMutex_);
    progress_ = {fraction, text};
    PostWindowMsg(GetHandle(), kProgress);
}

void WConvert::DrawProgress() {
    std::unique_lock lock(progressMutex_);
    const Progress progress = progress_;
    lock.unlock();
    progressBar_->SetLabel(progress.text);
    progressBar_->SetValue(progress.fraction);
}

void WConvert::OnMessage(std::uint32_t message, std::intptr_t /*a*/, std::intptr_t /*b*/) {
    if (!exporting_) return;
    if (message == kProgress) DrawProgress();
    if (message == kFinished) FinishExport();
}

void WConvert::FinishExport() {
    Join();
    SetExporting(false);
    job_.error ? ShowWarning(GetHandle(), kFailureTitle, *job_.error) : Close(true);
}

void WConvert::OnClose() {
    Kill();
    SetExporting(false);
}

}  // namespace vorlane
