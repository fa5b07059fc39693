// The recording run. See also WRecordDisplay.cpp and WRecordOptions.cpp.

#include "app/windows/WRecord.h"

#include <chrono>
#include <utility>

#include "app/Alerts.h"
#include "app/Devices.h"
#include "app/Globals.h"
#include "app/MainMessages.h"
#include "app/windows/CommonControls.h"
#include "toolkit/controls/XAnim.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XPicMap.h"
#include "toolkit/controls/XProgress.h"
#include "toolkit/controls/XTable.h"
#include "util/NoteName.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr int kNone = CMapping::kNone;

/// The recorder judges levels by the block, so shorter ones are gathered up.
constexpr int kMinRecorderFrames = 1024;
/// A device that has gone away sends nothing, not even the news of it.
constexpr std::chrono::milliseconds kDeviceCheckInterval{200};

constexpr std::uint32_t kTurnTape = 131;
constexpr int kTapeIntervalMs = 80;

}  // namespace

WRecord::WRecord() : XWindow(200, 200, kWindowCentered | kWindowCloseBox), recorder_(*g_vlp, *g_mbus, *g_memory) {
    SetTitle("Recording...");
    SetSize(700, 300);
    AutoPosition(&g_prefs->recordPosition);
}

WRecord::~WRecord() {
    Kill();
    if (IsVisible()) DisconnectAudio();
}

void WRecord::OnCreate() {
    XPane* const pane = Add<XPane>({0, 0, 0, 0});
    pane->SetPic("pan_record.png");
    CreateKnobs(*pane);
    CreateSwitches(*pane);
    CreateDisplay(*pane);
    CreateTransport(*pane);
    CreateList(*pane);
}

void WRecord::OnShow() {
    monitoring_ = false;
    DisplayOptions();
    DisplayRecording();
    recorder_.SetRecordWindow(GetHandle());
    ConnectAudio();
}

void WRecord::OnClose() {
    recorder_.Stop();
    recorder_.SetRecordWindow(WindowRef::kNone);
    DisconnectAudio();
    running_ = false;
    writing_ = false;
    sample_ = nullptr;
    SaveProjectOrWarn(GetHandle());
}

void WRecord::OnCommand(int command, int a, int b) {
    switch (command) {
        case kCompressor: return SwitchCompressor(b != 0);
        case kOptions: return SwitchOption(a, b != 0);
        case kTransport: return Transport(a);
        case kRecordedList: return SelectLine(a);
        case kDelete: return DeleteSelectedLine();
        default: return TurnKnob(command);
    }
}

void WRecord::OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) {
    if (!IsVisible()) return;
    switch (message) {
        case CMagneto::kStateMessage: return DisplayState(static_cast<CMagneto::State>(a));
        case CMagneto::kNoteMessage: return DisplayNote(static_cast<int>(a), static_cast<int>(b));
        case CMagneto::kSavedMessage: return PlayRecordNext(static_cast<int>(a), static_cast<int>(b));
        case CMagneto::kThresholdsMessage: return DisplayThresholds();
        case CMagneto::kFailedMessage: return Fail(recorder_.GetError());
        case AudioBus::kPeakMessage: return DisplayMeters(static_cast<int>(a));
        case kTurnTape: return tape_->DrawNext();
        default: return;
    }
}

bool WRecord::OnKeyDown(int key, int /*modifiers*/) {
    if (key == ' ') {
        Transport(running_ ? kStop : kRecord);
    } else if (key == kKeyBackspace || key == kKeyDelete) {
        DeleteSelectedLine();
    } else {
        return false;
    }
    return true;
}

void WRecord::OnRun() {
    while (writing_ && !IsStopRequested()) {
        PostWindowMsg(GetHandle(), kTurnTape);
        Wait(kTapeIntervalMs);
    }
}

/// Sent, not posted: the main window must have recalled a program's sound before its first note, and deleted a take
/// before the next run looks for what is missing.
void WRecord::TellParent(std::uint32_t message, int a, int b) const {
    SendWindowMsg(GetParentHandle(), message, a, b);
}

// The audio bus

void WRecord::ConnectAudio() {
    g_bus->Stop();
    const AudioDev* const driver = g_bus->CurrentDriver();
    if (const int frames = driver ? driver->GetBufferSize() : 0; frames > 0 && frames < kMinRecorderFrames) {
        g_bus->CreateRecBuffers((kMinRecorderFrames + frames - 1) / frames, frames, kEngineChannels, kEngineBits);
    } else {
        g_bus->DeleteRecBuffers();
    }
    g_bus->EnablePlay(monitoring_);
    g_bus->SetPlaySource(nullptr);
    g_bus->EnableRecord(true);
    g_bus->SetMonitor(monitoring_);

    if (g_plug->IsOpen()) {
        g_bus->SetRecordSource(&*g_plug);
        g_mbus->OutDevCloseAll();
        g_mbus->AddReceiver(&*g_plug);
    }
    g_bus->AddAudioTarget(&recorder_);
    RequestInputPeaks(GetHandle());
    g_bus->Start();
}

void WRecord::DisconnectAudio() {
    g_bus->Stop();
    g_bus->SetMonitor(false);
    g_bus->EnablePlay(false);
    g_bus->SetPlaySource(nullptr);
    g_bus->EnableRecord(false);
    g_bus->SetRecordSource(nullptr);
    g_bus->RemoveAudioTarget(&recorder_);
    g_bus->DeleteRecBuffers();
    g_bus->SetPeak(WindowRef::kNone, 0, 0);
}

/// Whether the device runs. One that went away, or never opened, gets another chance.
bool WRecord::ReviveAudio() {
    if (AudioDev* const driver = g_bus->CurrentDriver(); driver && driver->Start()) return true;
    const bool opened = OpenProjectAudio();
    ConnectAudio();
    return opened;
}

void WRecord::OnTimer() {
    const AudioDev* const driver = g_bus->CurrentDriver();
    if (!driver || !driver->IsLost()) return;
    Fail(Format("The audio device \"%s\" has stopped.", g_vlp->settings.audio.inputDevice.c_str()));
}

// The run

void WRecord::Transport(int zone) {
    TellParent(kMainSelectSample, kNone, kNone);
    if (zone == kStop) return PlayRecordStop();
    if (!ReviveAudio()) {
        return Fail(Format("The audio device \"%s\" cannot be opened.", g_vlp->settings.audio.inputDevice.c_str()));
    }
    // The project file may still hold a take that has been deleted. After a crash its points would cut the new one.
    if (zone == kRecord && !g_vlp->Save()) return Fail(g_vlp->GetError());
    PlayRecordStart(zone == kRecord);
}

void WRecord::PlayRecordStart(bool writeFiles) {
    running_ = true;
    writing_ = writeFiles;
    DisplayTransport();
    SetFocus(transport_);  // or the arrow keys would still work the list
    StartTimer(kDeviceCheckInterval);

    TellParent(kMainRecordingStarts);
    g_bus->SetPlaySource(nullptr);
    g_bus->SetMonitor(monitoring_);  // listening to a take from the list has ended it
    DisplayRecording();
    PlayRecordNext(kNone, kNone);
}

/// Goes on from the cell that was just finished.
void WRecord::PlayRecordNext(int key, int velocity) {
    list_->SetCurSel(XTable::kNoLine);
    deleteButton_->Disable();
    ListTake();
    if (g_vlp->GetNextSample(key, velocity, true)) return StartTake(key, velocity);

    const int nextProgram = g_vlp->ProgramIndex() + 1;
    if (!g_vlp->settings.recording.allPrograms || nextProgram >= g_vlp->ProgramCount()) return Close(true);

    list_->DeleteAllLines();
    list_->Redraw();
    g_vlp->SelectProgram(nextProgram);
    TellParent(kMainShowProgram, nextProgram);
    PlayRecordStart(writing_);
}

void WRecord::StartTake(int key, int velocity) {
    VlpProg& program = *g_vlp->CurrentProgram();
    sample_ = writing_ ? &program.GetSample(key, velocity) : nullptr;
    maxFrames_ = g_vlp->MaxRecordSize(key);
    recorder_.PlayRecord(key, velocity, sample_, sample_ ? program.SamplePath(key, velocity) : "");
}

void WRecord::PlayRecordStop() {
    recorder_.Stop();
    ListTake();
    running_ = false;
    writing_ = false;
    StopTimer();

    DisplayNote(kNone, kNone);
    shownFrames_ = 0;
    progress_->SetLabel(" ");
    progress_->SetValue(0);
    DisplayTransport();
}

void WRecord::Fail(std::string reason) {
    PlayRecordStop();
    ShowWarning(GetHandle(), "Error: Cannot record", reason);
}

// The list of takes. A line's value is its cell.

/// Lists the latest take, if it was kept.
void WRecord::ListTake() {
    const VlpSamp* const sample = std::exchange(sample_, nullptr);
    if (!sample || !sample->IsRecorded()) return;
    const int key = sample->GetKey();
    const int velocity = sample->GetVelocity();
    const int line =
        list_->AddLine(Format("%s V.%d", NoteName(key).c_str(), velocity), key * CMapping::kVelocities + velocity);
    list_->Redraw();
    list_->ShowLine(line);
}

void WRecord::SelectLine(int line) {
    const int cell = list_->GetLineIndex(line);
    deleteButton_->Enable();
    TellParent(kMainSelectSample, cell / CMapping::kVelocities, cell % CMapping::kVelocities);
}

void WRecord::DeleteSelectedLine() {
    const int line = list_->GetCurSel();
    if (line == XTable::kNoLine) return;
    const int cell = list_->GetLineIndex(line);
    deleteButton_->Disable();
    list_->DeleteLine(line);
    list_->Redraw();
    TellParent(kMainDeleteSample, cell / CMapping::kVelocities, cell % CMapping::kVelocities);
}

}  // namespace vorlane
