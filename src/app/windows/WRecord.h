#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "audio/CMagneto.h"
#include "toolkit/XWindow.h"
#include "util/XMessenger.h"
#include "util/ZekThread.h"

namespace vorlane {

class XAnim;
class XButton;
class XPicMap;
class XPotar;
class XProgress;
class XTable;
class XText;
class XTextBox;
class XVuMeter;

/// The recording window. It drives the recorder through every cell of the current program that is not recorded yet,
/// then through the later programs if asked to, and closes when nothing is left. A rehearsal does the same without
/// writing. Its knobs and switches edit the project's recording settings, and closing it saves the project.
///
/// It takes over the audio bus and the pool, and leaves the bus stopped. Its parent gets kMainRecordingStarts,
/// kMainShowProgram, kMainSelectSample and kMainDeleteSample. The project must have a program. UI thread only.
class WRecord : public XWindow, XMessenger, ZekThread {
public:
    enum CommandId : int {
        kCompressor = 100,
        kThreshold = 101,
        kRatio = 102,
        kAttack = 103,
        kDecay = 104,
        kGain = 105,
        kPreRecord = 107,
        kInThreshold = 108,
        kOutThreshold = 109,
        kPostRecord = 110,
        kMaxTime = 111,
        kMaxTimeHigh = 112,
        kPause = 113,
        kNoteOff = 114,
        kOptions = 116,
        kTransport = 123,
        kRecordedList = 127,
        kDelete = 128,
    };

    /// The zones of kOptions and of kTransport.
    enum Zone : int {
        kAllPrograms = 117,
        kOneProgram = 118,
        kMonitor = 119,
        kKeyByKey = 120,
        kVelocityByVelocity = 121,
        kStereo = 122,
        kPlay = 124,
        kRecord = 125,
        kStop = 126,
    };

    WRecord();
    ~WRecord() override;

    /// Starts a run; without `writeFiles`, a rehearsal.
    void PlayRecordStart(bool writeFiles);
    /// Ends the run. A take under way is discarded, and the next run records it again.
    void PlayRecordStop();

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int command, int a, int b) override;
    void OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) override;
    void OnTimer() override;
    bool OnKeyDown(int key, int modifiers) override;
    void OnControlMouseDown(int command) override;
    void OnControlMouseUp(int command) override;
    void OnClose() override;
    /// Turns the tape for as long as takes are written. The meter's messages do that too, so nothing starts it.
    void OnRun() override;

private:
    static constexpr int kCompressorGroup = 129;

    struct Knob {
        XPotar* dial = nullptr;
        XTextBox* text = nullptr;
    };

    // The run: WRecord.cpp
    void ConnectAudio();
    void DisconnectAudio();
    [[nodiscard]] bool ReviveAudio();
    void Transport(int zone);
    void PlayRecordNext(int key, int velocity);
    void StartTake(int key, int velocity);
    void Fail(std::string reason);
    void ListTake();
    void SelectLine(int line);
    void DeleteSelectedLine();
    void TellParent(std::uint32_t message, int a = 0, int b = 0) const;

    // What shows it: WRecordDisplay.cpp
    void CreateDisplay(XControl& pane);
    void CreateTransport(XControl& pane);
    void CreateList(XControl& pane);
    void DisplayRecording();
    void DisplayTransport();
    void DisplayState(CMagneto::State state);
    void DisplayNote(int key, int velocity);
    void DisplayMeters(int slot);
    /// An empty text brings back what the help covered.
    void DisplayHelp(std::string_view text);

    // The settings: WRecordOptions.cpp
    void CreateKnobs(XControl& pane);
    void CreateSwitches(XControl& pane);
    void DisplayOptions();
    void DisplayThresholds();
    void TurnKnob(int command);
    void Follow(int command, float value);
    void SwitchCompressor(bool on);
    void SwitchOption(int zone, bool on);

    CMagneto recorder_;
    bool running_ = false;
    std::atomic<bool> writing_ = false;
    bool animating_ = false;
    bool monitoring_ = false;
    bool restoring_ = false;     ///< The knobs are being set from the project, and must not write back.
    VlpSamp* sample_ = nullptr;  ///< Of the take under way; null in a rehearsal.
    std::int32_t maxFrames_ = 0;
    std::int32_t shownFrames_ = 0;

    std::map<int, Knob> knobs_;  ///< By command.
    XPicMap* compressorSwitch_ = nullptr;
    XPicMap* options_ = nullptr;
    XPicMap* transport_ = nullptr;
    XVuMeter* meter_ = nullptr;
    XAnim* triggerLed_ = nullptr;
    XAnim* stopLed_ = nullptr;
    XAnim* tape_ = nullptr;
    XTextBox* status_ = nullptr;
    XProgress* progress_ = nullptr;
    XText* help_ = nullptr;
    XTextBox* noteBox_ = nullptr;
    XTextBox* velocityBox_ = nullptr;
    XTable* list_ = nullptr;
    XButton* deleteButton_ = nullptr;
};

}  // namespace vorlane
