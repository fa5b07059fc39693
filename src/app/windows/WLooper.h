#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/MemoSamp.h"
#include "project/ProjectSettings.h"
#include "project/VlpSamp.h"
#include "toolkit/XWindow.h"
#include "util/XMessenger.h"
#include "util/ZekThread.h"

namespace vorlane {

class XButton;
class XFader;
class XProgress;
class XSampLoop;
class XTab2;
class XTextBox;
class XToggle;

/// The auto-loop window: it edits the project's search settings, plays one sample with its loop, and looks for the
/// loops of all the current program's samples, or of the selected ones.
///
/// It takes over the audio bus and the pool, and leaves the bus stopped. Its parent gets kMainLoopsChanged.
/// UI thread only. The search runs on the window's own thread, on copies of the samples and the settings.
class WLooper : public XWindow, XMessenger, ZekThread {
public:
    enum CommandId : int {
        kLoopAll = 1,
        kLoopSelected = 2,
        kCancel = 3,
        kTabs = 4,
        kShortTab = 5,
        kLongTab = 6,
        kMusicTab = 7,
        kSearchStart = 100,
        kSearchEnd = 101,
        kSearchSize = 102,
        kCycles = 103,
        kQuality = 104,
        kCrossFade = 105,
        kPlay = 106,
        kView = 107,
    };

    WLooper();
    ~WLooper() override;

    /// The sample to show and to play, or null. Call it before the window shows.
    void SetSample(VlpSamp* sample) { sample_ = sample; }

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int command, int a, int b) override;
    void OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) override;
    void OnClose() override;
    void OnRun() override;

private:
    struct Param {
        XFader* fader = nullptr;
        XTextBox* text = nullptr;
    };

    /// One sample to search.
    struct Job {
        VlpSamp* target = nullptr;  ///< In the project; not for the worker.
        std::string path;
        VlpSamp copy;  ///< The worker's until it has counted the job as done.
    };

    // The settings and the audition: WLooper.cpp
    void CreateParams(XControl& frame);
    void CreateView(XControl& pane);
    void ChooseLoopType(LoopType type);
    void UpdateLoopMode();
    void SetParam(int command, int value);
    void ShowParam(int command, int value);
    void ShowSample();
    void Audition(bool play);
    void EnableLoopControls(bool enable);
    void Disconnect();

    // The search: WLooperSearch.cpp
    void StartSearch(bool selectedOnly);
    void AdoptLoops();
    void EndSearch();

    VlpSamp* sample_ = nullptr;
    MemoSamp audition_;

    bool searching_ = false;  ///< Until the UI thread has taken over the last result.
    std::vector<Job> jobs_;
    AutoLoopSettings searchSettings_;
    std::atomic<std::size_t> doneJobs_ = 0;
    std::size_t adoptedJobs_ = 0;
    bool completed_ = false;  ///< The worker was not stopped. Read it after the worker has ended.

    std::map<int, Param> params_;  ///< By command.
    XTab2* tabs_ = nullptr;
    XControl* viewPane_ = nullptr;
    XSampLoop* view_ = nullptr;
    XTextBox* status_ = nullptr;
    XToggle* playToggle_ = nullptr;
    XProgress* progress_ = nullptr;
    XButton* cancelButton_ = nullptr;
    XButton* loopSelectedButton_ = nullptr;
    XButton* loopAllButton_ = nullptr;
};

}  // namespace vorlane
