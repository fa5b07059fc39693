/*
 * Shows a list of MIDI channels above a grid of patches, with channel_ tying the two together.
 * ShowChannel moves both to a channel, and ChoosePatch sends a new patch for that channel to the
 * MIDI bus. The program is only read here.
 */
#include "app/windows/WPatchList.h"

#include "app/Globals.h"
#include "app/Palette.h"
#include "app/views/XCellList.h"
#include "app/windows/CommonControls.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XLabel.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XTitle.h"

namespace vorlane {

WPatchList::WPatchList() : XWindow(1, 1, kWindowCentered | kWindowPlain) {
    SetTitle("Patch List");
    SetSize(500, 568);
}

void WPatchList::OnCreate() {
    auto* pane = AddPane(*this);
    pane->Add<XTitle>({0, 0, 0, 15})->SetLabel("MIDI Program Change for the current Program");

    SetPaneColors(*pane->Add<XLabel>({10, 20, 100, 36}, "Midi Channel:"));
    channelList_ = pane->Add<XListChannel>({10, 38, -10, 56}, kChannelList, *g_vlp);
    SetPaneColors(*pane->Add<XLabel>({10, 60, 100, 76}, "Midi Patch:"));
    patchGrid_ = pane->Add<XListPatch>({10, 78, -10, -40}, kPatchGrid, *g_vlp);

    pane->Add<XButton>({10, -26, 100, -10}, kGeneralNames, "General Midi");
    pane->Add<XButton>({110, -26, 200, -10}, kNumberedNames, "Patch Number");
    pane->Add<XButton>({210, -26, 300, -10}, kLoadNames, "Load .txt");
    pane->Add<XButton>({-100, -26, -10, -10}, kClose, "Close");
}

void WPatchList::OnShow() {
    ShowChannel(g_vlp->FirstMidiChannel());
}

void WPatchList::OnCommand(int command, int a, int /*b*/) {
    switch (command) {
        case kChannelList:
            // A channel that the project does not use cannot be selected, and choosing the current
            // one again does nothing.
            if (a != channel_ && g_vlp->settings.midi.channels[a]) ShowChannel(a);
            return;
        case kPatchGrid: return ChoosePatch(a);
        case kGeneralNames: g_vlp->PatchLoadGeneral(); return patchGrid_->Redraw();
        case kNumberedNames: g_vlp->PatchLoadNumbers(); return patchGrid_->Redraw();
        case kLoadNames: return patchGrid_->Redraw();
        case kClose: return Close(true);
    }
}

int WPatchList::GetStoredPatch() const {
    return channel_ == kNoChannel ? VlpProg::kUnset : g_vlp->CurrentProgram()->GetMidiProgram(channel_);
}

void WPatchList::ShowChannel(int channel) {
    // Set before the grid is filled, because GetStoredPatch looks up the patch of channel_.
    channel_ = channel;
    channelList_->SetValue(channel);
    patchGrid_->SetValue(GetStoredPatch());
}

void WPatchList::ChoosePatch(int patch) {
    // Cells past the last patch are ignored, and so is the patch already stored, which avoids
    // sending it again.
    if (channel_ == kNoChannel || patch >= g_vlp->PatchCount() || patch == GetStoredPatch()) return;
    patchGrid_->SetValue(patch);
    g_mbus->InSendProgram(channel_, patch);
    // With MIDI thru on, the bus passes the incoming message on by itself; sending it here too
    // would deliver it twice.
    if (!g_mbus->MidiThru()) g_mbus->OutSendProgram(channel_, patch);
}

}  // namespace vorlane
