/*
 * Carries the open project's device settings to the audio bus, the MIDI bus and the plug-in host,
 * and copies them to and from the preferences. InitDevices has to come first, since the other
 * functions look names up in the lists it fills. Settings hold device names, which are turned into
 * indices at each opening, and a negative index means that the name is not listed.
 * RepairProjectDevices rewrites such names in the project but opens nothing. OpenProjectPlugin
 * belongs after OpenProjectMidi, which would otherwise reopen the outputs that the plug-in
 * replaces.
 */
#include "app/Devices.h"

#include <algorithm>
#include <cstdlib>

#include "app/Globals.h"
#include "audio/AudioDevCore.h"

namespace vorlane {
namespace {

/// Calls `copy` with each preference and the project's setting of the same meaning.
void ForEachSharedSetting(auto copy) {
    auto& audio = g_vlp->settings.audio;
    auto& midi = g_vlp->settings.midi;
    // The preference is always the first argument and the setting the second; both callers rely on
    // this order for the direction of their copy.
    copy(g_prefs->driver, audio.driver);
    copy(g_prefs->inputDevice, audio.inputDevice);
    copy(g_prefs->outputDevice, audio.outputDevice);
    copy(g_prefs->sampleRate, audio.sampleRate);
    copy(g_prefs->bits, audio.bits);
    copy(g_prefs->bufferFrames, audio.bufferFrames);
    copy(g_prefs->midiInput, midi.input);
    copy(g_prefs->midiOutput, midi.output);
}

/// Returns the device's record; null on a driver without devices in this direction.
const DEVINFO* RepairDevice(const AudioDev& driver, std::string& name, AudioDirection direction) {
    // An unlisted name gives a negative index, which becomes 0, the first device.
    const int index = std::max(driver.DeviceIndex(name, direction), 0);
    name = driver.DeviceName(index, direction);
    return driver.GetDevice(index, direction);
}

/// A sound server runs at one rate only, and a stream that asks for another does not open.
void RepairRate(const DEVINFO& input, const DEVINFO& output, std::int32_t& rate) {
    std::vector<int> common = input.rates;
    std::erase_if(common, [&](int candidate) { return std::ranges::count(output.rates, candidate) == 0; });
    // With common rates of 44100 and 48000, a project at 96000 gets 48000, the nearer one. Without
    // a common rate the project's stays.
    if (!common.empty()) rate = std::ranges::min(common, {}, [&](int candidate) { return std::abs(candidate - rate); });
}

}  // namespace

bool InitDevices(const BackEnds& backEnds) {
    g_mbus->Init(backEnds.midi);

    auto driver = std::make_unique<AudioDevCore>(backEnds.audio);
    // Set before the move below, after which `driver` is null.
    driver->SetRateListener([](int rate) { g_plug->SetSampleRate(rate); });
    if (!g_bus->AddDriver(std::move(driver), AudioDevCore::kName)) return false;

    g_plug->Init(backEnds.plugins, g_vlp->settings.audio.sampleRate, backEnds.makePluginWindow);
    return true;
}

bool OpenProjectAudio() {
    g_bus->Stop();
    // Closed before SelectDriver, after which CurrentDriver may be another one.
    if (AudioDev* const previous = g_bus->CurrentDriver()) previous->Close();

    const AudioSettings& audio = g_vlp->settings.audio;
    AudioDev* const driver = g_bus->SelectDriver(g_bus->DriverIndex(audio.driver));
    if (!driver) return false;

    DEVOPEN record{.device = driver->DeviceIndex(audio.inputDevice, AudioDirection::kRecord),
                   .firstChannel = audio.firstInputChannel};
    DEVOPEN play{.device = driver->DeviceIndex(audio.outputDevice, AudioDirection::kPlay),
                 .firstChannel = audio.firstOutputChannel};
    const bool running = driver->Open(record, play, audio.sampleRate, kEngineBits) && driver->Start();
    // Checked only after the start, so false can also mean that the driver runs with one device
    // missing.
    return running && record.device >= 0 && play.device >= 0;
}

bool OpenProjectMidi() {
    g_mbus->OutDevCloseAll();
    g_mbus->InDevCloseAll();

    const MidiSettings& midi = g_vlp->settings.midi;
    // A port may have come since they were listed: plugged in, or on a server that answered late.
    const auto isMissing = [](const std::string& name, int index) { return !name.empty() && index < 0; };
    // An empty name asks for no port, so it does not cause a new listing.
    if (isMissing(midi.output, g_mbus->OutDevIndex(midi.output)) ||
        isMissing(midi.input, g_mbus->InDevIndex(midi.input))) {
        g_mbus->GetDeviceList();
    }
    // Indices are looked up anew, because a new listing may have moved the ports. Input and output
    // are opened in separate statements, so that a failing output does not keep the input closed.
    const bool output = midi.output.empty() || g_mbus->OutDevOpen(g_mbus->OutDevIndex(midi.output));
    const bool input = midi.input.empty() || g_mbus->InDevOpen(g_mbus->InDevIndex(midi.input));
    for (int channel = 0; channel < kMidiChannels; ++channel) g_mbus->SetOutChannel(channel, midi.channels[channel]);
    g_mbus->SetMidiThru(false);
    return output && input;
}

bool OpenProjectPlugin() {
    const std::string& name = g_vlp->settings.midi.plugin;
    if (name.empty() || !g_plug->Open(name)) {
        // Unhooked before it closes, so that the MIDI bus does not send to a closed plug-in.
        g_mbus->RemoveReceiver(&*g_plug);
        g_plug->Close();  // or the previous project's instrument would be recorded
        return name.empty();
    }
    // Reached only once the plug-in is open; after a failure the MIDI outputs stay as they were.
    g_mbus->OutDevCloseAll();
    g_mbus->AddReceiver(&*g_plug);
    return true;
}

void CloseDevices() {
    g_mbus->InDevCloseAll();
    g_mbus->OutDevCloseAll();

    g_bus->Stop();
    g_bus->SetTimer(WindowRef::kNone, 0, 0);
    g_bus->SetMonitor(false);
    g_bus->SetPlaySource(nullptr);
    g_bus->EnablePlay(false);
    g_bus->EnableRecord(false);
    if (AudioDev* const driver = g_bus->CurrentDriver()) {
        driver->Stop();
        driver->Close();
    }
    g_plug->Close();
}

void ProjectGetPrefs() {
    ForEachSharedSetting([](const auto& preference, auto& setting) { setting = preference; });
}

void ProjectSetPrefs() {
    if (g_vlp->settings.audio.driver.empty()) return;
    ForEachSharedSetting([](auto& preference, const auto& setting) { preference = setting; });
}

void RepairProjectDevices() {
    AudioSettings& audio = g_vlp->settings.audio;
    const int driverIndex = std::max(g_bus->DriverIndex(audio.driver), 0);
    audio.driver = g_bus->DriverName(driverIndex);
    if (const AudioDev* const driver = g_bus->SelectDriver(driverIndex)) {
        const DEVINFO* const input = RepairDevice(*driver, audio.inputDevice, AudioDirection::kRecord);
        const DEVINFO* const output = RepairDevice(*driver, audio.outputDevice, AudioDirection::kPlay);
        // Needs both records, as the rate must suit input and output alike.
        if (input && output) RepairRate(*input, *output, audio.sampleRate);
    }

    MidiSettings& midi = g_vlp->settings.midi;
    if (g_mbus->InDevIndex(midi.input) < 0) midi.input = g_mbus->InDevName(0);
    if (g_mbus->OutDevIndex(midi.output) < 0) midi.output = g_mbus->OutDevName(0);
    // Unlike a port, a missing plug-in is not replaced: the name is emptied, which
    // OpenProjectPlugin takes as success without one.
    if (g_plug->GetIndex(midi.plugin) < 0) midi.plugin.clear();
}

}  // namespace vorlane
