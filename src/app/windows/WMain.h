#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Devices.h"
#include "app/Updater.h"
#include "audio/MemoPool.h"
#include "audio/MemoSamp.h"
#include "audio/MidiReceiver.h"
#include "project/CMapping.h"
#include "toolkit/XWindow.h"
#include "util/ZekThread.h"

namespace vorlane {

class WAbout;
class XEditBox;
class XFader;
class XKeymap;
class XMidiMon;
class XMyKeyboard;
class XNetLink;
class XProgress;
class XTab2;
class XTabs;
class XTextBox;
class XToggle;
class XTogMenu;
class XVeloFader;
class XVorlane;

/// The main window: it shows and edits the open project, creates, opens and saves projects, and runs the task windows.
/// What other windows can tell it is in MainMessages.h.
///
/// MIDI thread: OnMidi..., which only post. Its own thread verifies copies of the samples. UI thread: the rest.
class WMain : public XWindow, public MidiReceiver, XMessenger, ZekThread {
public:
    enum CommandId : int {
        kNewProject = 100,
        kOpenProject = 101,
        kSaveProject = 102,
        kExit = 103,
        kFirstRecent = 104,
        kLastRecent = 112,
        kNewProgram = 200,
        kRenameProgram = 201,
        kRecord = 202,
        kPlayer = 203,
        kAutoLoop = 204,
        kExportLoops = 206,
        kResetLoops = 207,
        kConvert = 208,
        kConvertAll = 209,
        kCreateInstrument = 210,
        kStatistics = 211,
        kDownload = 212,
        kProgramTabs = 213,
        kAudioSettings = 214,
        kMidiSettings = 215,
        kHelp = 216,
        kAbout = 217,
        kKeyAdjust = 221,
        kVelocityAdjust = 222,
        kShowZones = 223,
        kLowNote = 224,
        kHighNote = 225,
        kProgramStatistics = 230,
        kBank = 231,
        kPatch = 232,
        kPluginWindow = 233,
        kVelocityFader = 234,
        kKeyMap = 235,
        kKeyboard = 236,
        kEditMode = 237,
        kMonitorSwitch = 238,
        kSampleStart = 239,
        kSampleStartZoom = 240,
        kSampleEnd = 241,
        kSampleEndZoom = 242,
        kLoopMode = 246,
        kLoopStart = 247,
        kLoopStartZoom = 248,
        kLoopEnd = 249,
        kLoopEndZoom = 250,
        kCrossFade = 251,
        kWaveform = 252,
        kMidiToggle = 5689,
    };

    /// The back ends are started when the window first shows.
    explicit WMain(BackEnds backEnds);
    ~WMain() override;

    /// These save the open project first, and do nothing if that fails and the user will not give it up.
    bool ProjectNew();
    bool ProjectOpen();
    /// The project shows once its samples have been verified.
    bool ProjectOpen(const std::string& path);

    /// Makes an audio file the sample of a zone. Nothing changes if it cannot be read.
    void SetExternalSample(VlpProg& program, int key, int velocity, const std::string& path);

    /// Gives any control the look of an edit field.
    static void SetFieldColors(XControl& control, bool blueText);

    void OnMidiNote(int channel, int key, int velocity) override;
    void OnMidiCtrl(int channel, int controller, int value) override;
    void OnMidiProg(int channel, int program) override;

private:
    static constexpr int kNone = CMapping::kNone;

    /// The states of the edit-mode menu.
    enum EditMode : int { kLocked = 0, kEditByMouse = 1, kEditNotesByMidi = 2, kEditVelocitiesByMidi = 3 };
    enum Group : int { kMappingGroup = 0, kLoopGroup = 1 };

    /// The row that shows one of a sample's four points.
    struct PointRow {
        XToggle* zoom = nullptr;
        XEditBox* box = nullptr;
    };

    /// A recorded sample, as the verification finds its file.
    struct SampleCheck {
        VlpSamp* sample = nullptr;  ///< Not for the worker to follow.
        std::string path;
        SampleFormat format;
        std::uint32_t checksum = 0;
        bool readable = false;

        /// Replaces the format and the checksum by the file's.
        void ReadFile();
    };

    // WMain.cpp: from showing to closing, and what arrives in between.
    void OnShow() override;
    bool OnCloseRequest() override;
    void OnClose() override;
    void OnCommand(int command, int a, int b) override;
    void OnProgramCommand(int command, int a, int b);
    bool OnKeyDown(int key, int modifiers) override;
    void OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) override;
    void ReceiveNote(int channel, int key, int velocity);
    void ReceiveControl(int channel, int controller, int value);
    void ReceiveProgram(int channel, int program);
    void DisplayWarning(std::string_view title, std::string_view text);

    // WMainLayout.cpp
    void OnCreate() override;
    void CreateMenus();
    void CreateButtons();
    void CreateMappingViews();
    void CreateLeftPane();
    void CreateProjectFrame(XControl& frame);
    void CreateProgramFrame(XControl& frame);
    void CreatePluginFrame(XControl& frame);
    void CreateMonitorFrame(XControl& frame);
    void CreateSampleFrame(XControl& frame);
    void CreateLoopFrame(XControl& frame);
    void CreateWaveform();
    void CreateStatusBar();
    static PointRow AddPointRow(XControl& frame, int row, std::string_view label, int zoomCommand, int command);
    void SampleZoom(bool zoomed);

    // WMainProject.cpp: projects come and go.
    bool SaveBeforeLeaving();
    bool LoadProject(const std::string& path);
    void ForgetProject();
    void UpdateRecentFiles(const std::string& path = {});
    void StartVerification();
    void OnRun() override;
    void ShowVerification(int done, int total);
    void DisplayProject();
    void EnableProjectControls(bool enabled);

    // WMainProgram.cpp: the programs and their mapping.
    void UpdateProgramList();
    void DisplayProgram(int index);
    void DisplayBankAndProgramChange(int channel);
    void UpdateConvertButton();
    void DisplayMapping(bool keys, bool velocities);
    void SetKeyRange(int low, int high);
    void SetEditMode(int mode);
    void MapLock(bool lockKeys, bool lockVelocities);

    // WMainSample.cpp: the selected sample.
    void SelectSample(int key, int velocity);
    void DisplaySample(int key, int velocity);
    void DisplayNoSample();
    void DisplayPoints();
    void OnSampleCommand(int command, int a, int b);
    void SetPoint(int marker, std::int32_t frame);
    void ZoomToPoint(int marker, bool zoomed);
    void SetLoopMode(LoopMode mode);
    void ToggleAudition();
    void DeleteSample(int key, int velocity);
    void DeleteSelectedSamples();

    // WMainTasks.cpp: the windows that run over this one.
    void AudioOn();
    void AudioOff();
    void RunTask(std::unique_ptr<XWindow> task);
    void RunTaskAndSave(std::unique_ptr<XWindow> task);
    void RunWProject();
    void RunRecordDialog();
    void RunPlayerDialog();
    void RunAutoLoop();
    void RunConvertDialog(int index);
    void RunPatchList();
    void RunStatistics();
    void RunAboutDlg();
    void RunProgramEdit(bool newProgram);

    BackEnds backEnds_;

    VlpProg* program_ = nullptr;  ///< Null while no project is shown.
    VlpSamp* sample_ = nullptr;   ///< Null unless the waveform shows it.
    int key_ = kNone;
    int velocity_ = kNone;

    /// The recording window has samples shown here while it holds the shared pool, so the audition has its own.
    MemoPool auditionMemory_;
    MemoSamp audition_{auditionMemory_};
    std::optional<std::vector<SampleCheck>> verification_;  ///< The worker's, until it has ended.
    Updater updater_;
    std::unique_ptr<WAbout> about_;

    StdMenu* recentMenu_ = nullptr;
    StdToolBar* toolBar_ = nullptr;

    XTabs* programTabs_ = nullptr;
    XKeymap* keymap_ = nullptr;
    XVeloFader* velocityFader_ = nullptr;
    XMyKeyboard* keyboard_ = nullptr;
    XTogMenu* editMode_ = nullptr;
    XControl* separator_ = nullptr;
    XVorlane* waveform_ = nullptr;

    XControl* projectFrame_ = nullptr;
    XTextBox* projectName_ = nullptr;
    XEditBox* lowNote_ = nullptr;
    XEditBox* highNote_ = nullptr;
    XFader* keyAdjust_ = nullptr;
    XFader* velocityAdjust_ = nullptr;

    XControl* programFrame_ = nullptr;
    XTextBox* programName_ = nullptr;
    XTextBox* bank_ = nullptr;
    XTextBox* patch_ = nullptr;

    XControl* pluginFrame_ = nullptr;
    XTextBox* pluginName_ = nullptr;

    XToggle* monitorSwitch_ = nullptr;
    XMidiMon* monitor_ = nullptr;

    XControl* sampleFrame_ = nullptr;
    XTextBox* sampleName_ = nullptr;
    XTextBox* sampleFormat_ = nullptr;
    XTextBox* sampleSize_ = nullptr;
    XControl* loopFrame_ = nullptr;
    XTab2* loopMode_ = nullptr;
    std::array<PointRow, 4> points_;  ///< By XVorlane::Marker.
    XEditBox* crossFade_ = nullptr;

    XTextBox* status_ = nullptr;
    XProgress* progress_ = nullptr;
    XNetLink* updateLink_ = nullptr;
};

}  // namespace vorlane
