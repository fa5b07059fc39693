// What the recording window shows of a run: meter, lamps, tape, transport and list.

#include <utility>

#include "app/Globals.h"
#include "app/MainMessages.h"
#include "app/windows/CommonControls.h"
#include "app/windows/WRecord.h"
#include "toolkit/controls/ControlSupport.h"
#include "toolkit/controls/XAnim.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XPicMap.h"
#include "toolkit/controls/XProgress.h"
#include "toolkit/controls/XTable.h"
#include "toolkit/controls/XText.h"
#include "toolkit/controls/XTextBox.h"
#include "toolkit/controls/XVuMeter.h"
#include "util/Text.h"

namespace vorlane {
namespace {

// Builds the controls that show a run and keeps them in step with it. The Create methods are
// called from OnCreate and fill the pointers that the Display methods use without a check. The
// recorder's messages bring state and note changes, while the sample count and the lamps are
// polled from the recorder whenever a peak message arrives. The two paths meet in animating_,
// which a state change sets and the meter update reads to turn the tape.
constexpr XColor kScreenBack{9, 10, 40};
constexpr XColor kScreenText{255, 255, 180};
constexpr int kLedPictures = 2;
// AddAnimation loads tape0.png to tape9.png, so this must match the pictures that exist.
constexpr int kTapePictures = 10;

/// Of the pictures "name0.png", "name1.png" and so on.
XAnim* AddAnimation(XControl& pane, XRect rect, const char* name, int pictures) {
    XAnim* const animation = pane.Add<XAnim>(rect);
    animation->SetTransparent();
    for (int i = 0; i < pictures; ++i) animation->AddPic(Format("%s%d.png", name, i));
    return animation;
}

XTextBox* AddScreen(XControl& pane, XRect rect) {
    XTextBox* const box = pane.Add<XTextBox>(rect);
    box->SetTextFont(XFont::kLarge);
    box->SetTextColor(kScreenText);
    box->SetBackColor(kScreenBack);
    box->SetFramColor(kTransparent);
    return box;
}

}  // namespace

void WRecord::CreateDisplay(XControl& pane) {
    meter_ = pane.Add<XVuMeter>({175, 20, 187, 210});
    meter_->SetBackColor({20, 20, 30});
    triggerLed_ = AddAnimation(pane, {224, 7, 251, 34}, "led", kLedPictures);
    stopLed_ = AddAnimation(pane, {548, 7, 575, 34}, "led", kLedPictures);

    status_ = AddScreen(pane, {278, 14, 521, 34});
    tape_ = AddAnimation(pane, {293, 44, 504, 103}, "tape", kTapePictures);

    progress_ = pane.Add<XProgress>({278, 112, 521, 130});
    progress_->SetTextFont(XFont::kBold);
    progress_->SetForeColor({50, 60, 160});
    progress_->SetBackColor(kScreenBack);

    // Lies over the status line, the tape and the progress bar, which is why DisplayHelp hides
    // those three while it shows.
    help_ = pane.Add<XText>({283, 17, 516, 125});
    help_->SetTextFont(XFont::kBold);
    help_->SetTextColor({255, 255, 220});
    help_->SetBackColor({0, 0, 40});
    help_->Hide();

    noteBox_ = AddScreen(pane, {616, 240, 685, 260});
    noteBox_->SetDisplayMode(XTextBox::DisplayMode::kNoteName);
    velocityBox_ = AddScreen(pane, {616, 265, 685, 283});
}

void WRecord::CreateTransport(XControl& pane) {
    transport_ = pane.Add<XPicMap>({406, 233, 591, 289}, kTransport);
    transport_->SetTransparent();
    transport_->SetPic("transport0.png", "transport1.png");
    // Unlike the paired switches in CreateSwitches, these two share no tag: a writing run lights
    // both.
    transport_->AddToggle({4, 4, 60, 58}, kRecord);
    transport_->AddToggle({66, 4, 128, 58}, kPlay);
    transport_->AddButton({130, 4, 186, 58}, kStop);
    transport_->Disable(kStop);
}

void WRecord::CreateList(XControl& pane) {
    list_ = pane.Add<XTable>({614, 10, 687, 196}, kRecordedList);
    list_->AddColumnTxt("Recorded", 70, XJustify::kLeft);
    deleteButton_ = pane.Add<XButton>({614, 200, 687, 216}, kDelete, "Delete");
    // Stays off until SelectLine has a line to delete.
    deleteButton_->Disable();
}

void WRecord::DisplayRecording() {
    SetTitle("Recording " + g_vlp->ProgramName(g_vlp->ProgramIndex()));
}

void WRecord::DisplayTransport() {
    list_->SetEnabled(!running_);
    for (const int zone : {kRecord, kPlay}) running_ ? transport_->Disable(zone) : transport_->Enable(zone);
    running_ ? transport_->Enable(kStop) : transport_->Disable(kStop);
    // A rehearsal lights only kPlay, because running_ is set and writing_ is not. A writing run
    // lights both, and after a stop neither is lit.
    transport_->SetValue(kPlay, running_);
    transport_->SetValue(kRecord, writing_);
}

void WRecord::DisplayState(CMagneto::State state) {
    using enum CMagneto::State;
    // Finishing counts too, so the tape keeps turning until the take is complete.
    animating_ = state == kRecording || state == kFinishing;
    switch (state) {
        case kWaiting: status_->SetLabel("Pause..."); break;
        case kRecording: status_->SetLabel("Recording sample"); break;
        case kFinishing: status_->SetLabel("Finishing recording..."); break;
        case kDone: status_->SetLabel("Done !"); break;
    }
    if (!animating_) TellParent(kMainSelectSample, CMapping::kNone, CMapping::kNone);
}

void WRecord::DisplayNote(int key, int velocity) {
    // PlayRecordStop clears running_ before it calls this, so a note message that arrives after
    // the stop blanks the boxes as well and selects no cell in the main window.
    if (key < 0 || velocity < 0 || !running_) {
        noteBox_->SetLabel("");
        velocityBox_->SetLabel("");
        return;
    }
    noteBox_->SetValue(key);
    velocityBox_->SetValue(velocity);
    TellParent(kMainSelectSample, key, velocity);
    status_->SetLabel("Ready to record...");
}

void WRecord::DisplayMeters(int slot) {
    ShowInputPeaks(*meter_, slot);

    // The exchange stores the new count and yields the old one, so the bar is redrawn only when
    // the count has changed. At 44100 frames a second, 66150 frames read "1.50 sec".
    if (const std::int32_t frames = recorder_.GetRecordSize(); frames != std::exchange(shownFrames_, frames)) {
        progress_->SetLabel(Format("%.2f sec", static_cast<double>(frames) / g_vlp->settings.audio.sampleRate));
        progress_->SetValue(FractionOfRange(frames, 0, maxFrames_));
    }
    const auto light = [](XAnim& led, int on) {
        // Peak messages keep coming, so a lamp is set only when it has to change.
        if (led.GetValue() != on) led.SetValue(on);
    };
    light(*triggerLed_, recorder_.IsAboveTrigger());
    light(*stopLed_, recorder_.IsAboveStop());
    if (animating_) tape_->DrawNext();
}

void WRecord::DisplayHelp(std::string_view text) {
    help_->SetLabel(text);
    // The list's type is spelled out because the three pointers differ in type, and none could be
    // deduced from them.
    for (XControl* const covered : std::initializer_list<XControl*>{tape_, status_, progress_}) {
        text.empty() ? covered->Show() : covered->Hide();
    }
    text.empty() ? help_->Hide() : help_->Show();
}

}  // namespace vorlane
