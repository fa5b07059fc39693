// The auto-loop window's settings and audition. See also WLooperSearch.cpp.

#include "app/windows/WLooper.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/views/XSampLoop.h"
#include "app/windows/CommonControls.h"
#include "toolkit/controls/ControlSupport.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XFrame.h"
#include "toolkit/controls/XLabel.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XProgress.h"
#include "toolkit/controls/XTab2.h"
#include "toolkit/controls/XTextBox.h"
#include "toolkit/controls/XToggle.h"

namespace vorlane {
namespace {

using enum WLooper::CommandId;

constexpr int kMaxQuality = 20;
constexpr float kMinSearchSize = 0.05f;

enum Group : int {
    kCommonGroup = 0,
    kStartGroup = 112,
    kEndGroup = 113,
    kSizeGroup = 114,
    kCyclesGroup = 115,
    kQualityGroup = 116,
};

struct ParamRow {
    int command;
    const char* caption;
    int row;
    Group group;
    int minimum;
    int maximum;
    const char* format;
};

constexpr ParamRow kParams[] = {
    {kSearchStart, "Loop search start", 0, kStartGroup, 0, 100, "%d %%"},
    {kSearchEnd, "Loop search end", 1, kEndGroup, 0, 100, "%d %%"},
    {kSearchSize, "Loop search size", 2, kSizeGroup, 0, 100, "%d %%"},
    {kCycles, "Minimum number of cycles", 1, kCyclesGroup, 1, 64, "%d"},
    {kQuality, "Quality", 2, kQualityGroup, 1, kMaxQuality, "%d"},
    {kCrossFade, "CrossFade", 3, kCommonGroup, 0, 100000, "%d"},
};

struct Preset {
    float start;
    float end;
    float size;
};

/// By LoopType.
constexpr Preset kPresets[] = {{0.5f, 1.0f, 0.1f}, {0.3f, 0.99f, 0.3f}, {0.0f, 1.0f, 0.4f}};

int ToPercent(float fraction) {
    return Truncate(fraction * 100);
}

/// Stores a fader's value, as far as that leaves the two search regions apart, and returns the value to show.
int StoreParam(AutoLoopSettings& settings, int command, int value) {
    float& start = settings.searchStart;
    float& end = settings.searchEnd;
    float& size = settings.searchSize;
    const auto overlapAfter = [&](float& setting) {
        setting = static_cast<float>(value) / 100;
        return start + size > end - size;
    };
    switch (command) {
        case kSearchStart: return overlapAfter(start) ? ToPercent(start = end - 2 * size) : value;
        case kSearchEnd: return overlapAfter(end) ? ToPercent(end = start + 2 * size) : value;
        case kSearchSize:
            if (overlapAfter(size)) size = (end - start) / 2;
            return ToPercent(size = std::max(size, kMinSearchSize));
        case kCycles: return settings.minCycles = value;
        case kQuality: return settings.quality = std::clamp(value, 1, kMaxQuality);
        case kCrossFade: return settings.crossFadeFrames = value;
        default: return value;
    }
}

}  // namespace

WLooper::WLooper() : XWindow(1, 1, kWindowCentered | kWindowPlain), audition_(*g_memory) {
    SetTitle("Auto loop");
    SetSize(400, 500);
}

WLooper::~WLooper() {
    Kill();
    if (IsVisible()) Disconnect();
}

void WLooper::OnCreate() {
    XPane* const pane = AddPane(*this);

    XFrame* const frame = AddFrame(*pane, {10, 10, -10, 185});
    tabs_ = frame->Add<XTab2>({0, 0, 0, 20}, kTabs);
    tabs_->AddItem("Short loop", kShortTab);
    tabs_->AddItem("Long loop", kLongTab);
    tabs_->AddItem("Music loop", kMusicTab);
    CreateParams(*frame);
    CreateView(*pane);

    progress_ = pane->Add<XProgress>({10, -50, -10, -36});
    progress_->Hide();
    cancelButton_ = pane->Add<XButton>({-350, -26, -280, -8}, kCancel, "Cancel");
    loopSelectedButton_ = pane->Add<XButton>({-270, -26, -120, -8}, kLoopSelected, "Loop selected samples");
    loopAllButton_ = pane->Add<XButton>({-110, -26, -10, -8}, kLoopAll, "Loop all samples");
}

void WLooper::CreateParams(XControl& frame) {
    constexpr int kRowHeight = 36;
    for (const ParamRow& row : kParams) {
        const int y = kRowHeight * row.row;
        XLabel* const label = frame.Add<XLabel>({10, y + 29, 170, y + 43}, row.caption);
        XFader* const fader = frame.Add<XFader>({10, y + 44, -80, y + 58}, row.command);
        fader->SetRange(row.minimum, row.maximum);
        XTextBox* const text = frame.Add<XTextBox>({-70, y + 44, -10, y + 58});
        text->SetTextColor({240, 200, 40});
        text->SetBackColor({0, 0, 80});
        text->SetFormatString(row.format);

        label->SetGroup(row.group);
        fader->SetGroup(row.group);
        text->SetGroup(row.group);
        params_[row.command] = {fader, text};
    }
}

void WLooper::CreateView(XControl& pane) {
    viewPane_ = pane.Add<XPane>({10, 195, -10, -50});
    viewPane_->SetBackColor({80, 80, 100});
    view_ = viewPane_->Add<XSampLoop>({2, 2, -2, -20}, kView, g_vlp->settings.autoLoop);

    status_ = AddDisplay(*viewPane_, {2, -18, 330, -2});
    status_->SetJustify(XJustify::kLeft);

    playToggle_ = viewPane_->Add<XToggle>({332, -18, -2, -2}, kPlay);
    playToggle_->AddItem("Play", {0, 200, 0});
    playToggle_->AddItem("Stop", {200, 0, 0});
}

void WLooper::OnShow() {
    const AutoLoopSettings& settings = g_vlp->settings.autoLoop;
    tabs_->SetValue(static_cast<int>(settings.type));
    UpdateLoopMode();
    ShowParam(kCrossFade, settings.crossFadeFrames);
    ShowSample();

    g_bus->Stop();
    g_bus->EnableRecord(false);
    g_bus->EnablePlay(true);
    g_bus->SetPlaySource(&audition_);
    g_bus->Start();
}

void WLooper::OnClose() {
    if (searching_) {
        Kill();
        EndSearch();
    }
    Disconnect();
}

void WLooper::Disconnect() {
    g_bus->Stop();
    g_bus->SetPlaySource(nullptr);
    audition_.Reset();
}

void WLooper::OnCommand(int command, int a, int b) {
    switch (command) {
        case kLoopAll:
        case kLoopSelected: return StartSearch(command == kLoopSelected);
        case kCancel: return searching_ ? Stop() : Close(true);
        case kTabs: return ChooseLoopType(static_cast<LoopType>(a - kShortTab));
        case kPlay: return Audition(a != 0);
        case kView:
            if (a == XSampLoop::kStartRegion) return SetParam(kSearchStart, b);
            return SetParam(a == XSampLoop::kEndRegion ? kSearchEnd : kSearchSize, b);
        default:
            if (params_.contains(command)) SetParam(command, a);
    }
}

void WLooper::ChooseLoopType(LoopType type) {
    AutoLoopSettings& settings = g_vlp->settings.autoLoop;
    const Preset& preset = kPresets[static_cast<int>(type)];
    settings.type = type;
    settings.searchStart = preset.start;
    settings.searchEnd = preset.end;
    settings.searchSize = preset.size;
    UpdateLoopMode();
}

/// Brings the settings within their limits, and shows the rows that the type of loop uses.
void WLooper::UpdateLoopMode() {
    const AutoLoopSettings& settings = g_vlp->settings.autoLoop;
    SetParam(kSearchStart, ToPercent(settings.searchStart));
    SetParam(kSearchEnd, ToPercent(settings.searchEnd));
    SetParam(kSearchSize, ToPercent(settings.searchSize));
    SetParam(kCycles, settings.minCycles);
    SetParam(kQuality, settings.quality);

    const bool isShort = settings.type == LoopType::kShort;
    for (const Group group : {kEndGroup, kSizeGroup}) isShort ? GroupHide(group) : GroupShow(group);
    for (const Group group : {kCyclesGroup, kQualityGroup}) isShort ? GroupShow(group) : GroupHide(group);
}

void WLooper::SetParam(int command, int value) {
    ShowParam(command, StoreParam(g_vlp->settings.autoLoop, command, value));
    view_->Redraw();
}

void WLooper::ShowParam(int command, int value) {
    params_[command].fader->SetValue(value);
    params_[command].text->SetValue(value);
}

/// Not while the worker has the audition source.
void WLooper::ShowSample() {
    const VlpProg* const program = sample_ ? sample_->GetProgram() : nullptr;
    if (!program || !audition_.LoadSample(program->SamplePath(sample_->GetKey(), sample_->GetVelocity()), *sample_)) {
        audition_.Reset();
    }
    view_->SetSample(audition_, sample_);
    view_->Redraw();
}

void WLooper::Audition(bool play) {
    if (!sample_) return;
    if (!play) return audition_.Stop();
    audition_.SetAudioPos(sample_->GetSampleStart());
    audition_.Play();
}

void WLooper::EnableLoopControls(bool enable) {
    if (!enable) {
        audition_.Stop();
        playToggle_->SetValue(0);
    }
    cancelButton_->SetLabel(enable ? "Close" : "Stop");
    cancelButton_->Redraw();
    progress_->SetValue(0);
    enable ? progress_->Hide() : progress_->Show();

    loopAllButton_->SetEnabled(enable);
    loopSelectedButton_->SetEnabled(enable);
    viewPane_->SetEnabled(enable);
    for (const Group group : {kStartGroup, kEndGroup, kSizeGroup, kCyclesGroup}) {
        enable ? GroupEnable(group) : GroupDisable(group);
    }
    SetCursor(enable ? XCursor::kArrow : XCursor::kWait);
}

}  // namespace vorlane
