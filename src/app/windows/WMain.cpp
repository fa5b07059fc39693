// The main window from showing to closing, and the commands, keys and messages that arrive in between.

#include "app/windows/WMain.h"

#include <algorithm>
#include <utility>

#include "app/Alerts.h"
#include "app/Globals.h"
#include "app/MainMessages.h"
#include "app/views/XKeymap.h"
#include "app/views/XMidiMon.h"
#include "app/views/XMyKeyboard.h"
#include "app/views/XVeloFader.h"
#include "app/views/XVorlane.h"
#include "app/windows/WAbout.h"
#include "platform/Folders.h"
#include "toolkit/XApp.h"
#include "toolkit/XWaitCursor.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XNetLink.h"
#include "toolkit/controls/XTogMenu.h"
#include "toolkit/controls/XToggle.h"
#include "util/Units.h"
#include "util/Version.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

// Takes the main window's commands, keys, posted messages and MIDI events to the methods that
// carry them out. A command falls through three levels: those that need no project, then those
// that need program_, then those that need sample_; where the pointer it needs is null, it is
// dropped. MIDI events take a detour, packed into messages by the OnMidi... methods and unpacked
// by OnMessage for the Receive... methods. OnShow opens the devices before it registers for MIDI,
// and the destructor undoes this in reverse.
constexpr std::string_view kVersionPath = "/version/vorlane_mac.ver";
constexpr std::string_view kDownloadPath = "//download.php";

// Puts nothing between server and path, so a path has to bring its own leading slash. An empty
// server would leave an address without a host, which is why OnShow tests for it first.
std::string ServerUrl(std::string_view path) {
    return "http://" + g_prefs->updateServer + std::string(path);
}

/// Where no program opens it, the user is told where it is, to open it some other way.
void OpenGuide(WindowRef window) {
    const std::string guide = platform::ResourceFolder() + "/vorlane.pdf";
    if (!ZelFileExist(guide)) return;
    // The callback does not rely on the window still being open: it holds the handle and a copy of
    // the path, and looks the window up again before it shows the warning.
    XWindow::OpenUrl(guide, [window, guide] {
        if (XWindow::GetWindowFromHandle(window)) {
            ShowWarning(window, "Cannot open the guide",
                        "No program on this computer opens PDF files. The guide is " + guide);
        }
    });
}

}  // namespace

WMain::WMain(BackEnds backEnds) : XWindow(50, 50, kWindowResizable | kWindowCloseBox), backEnds_(std::move(backEnds)) {
    SetTitle(kVersion);
    SetSize(900, 640);
    SetMinSize(800, 640);
    SetMaxSize(1600, 1200);
    AutoPosition(&g_prefs->mainPosition);
}

WMain::~WMain() {
    // The worker is stopped first, while the members it works on still exist. The receiver is
    // removed before the devices close, and also when OnShow gave up before adding it, so removing
    // one that was never added has to be harmless.
    Kill();
    g_mbus->RemoveReceiver(this);
    CloseDevices();
}

void WMain::OnShow() {
    const XWaitCursor busy;
    EnableDropFile();
    keyboard_->SetMapping(&*g_vlp);
    velocityFader_->SetMapping(&*g_vlp);
    keymap_->DisplayZones(true);
    ForgetProject();

    // The quit command destroys the window, so nothing may touch a member after it. Without a
    // sound card the window therefore neither registers for MIDI nor looks for updates.
    if (!InitDevices(backEnds_)) {
        DisplayWarning("Vorlane Error", "No compatible sound card");
        return Command(kQuitCommand, 0);
    }
    g_mbus->AddReceiver(this);
    if (!g_prefs->updateServer.empty()) {
        updater_.CheckForUpdate(ServerUrl(kVersionPath), kVersion, GetHandle(), kMainNewVersion);
    }
}

bool WMain::OnCloseRequest() {
    return SaveBeforeLeaving();
}

void WMain::OnClose() {
    ProjectSetPrefs();
    Command(kQuitCommand, 0);  // destroys this window, and with it closes the devices
}

void WMain::DisplayWarning(std::string_view title, std::string_view text) {
    ShowWarning(GetHandle(), title, text);
}

// Commands and keys

void WMain::OnCommand(int command, int a, int b) {
    if (command >= kFirstRecent && command <= kLastRecent) {
        // With kFirstRecent at 104, command 106 asks for path 2. An entry without a path does
        // nothing.
        if (const std::string path = g_prefs->GetPath(command - kFirstRecent); !path.empty()) ProjectOpen(path);
        return;
    }
    switch (command) {
        case kNewProject: ProjectNew(); break;
        case kOpenProject: ProjectOpen(); break;
        case kSaveProject: SaveProjectOrWarn(GetHandle()); break;
        case kExit:
            if (OnCloseRequest()) Close(true);
            break;
        case kDownload: OpenUrl(ServerUrl(kDownloadPath)); break;
        case kHelp: OpenGuide(GetHandle()); break;
        case kAbout: RunAboutDlg(); break;
        case kVelocityFader:
        case kKeyboard: DisplayMapping(command == kKeyboard, command == kVelocityFader); break;
        case kKeyMap: DisplaySample(a, b); break;
        case kEditMode: SetEditMode(a); break;
        default:
            if (program_) OnProgramCommand(command, a, b);
    }
}

void WMain::OnProgramCommand(int command, int a, int b) {
    // Both ends are read up front because a change to one has to pass the other along to
    // SetKeyRange.
    const int low = g_vlp->GetLoKey();
    const int high = g_vlp->GetHiKey();
    switch (command) {
        case kNewProgram:
            if (g_vlp->ProgramCount() < MyProject::kMaxPrograms) RunProgramEdit(true);
            break;
        case kRenameProgram: RunProgramEdit(false); break;
        case kProgramTabs: DisplayProgram(a); break;
        case kRecord: RunRecordDialog(); break;
        case kPlayer: RunPlayerDialog(); break;
        case kAutoLoop: RunAutoLoop(); break;
        case kConvert: RunConvertDialog(program_->GetIndex()); break;
        case kConvertAll: RunConvertDialog(MyProject::kAllPrograms); break;
        case kStatistics:
        case kProgramStatistics: RunStatistics(); break;
        case kAudioSettings:
        case kMidiSettings: RunWProject(); break;
        case kPatch: RunPatchList(); break;
        case kPluginWindow: g_plug->Show(); break;
        case kCreateInstrument:
            if (g_vlp->ProgramCount() < 2)
                DisplayWarning("Error:", "You need at least 2 programs to create an instrument");
            break;
        case kExportLoops: program_->ExportLoops(); break;
        case kResetLoops:
            program_->ResetLoops();
            keymap_->Redraw();
            if (sample_) DisplayPoints();
            break;
        case kKeyAdjust:
            g_vlp->SetKeyAdjust(keyAdjust_->GetValueNorm());
            keymap_->Redraw();
            break;
        case kVelocityAdjust:
            g_vlp->SetVelAdjust(velocityAdjust_->GetValueNorm());
            keymap_->Redraw();
            break;
        case kShowZones:
            keymap_->DisplayZones(a != 0);
            keymap_->Redraw();
            break;
        // A text that names no key comes as a negative one.
        case kLowNote: SetKeyRange(a < 0 ? low : std::min(a, high), high); break;
        // Each end stops at the other, so the range cannot turn over. With a range of 36 to 84, a
        // low note of 90 becomes 84 and a high note of 30 becomes 36. A negative entry keeps the
        // old end, and SetKeyRange still runs.
        case kHighNote: SetKeyRange(low, a < 0 ? high : std::max(a, low)); break;
        default:
            if (sample_) OnSampleCommand(command, a, b);
    }
}

bool WMain::OnKeyDown(int key, int /*modifiers*/) {
    // Tested before the check of key_ and velocity_ below, so these two keys work even when no
    // zone is current.
    if (key == kKeyDelete || key == kKeyBackspace) {
        DeleteSelectedSamples();
        return true;
    }
    if (key_ < 0 || velocity_ < 0) return false;

    // Where there is no neighbour in that direction the next value is kNone, and the selection
    // stays where it is.
    const auto moveTo = [this](int nextKey, int nextVelocity) {
        if (nextKey != kNone && nextVelocity != kNone) SelectSample(nextKey, nextVelocity);
    };
    switch (key) {
        case ' ': ToggleAudition(); return true;
        case kKeyUp: moveTo(key_, g_vlp->GetNextVel(velocity_)); break;
        case kKeyDown: moveTo(key_, g_vlp->GetPrevVel(velocity_)); break;
        case kKeyRight: moveTo(g_vlp->GetNextKey(key_), velocity_); break;
        case kKeyLeft: moveTo(g_vlp->GetPrevKey(key_), velocity_); break;
    }
    return false;
}

// Messages

void WMain::OnMessage(std::uint32_t message, std::intptr_t first, std::intptr_t second) {
    const auto a = static_cast<int>(first);
    const auto b = static_cast<int>(second);
    switch (message) {
        case kMainRecordingStarts: MapLock(true, true); break;
        case kMainShowProgram:
            if (program_) DisplayProgram(a);
            break;
        case kMainSelectSample: SelectSample(a, b); break;
        case kMainDeleteSample: DeleteSample(a, b); break;
        case kMainMappingChanged: DisplayMapping(a != 0, b != 0); break;
        case kMainLoopsChanged: keymap_->Redraw(); break;
        case kMainPlayTimer: waveform_->SetCursor(audition_.GetAudioPos()); break;
        case kMainNewVersion:
            updateLink_->SetLabel("New version: " + updater_.NewVersion());
            updateLink_->Enable();
            break;
        case kMainVerifyProgress: ShowVerification(a, b); break;
        case kMainRedrawWaveform: waveform_->Redraw(); break;
        case kMainMidiNote: ReceiveNote(a, b / kMidiValues, b % kMidiValues); break;
        case kMainMidiControl: ReceiveControl(a, b / kMidiValues, b % kMidiValues); break;
        case kMainMidiProgram: ReceiveProgram(a, b / kMidiValues); break;
    }
}

// MIDI input

void WMain::OnMidiNote(int channel, int key, int velocity) {
    // A message carries two numbers, so key and velocity share the second: key 60 with velocity
    // 100 travels as 60 * kMidiValues + 100, and OnMessage gets 60 back by division and 100 as the
    // remainder. This holds as long as the velocity is below kMidiValues.
    PostWindowMsg(GetHandle(), kMainMidiNote, channel, key * kMidiValues + velocity);
}

void WMain::OnMidiCtrl(int channel, int controller, int value) {
    PostWindowMsg(GetHandle(), kMainMidiControl, channel, controller * kMidiValues + value);
}

void WMain::OnMidiProg(int channel, int program) {
    // There is no second value to pack, but OnMessage divides by kMidiValues here too, so the
    // program is multiplied all the same.
    PostWindowMsg(GetHandle(), kMainMidiProgram, channel, program * kMidiValues);
}

void WMain::ReceiveNote(int channel, int key, int velocity) {
    if (monitorSwitch_->GetValue() != 0) {
        monitor_->AddMidiNote(channel, key, velocity);
        monitor_->Redraw();
    }
    // A note with velocity 0 is a release in MIDI. The monitor has received it by now, but it must
    // not reach the edits below, or letting go of a key would undo what pressing it did.
    if (velocity == 0) return;

    if (editMode_->GetValue() == kEditNotesByMidi && g_vlp->KeyInRange(key)) {
        g_vlp->SetNote(key, !g_vlp->GetNote(key));
        DisplayMapping(true, false);
    } else if (editMode_->GetValue() == kEditVelocitiesByMidi) {
        // Here the strength of the stroke is toggled, whatever the key: a note played at velocity
        // 90 flips velocity 90, and a second one at 90 flips it back.
        g_vlp->SetVelo(velocity, !g_vlp->GetVelo(velocity));
        DisplayMapping(false, true);
    }
}

void WMain::ReceiveControl(int channel, int controller, int value) {
    if (monitorSwitch_->GetValue() != 0) {
        monitor_->AddMidiCtrl(channel, controller, value);
        monitor_->Redraw();
    }
    if (program_) program_->SetMidiControl(channel, controller, value);
}

void WMain::ReceiveProgram(int channel, int program) {
    if (monitorSwitch_->GetValue() != 0) {
        monitor_->AddMidiProg(channel, program);
        monitor_->Redraw();
    }
    if (!program_) return;
    program_->SetMidiProgram(channel, program);
    DisplayBankAndProgramChange(channel);
}

}  // namespace vorlane
