// The programs in the main window, and the mapping that they share.

#include "app/Globals.h"
#include "app/views/XKeymap.h"
#include "app/views/XMyKeyboard.h"
#include "app/views/XVeloFader.h"
#include "app/windows/WMain.h"
#include "toolkit/XWaitCursor.h"
#include "toolkit/controls/XEditBox.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XTabs.h"
#include "toolkit/controls/XTextBox.h"
#include "toolkit/controls/XTogMenu.h"

namespace vorlane {
namespace {

// Controller 0 is Bank Select in the MIDI standard.
constexpr int kBankController = 0;

// Colour and enabled state change together, so an editor that takes no input also looks locked.
void SetLocked(XControl& editor, bool locked, XColor lockedColor, XColor openColor) {
    editor.SetBackColor(locked ? lockedColor : openColor);
    editor.SetEnabled(!locked);
    editor.Redraw();
}

}  // namespace

// With no open program the list is left empty. Each entry carries its program's index as its
// value.
void WMain::UpdateProgramList() {
    programTabs_->Clear();
    if (program_) {
        for (int i = 0; i < g_vlp->ProgramCount(); ++i) programTabs_->AddItem(g_vlp->ProgramName(i), i);
        programTabs_->SetCurSel(program_->GetIndex());
    }
    programTabs_->Redraw();
}

void WMain::DisplayProgram(int index) {
    const XWaitCursor busy;
    // sample_ points into the outgoing program, so the sample is let go before program_ changes.
    DisplaySample(kNone, kNone);
    g_vlp->SelectProgram(index);
    program_ = g_vlp->CurrentProgram();

    programTabs_->SetCurSel(program_->GetIndex());
    programName_->SetLabel(program_->GetName());
    DisplayBankAndProgramChange(kNone);
    keymap_->SetProgram(program_);
    keymap_->Redraw();
    // Sends the program's MIDI settings out, so the project's ports must be open by now.
    program_->MidiRecall(*g_mbus);
    UpdateConvertButton();
}

/// kNone stands for the project's first channel.
void WMain::DisplayBankAndProgramChange(int channel) {
    // The fallback can be negative too, which is why the next line tests the channel again; both
    // boxes are then blank.
    if (channel < 0) channel = g_vlp->FirstMidiChannel();
    const bool known = program_ && channel >= 0;
    const int bank = known ? program_->GetMidiControl(channel, kBankController) : VlpProg::kUnset;
    const int patch = known ? program_->GetMidiProgram(channel) : VlpProg::kUnset;
    bank_->SetLabel(bank == VlpProg::kUnset ? "" : std::to_string(bank));
    patch_->SetLabel(patch == VlpProg::kUnset ? "" : g_vlp->PatchName(patch));
}

void WMain::UpdateConvertButton() {
    toolBar_->EnableButton(kConvert, program_ && program_->CanConvert());
}

// The flags limit the refresh to what changed: SetKeyRange passes true and false, so the velocity
// controls are left alone. The keymap depends on both and is redrawn once.
void WMain::DisplayMapping(bool keys, bool velocities) {
    if (keys) {
        keyboard_->Redraw();
        lowNote_->SetValue(g_vlp->GetLoKey());
        highNote_->SetValue(g_vlp->GetHiKey());
        keyAdjust_->SetValue(g_vlp->GetKeyAdjust());
    }
    if (velocities) {
        velocityFader_->Redraw();
        velocityAdjust_->SetValue(g_vlp->GetVelAdjust());
    }
    if (keys || velocities) keymap_->Redraw();
    UpdateConvertButton();
}

void WMain::SetKeyRange(int low, int high) {
    g_vlp->SetKeyRange(low, high);
    DisplayMapping(true, false);
}

void WMain::SetEditMode(int mode) {
    // kLocked locks both editors. Editing velocities by MIDI locks the keys, editing notes by MIDI
    // locks the velocities, and the other modes lock neither.
    MapLock(mode == kLocked || mode == kEditVelocitiesByMidi, mode == kLocked || mode == kEditNotesByMidi);
}

void WMain::MapLock(bool lockKeys, bool lockVelocities) {
    SetLocked(*velocityFader_, lockVelocities, {40, 40, 60}, {48, 60, 120});
    SetLocked(*keyboard_, lockKeys, kWhite, {180, 200, 255});
    // A mixed pair comes from one of the two MIDI modes, so the selector keeps its value then.
    if (lockKeys == lockVelocities) editMode_->SetValue(lockKeys ? kLocked : kEditByMouse);
}

}  // namespace vorlane
