// The main window's menus and controls, and where they lie.

#include <functional>

#include "app/Palette.h"
#include "app/views/XKeymap.h"
#include "app/views/XMidiMon.h"
#include "app/views/XMyKeyboard.h"
#include "app/views/XVeloFader.h"
#include "app/views/XVorlane.h"
#include "app/windows/CommonControls.h"
#include "app/windows/WMain.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XEditBox.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XFrame.h"
#include "toolkit/controls/XLabel.h"
#include "toolkit/controls/XNetLink.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XProgress.h"
#include "toolkit/controls/XStatusBar.h"
#include "toolkit/controls/XTab2.h"
#include "toolkit/controls/XTabs.h"
#include "toolkit/controls/XTextBox.h"
#include "toolkit/controls/XTogMenu.h"
#include "toolkit/controls/XToggle.h"

namespace vorlane {
namespace {

// Builds the main window's menus, tool bar and controls, and sets which edges the controls keep to
// when the window is resized. OnCreate runs the Create... methods in an order that matters, and
// they fill the member pointers the rest of the class works with. The command number given to a
// control or menu item is what ties it to OnCommand. Rectangles run left, top, right, bottom; a
// negative number, or a 0 on the right or at the bottom, counts from the far edge. SampleZoom
// later rearranges the finished layout to give the waveform more room.
constexpr int kAlongLeft = kAttachLeft | kAttachTop | kAttachBottom;
constexpr int kAlongRight = kAttachRight | kAttachTop | kAttachBottom;
constexpr int kAlongTop = kAttachLeft | kAttachRight | kAttachTop;
constexpr int kAlongBottom = kAttachLeft | kAttachRight | kAttachBottom;
constexpr int kTopLeft = kAttachLeft | kAttachTop;
constexpr int kBottomLeft = kAttachLeft | kAttachBottom;
constexpr int kBottomRight = kAttachRight | kAttachBottom;

// Returns the pointer with its own type, so a control can be created, attached and stored in one
// expression.
template <class Control>
Control* Attached(int edges, Control* control) {
    control->AttachTo(edges);
    return control;
}

// The inner call has two arguments and so goes to another overload, not back here. AddFrame and
// AddDisplay below work the same way.
XPane* AddPane(XWindow& window, XRect rect, int edges, bool topLine) {
    XPane* const pane = Attached(edges, AddPane(window, rect));
    pane->SetFrame(topLine);
    return pane;
}

XControl& AddFrame(XControl& pane, XRect rect, int edges, std::string_view title) {
    return *Attached(edges, AddFrame(pane, rect, title));
}

/// A stretch of one of a frame's rows.
constexpr XRect GetRect(int row, int from, int to) {
    // Row 0 spans 20 to 35, below the title, and each further row lies 19 lower, so row 3 spans 77
    // to 92. The last row has to fit its frame: the project frame is 135 high and its row 5 ends
    // at 130.
    constexpr int kRowStep = 19;
    return XRect(from, 20, to, 35).Moved(0, row * kRowStep);
}

void AddLabel(XControl& frame, XRect rect, std::string_view text) {
    frame.Add<XLabel>(rect, text);
}

XTextBox* AddTextBox(XControl& frame, XRect rect, int command, XJustify justify = XJustify::kRight) {
    XTextBox* const box = frame.Add<XTextBox>(rect, command);
    box->SetJustify(justify);
    return box;
}

XTextBox* AddDisplay(XControl& frame, XRect rect, int command, XJustify justify) {
    XTextBox* const box = AddDisplay(frame, rect, command);
    box->SetJustify(justify);
    return box;
}

XEditBox* AddEditBox(XControl& frame, XRect rect, int command) {
    XEditBox* const box = frame.Add<XEditBox>(rect, command);
    box->SetFormat(XEditBox::Format::kInteger);
    box->SetJustify(XJustify::kRight);
    return box;
}

XToggle* AddToggle(XControl& frame, XRect rect, int command, std::string_view off, std::string_view on) {
    XToggle* const toggle = frame.Add<XToggle>(rect, command);
    toggle->AddItem(off);
    toggle->AddItem(on);
    toggle->SetFramColor(palette::kDisplayFrame);
    return toggle;
}

XEditBox* AddNoteRow(XControl& frame, int row, std::string_view label, int command) {
    AddLabel(frame, GetRect(row, 6, 66), label);
    AddToggle(frame, GetRect(row, 70, 85), WMain::kMidiToggle, "midi_off.png", "midi_on.png");
    XEditBox* const box = AddEditBox(frame, GetRect(row, 85, -6), command);
    // Replaces the integer format and the right alignment that AddEditBox has just set.
    box->SetFormat(XEditBox::Format::kNote);
    box->SetJustify(XJustify::kCenter);
    return box;
}

XFader* AddFaderRow(XControl& frame, int row, std::string_view label, int command) {
    AddLabel(frame, GetRect(row, 6, 66), label);
    XFader* const fader = frame.Add<XFader>(GetRect(row, 70, -6), command);
    fader->SetFramColor(kTransparent);
    return fader;
}

}  // namespace

void WMain::OnCreate() {
    CreateMenus();
    CreateButtons();
    CreateMappingViews();
    programTabs_ = AddPane(*this, {146, 0, 0, 20}, kAlongTop, true)->Add<XTabs>({0, 3, 0, 0}, kProgramTabs);
    programTabs_->AttachTo(kAlongTop);
    programTabs_->SetBackColor(palette::kPaneBack);
    CreateLeftPane();
    separator_ = AddPane(*this, {146, 346, 0, 355}, kAlongBottom, false);
    CreateWaveform();
    CreateStatusBar();
}

void WMain::CreateMenus() {
    AddMacMenuItem("About Vorlane...", kAbout);
    StdMenu* const bar = CreateMenuBar();

    StdMenu* const file = bar->AddMenu("File");
    file->AddMenuItem("New Project", kNewProject);
    file->AddMenuItem("Open Project", kOpenProject);
    recentMenu_ = file->AddMenu("Recent Project");
    file->AddMenuItem("Save Project", kSaveProject);
    // Works on the submenu, so recentMenu_ has to be set by now.
    UpdateRecentFiles();

    StdMenu* const program = bar->AddMenu("Program");
    program->AddMenuItem("New", kNewProgram);
    program->AddMenuItem("Rename", kRenameProgram);
    program->AddMenuItem("Statistics", kStatistics);
    program->AddMenuSeparator();
    program->AddMenuItem("Player", kPlayer);
    program->AddMenuSeparator();
    program->AddMenuItem("Convert", kConvert);
    program->AddMenuItem("Convert all", kConvertAll);

    StdMenu* const loop = bar->AddMenu("Loop");
    loop->AddMenuItem("Auto loop", kAutoLoop);
    loop->AddMenuSeparator();
    loop->AddMenuItem("Reset loop points", kResetLoops);

    StdMenu* const options = bar->AddMenu("Options");
    options->AddMenuItem("Midi", kMidiSettings);
    options->AddMenuItem("Audio", kAudioSettings);

    bar->AddMenu("Help")->AddMenuItem("Help", kHelp);
}

void WMain::CreateButtons() {
    toolBar_ = CreateToolBar();
    toolBar_->AddItem("New", "tb_new.png", kNewProject);
    toolBar_->AddItem("Open", "tb_open.png", kOpenProject);
    toolBar_->AddItem("Save", "tb_save.png", kSaveProject);
    toolBar_->AddSeparator();
    toolBar_->AddItem("Record", "tb_record.png", kRecord);
    toolBar_->AddItem("AutoLoop", "tb_loop.png", kAutoLoop);
    toolBar_->AddItem("Player", "tb_player.png", kPlayer);
    toolBar_->AddSeparator();
    toolBar_->AddItem("Convert", "tb_convert.png", kConvert);
    toolBar_->AddItem("Convert All", "tb_convall.png", kConvertAll);
}

void WMain::CreateMappingViews() {
    // The views lie edge to edge: the keymap ends at -41 and 306, the fader starts at -40 and the
    // keyboard at 307. Only the keymap is attached on all sides, so it takes up the room when the
    // window grows, while the others keep their thickness.
    velocityFader_ = Attached(kAlongRight, Add<XVeloFader>({-40, 21, 0, 306}, kVelocityFader));
    keymap_ = Attached(kAttachAll, Add<XKeymap>({146, 21, -41, 306}, kKeyMap));
    keyboard_ = Attached(kAlongBottom, Add<XMyKeyboard>({146, 307, -41, 345}, kKeyboard));
    editMode_ = Attached(kBottomRight, Add<XTogMenu>({-40, 307, 0, 345}, kEditMode));
    // GetControls gives what the window holds so far, which is the four views above as long as
    // OnCreate calls this method before it adds the panes. A control added earlier would end up in
    // the mapping group too.
    for (const auto& view : GetControls()) view->SetGroup(kMappingGroup);

    keymap_->SetDropHandler(std::bind_front(&WMain::SetExternalSample, this));
    keyboard_->SetWorkingMode(XKeyboard::WorkingMode::kToggle);
    editMode_->SetFramColor(kTransparent);
    // The items follow the order of EditMode, because ReceiveNote compares the menu's value with
    // those constants: the item at index 2 is kEditNotesByMidi. An item inserted between them
    // would shift the rest.
    editMode_->AddItem("btn_edit0.png", "Lock the mapping");
    editMode_->AddItem("btn_edit1.png", "Edit the mapping (mouse)");
    editMode_->AddItem("btn_edit2.png", "Edit the notes (MIDI)");
    editMode_->AddItem("btn_edit3.png", "Edit the velocities (MIDI)");
}

void WMain::CreateLeftPane() {
    XPane& pane = *AddPane(*this, {0, 0, 145, -18}, kAlongLeft, true);
    // The upper three frames hang from the top and the lower two from the bottom; the monitor
    // between them is attached to both and takes what is left. The frames lie 8 apart, as PROJECT
    // ends at 143 and PROGRAM starts at 151, so making one taller means moving its neighbours.
    CreateProjectFrame(AddFrame(pane, {6, 8, -6, 143}, kTopLeft, "PROJECT"));
    CreateProgramFrame(AddFrame(pane, {6, 151, -6, 231}, kTopLeft, "PROGRAM"));
    CreatePluginFrame(AddFrame(pane, {6, 239, -6, 280}, kTopLeft, "PLUGIN"));
    CreateMonitorFrame(AddFrame(pane, {6, 288, -6, -238}, kAlongLeft, "MIDI MONITOR"));
    CreateSampleFrame(AddFrame(pane, {6, -230, -6, -114}, kBottomLeft, "SAMPLE"));
    CreateLoopFrame(AddFrame(pane, {6, -106, -6, -8}, kBottomLeft, "LOOP"));
}

void WMain::CreateProjectFrame(XControl& frame) {
    projectFrame_ = &frame;
    projectName_ = AddTextBox(frame, GetRect(0, 6, -6), 0, XJustify::kLeft);
    lowNote_ = AddNoteRow(frame, 1, "Low note", kLowNote);
    highNote_ = AddNoteRow(frame, 2, "High note", kHighNote);
    keyAdjust_ = AddFaderRow(frame, 3, "Key adjust", kKeyAdjust);
    velocityAdjust_ = AddFaderRow(frame, 4, "Vel adjust", kVelocityAdjust);
    frame.Add<XButton>(GetRect(5, 10, -10), kAudioSettings, "Settings");
}

void WMain::CreateProgramFrame(XControl& frame) {
    programFrame_ = &frame;
    // Carries the same command as the Rename menu item, so both lead to RunProgramEdit(false).
    programName_ = AddTextBox(frame, GetRect(0, 6, -6), kRenameProgram, XJustify::kLeft);
    AddLabel(frame, GetRect(1, 6, 66), "Bank/Prog.");
    bank_ = AddDisplay(frame, GetRect(1, 70, -6), kBank, XJustify::kRight);
    patch_ = AddDisplay(frame, GetRect(2, 6, -6), kPatch, XJustify::kLeft);
}

void WMain::CreatePluginFrame(XControl& frame) {
    pluginFrame_ = &frame;
    pluginName_ = AddDisplay(frame, GetRect(0, 10, -23), 0, XJustify::kLeft);
    frame.Add<XButton>(GetRect(0, -24, -10).Expanded(-1), kPluginWindow)->SetBackColor({250, 120, 120});
}

void WMain::CreateMonitorFrame(XControl& frame) {
    // Sits in the title strip, above the rows that begin at 20. The off item comes first because
    // the Receive... methods take any value but 0 as on.
    monitorSwitch_ = frame.Add<XToggle>({-28, 3, -7, 15}, kMonitorSwitch);
    monitorSwitch_->SetTextFont(XFont::kSmall);
    monitorSwitch_->AddItem("off", {120, 120, 120});
    monitorSwitch_->AddItem("on", {250, 200, 100});
    monitor_ = Attached(kAlongLeft, frame.Add<XMidiMon>({6, 20, -7, -7}));
}

// Hands back both controls so that the caller can store them under the point's marker, where the
// loop frame also finds them again to group them.
WMain::PointRow WMain::AddPointRow(XControl& frame, int row, std::string_view label, int zoomCommand, int command) {
    AddLabel(frame, GetRect(row, 6, 48), label);
    return {AddToggle(frame, GetRect(row, 52, 67), zoomCommand, "zoom_off.png", "zoom_on.png"),
            AddEditBox(frame, GetRect(row, 67, -6), command)};
}

void WMain::CreateSampleFrame(XControl& frame) {
    sampleFrame_ = &frame;
    sampleName_ = AddTextBox(frame, GetRect(0, 6, -6), 0, XJustify::kLeft);
    sampleFormat_ = AddTextBox(frame, GetRect(1, 6, -6), 0, XJustify::kCenter);
    AddLabel(frame, GetRect(2, 6, 48), "Size");
    sampleSize_ = AddTextBox(frame, GetRect(2, 52, -6), 0);
    // The marker is the index, not the order of the rows. These two entries and the loop frame's
    // two fill the array, so until both frames are made some still hold null pointers.
    points_[XVorlane::kSampleStart] = AddPointRow(frame, 3, "Start", kSampleStartZoom, kSampleStart);
    points_[XVorlane::kSampleEnd] = AddPointRow(frame, 4, "End", kSampleEndZoom, kSampleEnd);
}

void WMain::CreateLoopFrame(XControl& frame) {
    loopFrame_ = &frame;
    loopMode_ = frame.Add<XTab2>(GetRect(0, 6, -6), kLoopMode);
    loopMode_->SetBackColor(palette::kPaneBack);
    for (const char* mode : {"No", "Fwd", "F+R", "Alt"}) loopMode_->AddItem(mode);
    points_[XVorlane::kLoopStart] = AddPointRow(frame, 1, "Start", kLoopStartZoom, kLoopStart);
    points_[XVorlane::kLoopEnd] = AddPointRow(frame, 2, "End", kLoopEndZoom, kLoopEnd);
    AddLabel(frame, GetRect(3, 6, 48), "XFade");
    crossFade_ = AddEditBox(frame, GetRect(3, 52, -6), kCrossFade);

    // The loop group takes in both point rows and the cross-fade but not loopMode_, so what is
    // done to the group leaves the mode tabs alone.
    for (const int marker : {XVorlane::kLoopStart, XVorlane::kLoopEnd}) {
        points_[marker].zoom->SetGroup(kLoopGroup);
        points_[marker].box->SetGroup(kLoopGroup);
    }
    crossFade_->SetGroup(kLoopGroup);
}

void WMain::CreateWaveform() {
    waveform_ = Attached(kAlongBottom, Add<XVorlane>({146, 355, 0, -18}, kWaveform));
    waveform_->SetTextFont(XFont::kLarge);
    waveform_->SetFramColor({30, 30, 40});
    waveform_->EnableMargins(false, true, true, true);
}

void WMain::CreateStatusBar() {
    XStatusBar& bar = *Attached(kAlongBottom, Add<XStatusBar>({0, -17, 0, 0}));
    status_ = Attached(kBottomLeft, AddTextBox(bar, {2, 2, 240, -2}, 0, XJustify::kLeft));
    // The fields on either side keep their widths of 238 and 184, and the progress bar stretches
    // between them: in a bar 800 wide it gets 354.
    progress_ = Attached(kAlongBottom, bar.Add<XProgress>({243, 2, -203, -2}));
    updateLink_ = Attached(kBottomRight, bar.Add<XNetLink>({-200, 2, -16, -2}, kDownload));
    // Reaches only the fields already in the bar, so a new one has to be added above this loop to
    // get the same colours.
    for (const auto& field : bar.GetControls()) {
        field->SetBackColor({200, 200, 200});
        field->SetFramColor({140, 140, 140});
    }
    status_->SetTextColor({0, 0, 80});
    // Stays disabled until kMainNewVersion arrives and OnMessage gives it a label and enables it.
    updateLink_->Disable();
}

void WMain::SampleZoom(bool zoomed) {
    for (XControl* view : std::initializer_list<XControl*>{keymap_, keyboard_, velocityFader_, editMode_, separator_}) {
        zoomed ? view->Hide() : view->Show();
    }
    XRect rect = waveform_->GetWindowRect();
    // The top comes from where the neighbours lie now, not from the numbers used at creation,
    // since the window may have been resized in between. The zoomed waveform starts at the
    // keymap's top and covers the hidden views, while the program tabs above stay visible.
    rect.top = zoomed ? keymap_->GetWindowRect().top : separator_->GetWindowRect().bottom + 1;
    if (!zoomed) waveform_->ResetFullZoom();
    // Attached on all sides, the zoomed waveform grows in height with the window; otherwise that
    // growth is left to the keymap.
    waveform_->AttachTo(zoomed ? kAttachAll : kAlongBottom);
    waveform_->Resize(rect, true);
}

// Touches nothing but the control it is given, so it can be used without a main window.
void WMain::SetFieldColors(XControl& control, bool blueText) {
    control.SetBackColor(palette::kFieldBack);
    control.SetTextColor(blueText ? palette::kFieldText : kBlack);
    control.SetFramColor({100, 100, 100});
}

}  // namespace vorlane
