// The settings window's life and layout. See also WProjectAudio.cpp, WProjectMidi.cpp and WProjectMapping.cpp.

#include "app/windows/WProject.h"

#include "app/Globals.h"
#include "app/Palette.h"
#include "app/windows/CommonControls.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XFrame.h"
#include "toolkit/controls/XLabel.h"
#include "toolkit/controls/XMultiBtn.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XTable.h"
#include "toolkit/controls/XText.h"
#include "toolkit/controls/XTextBox.h"
#include "toolkit/controls/XToggle.h"
#include "toolkit/controls/XVuMeter.h"
#include "util/Units.h"

namespace vorlane {
namespace {

// Each row is 40 high, with its caption at 18 to 34 and its control at 36 to 52. Row 2 is moved
// down by 80, so its control lies at 116 to 132.
constexpr int kRowHeight = 40;
constexpr int kMargin = 10;
// The fader sends a step, not a frame count. With the base of 1024 and the step of 512 in
// WProjectAudio.cpp, steps 0 to 14 give 1024 to 8192 frames, so the three constants must change
// together.
constexpr int kMaxBufferStep = 14;

// A combo shows its label when the project names something that is not in the list. This color
// sets such a name apart from an item that was found.
constexpr XColor kMissingColor{255, 50, 50};
constexpr XColor kRefusedColor{255, 0, 0};
constexpr XColor kErrorTextColor{255, 220, 120};

XRect LabelRect(int row, int left = kMargin, int right = -kMargin) {
    return XRect{left, 18, right, 34}.Moved(0, kRowHeight * row);
}

XRect ControlRect(int row, int left = kMargin, int right = -kMargin) {
    return XRect{left, 36, right, 52}.Moved(0, kRowHeight * row);
}

XCombo* AddCombo(XControl& frame, int row, std::string_view caption, int command, int left = kMargin,
                 int right = -kMargin) {
    frame.Add<XLabel>(LabelRect(row, left), caption);
    XCombo* const combo = frame.Add<XCombo>(ControlRect(row, left, right), command);
    combo->SetLabelColor(kMissingColor);
    return combo;
}

}  // namespace

// The open project must exist before the window is made, because its current mapping is the
// default one to edit.
WProject::WProject() : XWindow(100, 100, kWindowCentered), mapping_(&g_vlp->CurrentMapping()) {
    SetTitle("Project settings");
    SetSize(632, 360);
}

// After a normal close the receiver has already been removed, so the removal must tolerate being
// repeated. Without it, a window destroyed in another way would still be called from the MIDI
// thread.
WProject::~WProject() {
    g_mbus->RemoveReceiver(this);
}

// The frames that reach the bottom stop 34 above it, which leaves a strip for the device error and
// the Done button.
void WProject::OnCreate() {
    pane_ = AddPane(*this);
    CreateAudioFrame(*AddFrame(*pane_, {10, 10, 207, -34}, "AUDIO"));
    CreateMidiInFrame(*AddFrame(*pane_, {217, 10, 414, 140}, "MIDI IN"));
    CreateMidiOutFrame(*AddFrame(*pane_, {217, 150, 414, -34}, "MIDI OUT"));
    CreateMappingFrame(*AddFrame(*pane_, {-207, 10, -10, -34}, "MAPPING"));

    deviceError_ = pane_->Add<XText>({10, -33, -110, 0});
    deviceError_->SetTransparent();
    deviceError_->SetTextColor(kErrorTextColor);

    XButton* const done = pane_->Add<XButton>({-100, -27, -10, -7}, kDone, "Done");
    done->SetBackColor({180, 180, 220});
    done->SetTextColor({0, 0, 100});
}

void WProject::CreateAudioFrame(XControl& frame) {
    driverCombo_ = AddCombo(frame, 0, "Audio Driver", kDriver);
    deviceCombo_ = AddCombo(frame, 1, "Recording Device", kDevice);
    // The combo ends at -52 so that the meter, which starts at -48, fits beside it in the same
    // row.
    inputChannelCombo_ = AddCombo(frame, 2, "Recording Channel", kInputChannels, kMargin, -52);
    inputMeter_ = frame.Add<XVuMeter>(ControlRect(2, -48));
    rateCombo_ = AddCombo(frame, 3, "Sample rate", kSampleRate, kMargin, 94);
    resolutionCombo_ = AddCombo(frame, 3, "Resolution", kResolution, 104);
    resolutionCombo_->SetLabelColor(kTransparent);

    frame.Add<XLabel>(LabelRect(4), "Playback Device");
    playbackText_ = AddDisplay(frame, ControlRect(4));
    playbackText_->SetJustify(XJustify::kLeft);
    outputChannelCombo_ = AddCombo(frame, 5, "Playback Channel", kOutputChannels, kMargin, -52);
    outputMeter_ = frame.Add<XVuMeter>(ControlRect(5, -48));

    frame.Add<XLabel>(LabelRect(6), "Audio buffer size");
    bufferFader_ = frame.Add<XFader>(ControlRect(6, kMargin, -52), kBufferSize);
    bufferFader_->SetRange(0, kMaxBufferStep);
    // The fader stays disabled until a device has opened and ShowBufferSize has found that the
    // driver lets its buffer be set.
    bufferFader_->Disable();
    bufferText_ = AddDisplay(frame, ControlRect(6, -48));
}

void WProject::CreateMidiInFrame(XControl& frame) {
    midiInputCombo_ = AddCombo(frame, 0, "Midi Input", kMidiInput);

    frame.Add<XLabel>(LabelRect(1), "Midi Input Monitor");
    XRect monitor = ControlRect(1);
    monitor.SetHeight(50);
    midiMonitor_ = frame.Add<XVuMeter>(monitor);
    // One bar for each MIDI channel. OnMessage sets a bar's level from the velocity of the note.
    midiMonitor_->SetChannel(kMidiChannels);
    midiMonitor_->SetPeak(false);
    midiMonitor_->SetGradient();
}

void WProject::CreateMidiOutFrame(XControl& frame) {
    midiOutputCombo_ = AddCombo(frame, 0, "Midi Output", kMidiOutput);

    frame.Add<XLabel>(LabelRect(1), "Midi Output Channel");
    // Row 0 sends kLowMidiChannels and row 1 sends the next value, which must stay
    // kHighMidiChannels. Buttons are labelled from 1: row 1, column 0 gives 1 * 8 + 0 + 1 = 9.
    for (int row = 0; row < std::ssize(channelRows_); ++row) {
        XMultiBtn* const buttons = frame.Add<XMultiBtn>(ControlRect(1).Moved(0, 20 * row), kLowMidiChannels + row);
        buttons->SetPicSize(21, 16, 1);
        for (int column = 0; column < kChannelsInRow; ++column) {
            buttons->AddToggle("chan_off.png", "chan_on.png", std::to_string(row * kChannelsInRow + column + 1));
        }
        channelRows_[row] = buttons;
    }

    thruToggle_ = frame.Add<XToggle>({10, -28, -10, -10}, kMidiThru);
    // The two items are the off and the on state, with the same caption in dark and in bright
    // green.
    thruToggle_->AddItem("Midi thru", {50, 120, 50});
    thruToggle_->AddItem("Midi thru", {50, 255, 50});
}

void WProject::CreateMappingFrame(XControl& frame) {
    modeCombo_ = AddCombo(frame, 0, "Mapping mode", kMappingMode);
    modeCombo_->SetLabelColor(kTransparent);
    // The order of the items must match MappingMode, where kQuickEditor is 0 and kTemplate is 1.
    // kCustom is -1 and has no item.
    modeCombo_->AddItem("Quick Editor");
    modeCombo_->AddItem("Template");

    CreateParam(frame, kLowestNote, "Lowest note", 40, kKeyRangeGroup);
    CreateParam(frame, kHighestNote, "Highest note", 40, kKeyRangeGroup);
    CreateParam(frame, kNotePattern, "Notes to sample", 80, kQuickEditorGroup);
    CreateParam(frame, kNoteOffset, "Note offset", 40, kQuickEditorGroup);
    CreateParam(frame, kVelocityCount, "Number of velocities", 40, kQuickEditorGroup);
    CreateParam(frame, kVelocityCurve, "Velocity curve", 40, kQuickEditorGroup);
    frame.Add<XButton>({10, -21, -10, -6}, kSaveTemplate, "Save mapping as template")->SetGroup(kQuickEditorGroup);

    // The table covers the area of the parameter rows, so it starts hidden. The groups let the
    // rows and the table be shown in turn.
    templateTable_ = frame.Add<XTable>({10, 62, -10, -10}, kTemplates);
    templateTable_->AddColumnTxt("name", 100, XJustify::kLeft);
    templateTable_->EnableSort(true);
    templateTable_->SetGroup(kTemplateGroup);
    templateTable_->Hide();
}

/// The rows of the key range can also be set from a MIDI keyboard.
void WProject::CreateParam(XControl& frame, CommandId id, std::string_view caption, int textWidth, Group group) {
    // The command ids must stay consecutive from kLowestNote, since the index also selects the
    // entry in params_. kHighestNote has index 1 and goes to row 2, below the mode combo in row 0;
    // its learn button sends 200 + 1, which is kLearnHighest.
    const int index = id - kLowestNote;
    const int row = index + 1;
    const bool learns = group == kKeyRangeGroup;
    const int textRight = learns ? -25 : -kMargin;

    Param& param = GetParam(id);
    // The caption ends one unit before the value. For a key range row with a width of 40, the
    // value runs from -65 to -25, the caption ends at -66, and the learn button takes the rest.
    frame.Add<XLabel>(LabelRect(row, kMargin, textRight - textWidth - 1), caption)->SetGroup(group);
    param.fader = frame.Add<XFader>(ControlRect(row), id);
    param.fader->SetGroup(group);
    param.text = AddDisplay(frame, LabelRect(row, textRight - textWidth, textRight));
    param.text->SetGroup(group);
    // The other rows keep a null learn pointer, so code that goes through the rows must check it.
    if (!learns) return;

    param.text->SetDisplayMode(XTextBox::DisplayMode::kNoteName);
    param.learn = frame.Add<XToggle>(LabelRect(row, textRight), kLearnLowest + index);
    param.learn->AddItem("midi_off.png");
    param.learn->AddItem("midi_on.png");
    param.learn->SetGroup(group);
}

void WProject::ShowOpened(XCombo& combo, bool opened) {
    combo.SetTextColor(opened ? palette::kDisplayText : kRefusedColor);
    combo.Redraw();
}

// The receiver is added last, so that the controls are filled before the first note arrives.
void WProject::OnShow() {
    ShowAudio();
    ShowMidi();
    ShowMapping();
    g_mbus->AddReceiver(this);
}

// The default case relies on the order of the ids: whatever is left up to kBufferSize belongs to
// the audio frame, and whatever is above it to the mapping frame. A new command must keep to that
// split or get its own case.
void WProject::OnCommand(int command, int a, int b) {
    switch (command) {
        case kDone: return Close(true);
        case kMidiInput: return ChooseMidiInput(a);
        case kMidiOutput: return ChooseMidiOutput(a);
        case kLowMidiChannels: return SetMidiChannel(a, b != 0);
        // Channels count from 0 across both rows, so button 2 of the second row is channel 10,
        // labelled 11.
        case kHighMidiChannels: return SetMidiChannel(a + kChannelsInRow, b != 0);
        case kMidiThru: return SetMidiThru(a != 0);
        default: return command <= kBufferSize ? OnAudioCommand(command, a) : OnMappingCommand(command, a);
    }
}

// Notes come in on the MIDI thread, but the meter and the mapping are changed here, on the UI
// thread. The velocity is made a float before the division, which would otherwise give 0 for
// everything below the highest.
void WProject::OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) {
    if (message == kPeak) {
        ShowInputPeaks(*inputMeter_, a);
    } else if (message == kNoteLevel) {
        midiMonitor_->SetLevel(static_cast<int>(a), static_cast<float>(b) / kHighestVelocity);
        midiMonitor_->Redraw();
    } else if (message == kNoteStruck) {
        Learn(static_cast<int>(a));
    }
}

// The receiver goes first, so that no new note can follow the disarming. The peak target is
// cleared because the bus would otherwise keep the handle of a closed window.
void WProject::OnClose() {
    g_mbus->RemoveReceiver(this);
    ArmLearning(std::nullopt);  // A note may still be on its way.
    g_bus->Stop();
    g_bus->SetPeak(WindowRef::kNone, 0, 0);
    g_bus->EnableRecord(false);
}

}  // namespace vorlane
