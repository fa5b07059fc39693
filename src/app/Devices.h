#pragma once

#include <memory>

#include "platform/AudioSystem.h"
#include "platform/FloatingWindow.h"
#include "platform/MidiSystem.h"
#include "platform/PluginSystem.h"

// Between the open project's choice of devices and the buses that reach them. UI thread only.

namespace vorlane {

/// The machine's sound, as the program or a test supplies it.
struct BackEnds {
    std::shared_ptr<platform::AudioSystem> audio;
    std::shared_ptr<platform::MidiSystem> midi;
    std::shared_ptr<platform::PluginSystem> plugins;
    platform::FloatingWindowFactory makePluginWindow;
};

/// Lists the MIDI ports, the audio devices and the plug-ins, and keeps the plug-in at the driver's rate from now on.
/// False when there is no device to record from.
[[nodiscard]] bool InitDevices(const BackEnds& backEnds);

/// Stops the audio bus, then closes the driver and starts it again with the project's devices and rate.
/// False when one of them is missing or refuses.
[[nodiscard]] bool OpenProjectAudio();
/// Closes all MIDI ports and opens the project's, with its channels and without thru; lists the ports again first
/// when one of them is not listed. False when one is missing.
[[nodiscard]] bool OpenProjectMidi();
/// Opens the project's plug-in in place of the MIDI outputs, or closes the open one if the project has none.
/// False when it is missing or does not start.
[[nodiscard]] bool OpenProjectPlugin();

/// Closes the MIDI ports, the driver and the plug-in, and leaves nothing routed.
void CloseDevices();

/// Copy the driver, the audio devices, the rate, the bits, the block size and the MIDI ports. A project without a
/// driver leaves the preferences as they are.
void ProjectGetPrefs();
void ProjectSetPrefs();

/// Replaces what this machine cannot offer to the project by the first of its kind that it can.
void RepairProjectDevices();

}  // namespace vorlane
