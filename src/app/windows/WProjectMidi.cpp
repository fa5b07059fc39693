// The MIDI IN and MIDI OUT frames of the settings window.

#include "app/Devices.h"
#include "app/Globals.h"
#include "app/windows/WProject.h"
#include "toolkit/XWaitCursor.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XMultiBtn.h"
#include "toolkit/controls/XToggle.h"

namespace vorlane {
namespace {

/// Both combos begin with an item for no port.
constexpr int kNoPortItem = 0;
constexpr int kFirstPortItem = 1;

/// In the output combo, after the ports and a separator.
int FirstPluginItem() {
    return kFirstPortItem + g_mbus->OutDevCount() + 1;
}

MidiSettings& Midi() {
    return g_vlp->settings.midi;
}

}  // namespace

void WProject::ShowMidi() {
    ShowMidiInput();
    ShowMidiOutput();
    for (int channel = 0; channel < kMidiChannels; ++channel) {
        channelRows_[channel / kChannelsInRow]->SetValue(channel % kChannelsInRow, Midi().channels[channel]);
    }
    thruToggle_->SetValue(Midi().thru ? 1 : 0);
}

/// The port of a new project is not open yet, and the monitor and the learning of keys need it.
void WProject::ShowMidiInput() {
    XCombo& combo = *midiInputCombo_;
    combo.Clear();
    combo.AddItem("No MIDI In");
    for (int port = 0; port < g_mbus->InDevCount(); ++port) combo.AddItem(g_mbus->InDevName(port));

    if (Midi().input.empty()) return combo.SetValue(kNoPortItem);
    const int port = g_mbus->InDevIndex(Midi().input);
    if (port == kNone) return combo.SetLabel(Midi().input);
    combo.SetValue(kFirstPortItem + port);
    ShowOpened(combo, g_mbus->InDevOpen(port));
}

void WProject::ShowMidiOutput() {
    XCombo& combo = *midiOutputCombo_;
    combo.Clear();
    combo.AddItem("No MIDI Out");
    for (int port = 0; port < g_mbus->OutDevCount(); ++port) combo.AddItem(g_mbus->OutDevName(port));
    if (g_plug->GetCount() > 0) combo.AddSeparator();
    for (int plugin = 0; plugin < g_plug->GetCount(); ++plugin) combo.AddItem(g_plug->GetName(plugin));

    if (!Midi().plugin.empty()) {
        const int plugin = g_plug->GetIndex(Midi().plugin);
        return plugin == kNone ? combo.SetLabel(Midi().plugin) : combo.SetValue(FirstPluginItem() + plugin);
    }
    if (Midi().output.empty()) return combo.SetValue(kNoPortItem);
    const int port = g_mbus->OutDevIndex(Midi().output);
    if (port == kNone) return combo.SetLabel(Midi().output);
    combo.SetValue(kFirstPortItem + port);
    ShowOpened(combo, g_mbus->OutDevOpen(port));
}

void WProject::ChooseMidiInput(int item) {
    const int port = item - kFirstPortItem;
    g_mbus->InDevCloseAll();
    Midi().input = g_mbus->InDevName(port);
    ShowOpened(*midiInputCombo_, item == kNoPortItem || g_mbus->InDevOpen(port));
}

/// The sound source is a port or a plug-in, never both: a plug-in left open would be recorded in place of the port.
void WProject::ChooseMidiOutput(int item) {
    const XWaitCursor busy;
    const int port = item - kFirstPortItem;
    g_mbus->OutDevCloseAll();
    Midi().output = g_mbus->OutDevName(port);
    Midi().plugin = g_plug->GetName(item - FirstPluginItem());
    OpenPlugin();
    if (!Midi().output.empty()) ShowOpened(*midiOutputCombo_, g_mbus->OutDevOpen(port));
}

/// Closes the open one when the project names none.
void WProject::OpenPlugin() {
    ShowOpened(*midiOutputCombo_, OpenProjectPlugin());
}

void WProject::SetMidiChannel(int channel, bool on) {
    Midi().channels[channel] = on;
    g_mbus->SetOutChannel(channel, on);
}

void WProject::SetMidiThru(bool on) {
    Midi().thru = on;
    g_mbus->SetMidiThru(on);
}

void WProject::OnMidiNote(int channel, int key, int velocity) {
    PostWindowMsg(GetHandle(), kNoteLevel, channel, velocity);
    if (velocity > 0) PostWindowMsg(GetHandle(), kNoteStruck, key);
}

}  // namespace vorlane
