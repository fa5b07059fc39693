// The sample that is selected in the main window: showing, playing, editing, replacing and deleting it.

#include <algorithm>
#include <utility>

#include "app/Alerts.h"
#include "app/Globals.h"
#include "app/MainMessages.h"
#include "app/views/XKeymap.h"
#include "app/views/XVorlane.h"
#include "app/windows/WMain.h"
#include "fileio/SampLoader.h"
#include "toolkit/XAlert.h"
#include "toolkit/controls/XEditBox.h"
#include "toolkit/controls/XTab2.h"
#include "toolkit/controls/XTextBox.h"
#include "toolkit/controls/XToggle.h"
#include "util/Text.h"

namespace vorlane {
namespace {

// About 14 ticks a second while a sample is shown.
constexpr float kPlayTimerSeconds = 0.07f;

/// Gives a sample that is about to loop a loop that fits, with as many of its old points as do.
void FitLoop(VlpSamp& sample, LoopMode mode) {
    // A tenth of the sample is kept free at an end that has to be replaced. The division is in
    // integers, so under ten frames the margin is 0 and the loop may span the whole sample.
    constexpr int kMarginDivisor = 10;
    const std::int32_t first = sample.GetSampleStart();
    const std::int32_t last = sample.GetSampleEnd();
    const std::int32_t margin = (last - first) / kMarginDivisor;

    std::int32_t start = sample.GetLoopStart();
    std::int32_t end = sample.GetLoopEnd();
    // The start is settled first because the test of the end compares with it. For a sample of 0
    // to 1000 with an empty loop at 0, the start becomes 100, and the end, now before it, becomes
    // 900.
    if (start < first || start == end) start = first + margin;
    if (end <= start || end > last) end = last - margin;
    // With a sample of 0 to 500 and an old loop of 800 to 1200, the end has become 450 while the
    // start is still 800; the start then moves to 50.
    if (start >= end) start = first + margin;  // the sample was cut short before its old loop
    sample.SetLoop(start, end, mode);
    // Setting the fade to its own value again, after the points, lets the setter work with the new
    // loop.
    sample.SetLoopFade(sample.GetLoopFade());
}

}  // namespace

// Showing

void WMain::SelectSample(int key, int velocity) {
    // Moves the keymap's selection as well; DisplaySample alone leaves it as it is.
    keymap_->Select(key, velocity);
    DisplaySample(key, velocity);
}

// Makes one cell current, or none when a coordinate is negative. Playback stops and the waveform
// is reset before sample_ changes, so neither goes on with the previous sample. Callers also use
// it with kNone to let go of a sample before its program or its data changes.
void WMain::DisplaySample(int key, int velocity) {
    key_ = key;
    velocity_ = velocity;
    audition_.Stop();
    waveform_->Reset();

    const bool recorded = program_ && key >= 0 && velocity >= 0 && program_->IsRecorded(key, velocity);
    sample_ = recorded ? &program_->GetSample(key, velocity) : nullptr;
    // A recorded sample whose file fails to load is treated like an empty cell, and
    // DisplayNoSample then clears sample_ too.
    if (!sample_ || !audition_.LoadSample(program_->SamplePath(key, velocity), *sample_)) return DisplayNoSample();

    sampleFrame_->Enable();
    loopFrame_->Enable();
    loopMode_->Enable();
    sampleName_->SetLabel(program_->SampleName(key, velocity));
    sampleFormat_->SetLabel(Format("%d Hz / %d bits", sample_->rate, sample_->bits));
    sampleSize_->SetLabel(std::to_string(sample_->GetSize()));
    // The waveform gets its sample before DisplayPoints runs, because the point boxes are filled
    // from the waveform's frames.
    waveform_->SetSample(*sample_, audition_);
    DisplayPoints();

    g_bus->SetTimer(GetHandle(), kMainPlayTimer, kPlayTimerSeconds);
    g_bus->SetPlaySource(&audition_);
    // Playback was stopped at the top, so this toggle starts it from the sample's first frame.
    ToggleAudition();
    g_bus->EnablePlay(true);
}

void WMain::DisplayNoSample() {
    sample_ = nullptr;
    audition_.Reset();
    g_bus->SetTimer(WindowRef::kNone, 0, 0);
    // The keymap is hidden while the sample view is zoomed; without a sample that view has nothing
    // to show, so the keymap comes back.
    if (!keymap_->IsVisible()) SampleZoom(false);

    for (XTextBox* box : {sampleName_, sampleFormat_, sampleSize_}) box->SetLabel("");
    for (const PointRow& row : points_) row.box->SetLabel("");
    crossFade_->SetLabel("");
    loopMode_->SetValue(static_cast<int>(LoopMode::kNone));
    waveform_->Redraw();
    sampleFrame_->Disable();
    loopFrame_->Disable();
    loopMode_->Disable();
}

/// Brings the boxes, the waveform and the audition in line with the sample's points.
void WMain::DisplayPoints() {
    const bool looped = sample_->IsLooped();
    const auto show = [](XEditBox* box, bool applies, int value) {
        applies ? box->SetValue(value) : box->SetLabel("");
    };
    // The index in points_ doubles as the XVorlane marker. Markers below kLoopStart are the
    // sample's own start and end and have a value even without a loop; the loop's boxes are
    // blanked then, as a 0 would read as a real frame.
    for (int marker = 0; marker < std::ssize(points_); ++marker) {
        show(points_[marker].box, looped || marker < XVorlane::kLoopStart,
             waveform_->GetFrame(XVorlane::Marker{marker}));
    }
    show(crossFade_, looped, sample_->GetLoopFade());
    loopMode_->SetValue(static_cast<int>(sample_->GetLoopMode()));
    looped ? GroupEnable(kLoopGroup) : GroupDisable(kLoopGroup);
    waveform_->Redraw();
    audition_.UpdatePoints(*sample_);
}

void WMain::ToggleAudition() {
    if (audition_.IsPlaying()) {
        audition_.Stop();
    } else if (sample_) {
        audition_.SetAudioPos(sample_->GetSampleStart());
        audition_.Play();
    }
}

// Editing

void WMain::OnSampleCommand(int command, int a, int b) {
    // Needs a selected sample, since the edits go straight through sample_. The meaning of a
    // depends on the command: a mode, a fade, a marker, a frame or an on/off state.
    switch (command) {
        case kLoopMode: return SetLoopMode(static_cast<LoopMode>(a));
        case kCrossFade: sample_->SetLoopFade(a); return DisplayPoints();
        case kWaveform: return a == XVorlane::kFullSize ? SampleZoom(b != 0) : SetPoint(a, b);
    }
    for (int marker = 0; marker < std::ssize(points_); ++marker) {
        // A box sends the new frame, and its zoom button sends whether it is on.
        if (command == points_[marker].box->GetCommand()) SetPoint(marker, a);
        if (command == points_[marker].zoom->GetCommand()) ZoomToPoint(marker, a != 0);
    }
}

void WMain::SetPoint(int marker, std::int32_t frame) {
    switch (marker) {
        case XVorlane::kSampleStart: sample_->SetSampleStart(frame); break;
        case XVorlane::kSampleEnd: sample_->SetSampleEnd(frame); break;
        case XVorlane::kLoopStart: sample_->SetLoopStart(frame); break;
        case XVorlane::kLoopEnd: sample_->SetLoopEnd(frame); break;
    }
    // Refills every box from the waveform instead of trusting the number that came in.
    DisplayPoints();
}

// At most one zoom button stays on: the others are reset first. Switching the active one off
// passes kNone, which names no frame to zoom to.
void WMain::ZoomToPoint(int marker, bool zoomed) {
    for (const PointRow& row : points_) {
        if (&row != &points_[marker]) row.zoom->SetValue(0);
    }
    waveform_->MaxZoom(zoomed ? waveform_->GetFrame(XVorlane::Marker{marker}) : kNone);
}

void WMain::SetLoopMode(LoopMode mode) {
    // A looping mode goes through FitLoop, so the points lie inside the sample by the time the
    // loop is on.
    mode == LoopMode::kNone ? sample_->SetLoopMode(mode) : FitLoop(*sample_, mode);
    keymap_->Redraw();
    DisplayPoints();
}

// Replacing and deleting

void WMain::SetExternalSample(VlpProg& program, int key, int velocity, const std::string& path) {
    // The new sample is built aside and moved into its cell only at the end. If the file does not
    // open, holds no audio or cannot be measured, the old sample stays untouched.
    VlpSamp fresh(key, velocity, &program);
    SampLoader loader;
    if (!loader.Open(path, fresh) || !fresh.IsRecorded() || !loader.UpdatePeak()) return;

    fresh.SetPath(path);
    fresh.SetSize(fresh.size);
    // The file's own loop is taken over only if its end is positive and after its start. With a
    // sample end of 1000, a loop end of 1001 is brought back to 1000.
    if (fresh.fileLoopEnd > 0 && fresh.fileLoopStart < fresh.fileLoopEnd) {
        // An AIFF marker may lie just past the last frame.
        fresh.SetLoop(fresh.fileLoopStart, std::min(fresh.fileLoopEnd, fresh.GetSampleEnd()), LoopMode::kForward);
        fresh.Verify();
    }
    program.GetSample(key, velocity) = std::move(fresh);

    // The cell keeps its address, but the waveform and the audition still hold the old audio, so a
    // sample on display is loaded again.
    if (&program == program_ && key == key_ && velocity == velocity_) DisplaySample(key, velocity);
    UpdateConvertButton();
}

void WMain::DeleteSample(int key, int velocity) {
    if (!program_ || !program_->IsRecorded(key, velocity)) return;
    // Must come before the deletion, while sample_ and the audition can still let go of the
    // sample.
    if (key == key_ && velocity == velocity_) DisplaySample(kNone, kNone);
    program_->DeleteSample(key, velocity, true);
    keymap_->Redraw();
    UpdateConvertButton();
}

void WMain::DeleteSelectedSamples() {
    if (keymap_->SelectCount() == 0) return;
    // Has to differ from the alert's own results for cancel and default, or the answers could not
    // be told apart.
    constexpr int kWithFiles = 2;
    const int answer = ShowAlert(
        GetHandle(), "Delete samples",
        "The samples to be deleted refer to audio files on your disk. Do you wish to delete the audio files as well?",
        {{"Cancel", -220, -150, XAlert::kCancel},
         {"Delete References", -140, -10, XAlert::kDefault},
         {"Delete References & Files", 10, 200, kWithFiles}});
    if (answer == XAlert::kCancel) return;

    DisplaySample(kNone, kNone);
    keymap_->DeleteSelectedSamples(answer == kWithFiles);
    // The selection is cleared only now because the deletion works from it.
    keymap_->Select(kNone, kNone);
    UpdateConvertButton();
}

}  // namespace vorlane
