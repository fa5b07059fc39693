// The AUDIO frame of the settings window.

#include <algorithm>

#include "app/Globals.h"
#include "app/windows/CommonControls.h"
#include "app/windows/WProject.h"
#include "toolkit/XWaitCursor.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XText.h"
#include "toolkit/controls/XTextBox.h"
#include "toolkit/controls/XVuMeter.h"
#include "util/Text.h"

namespace vorlane {
namespace {

using enum AudioDirection;

// These limits go to the driver when the rates are listed. The lowest one is also the floor for
// the project's own rate.
constexpr int kMaxRates = 20;
constexpr int kLowestRate = 44100;
constexpr int kHighestRate = 96000;

// Item 0 of the resolution combo stands for 16 bits and item 1 for 16 + 1 * 8 = 24.
constexpr int kLowestBits = 16;
constexpr int kHighestBits = 24;
constexpr int kBitsStep = 8;

constexpr int kSmallestBuffer = 1024;
constexpr int kBufferStep = 512;

// A reference into the open project, so an assignment through it changes the project at once.
AudioSettings& Audio() {
    return g_vlp->settings.audio;
}

}  // namespace

/// A driver or a device that is not there stays the project's until the user picks another.
void WProject::ShowAudio() {
    driverCombo_->Clear();
    for (int index = 0; index < g_bus->DriverCount(); ++index) driverCombo_->AddItem(g_bus->DriverName(index));
    driverIndex_ = g_bus->DriverIndex(Audio().driver);
    driver_ = g_bus->SelectDriver(driverIndex_);
    // Without a driver the rest of the frame stays empty. The saved name is shown as a label, and
    // the setting itself is not touched.
    if (!driver_) return driverCombo_->SetLabel(Audio().driver);
    driverCombo_->SetValue(driverIndex_);

    ListDevices();
    const int device = driver_->DeviceIndex(Audio().inputDevice, kRecord);
    // device_ is still kNone here and deviceRuns_ false, so whichever device the user picks next
    // is opened.
    if (device == kNone) return deviceCombo_->SetLabel(Audio().inputDevice);
    DisplayDevice(device);
}

void WProject::OnAudioCommand(int command, int value) {
    switch (command) {
        case kDriver: return DisplayDriver(value, 0);
        case kDevice:
            // Picking a device that has failed once more tries it again.
            if (value != device_ || !deviceRuns_ || driver_->IsLost()) DisplayDevice(value);
            return;
        case kSampleRate: Audio().sampleRate = rates_[value]; return OpenCurrentDevice();
        // No reopening is needed, because the device is opened with kEngineBits and not with this
        // setting.
        case kResolution: Audio().bits = kLowestBits + value * kBitsStep; return;
        case kInputChannels: Audio().firstInputChannel = value * kEngineChannels; return OpenCurrentDevice();
        case kOutputChannels: Audio().firstOutputChannel = value * kEngineChannels; return OpenCurrentDevice();
        case kBufferSize:
            Audio().bufferFrames = kSmallestBuffer + value * kBufferStep;
            bufferText_->SetValue(Audio().bufferFrames);
            driver_->SetBufferSize(Audio().bufferFrames);
            return;
        default: return;
    }
}

void WProject::ListDevices() {
    deviceCombo_->Clear();
    for (int index = 0; index < driver_->DeviceCount(kRecord); ++index) {
        deviceCombo_->AddItem(driver_->DeviceName(index, kRecord));
    }
}

void WProject::DisplayDriver(int driver, int device) {
    // Picking the current driver again must not close its device or jump back to the first one.
    if (driver == driverIndex_) return;
    // The old driver is closed before SelectDriver replaces it as the current one, since nothing
    // afterwards would reach it to release its device.
    if (AudioDev* const previous = g_bus->CurrentDriver()) {
        previous->Stop();
        previous->Close();
    }
    driverIndex_ = driver;
    driver_ = g_bus->SelectDriver(driver);
    Audio().driver = g_bus->DriverName(driver);
    ListDevices();
    DisplayDevice(device);
}

void WProject::DisplayDevice(int device) {
    // device_ comes first because GetPlaybackDevice and the lists below read it. The lists may
    // also correct the rate, the bits and the first channels, so they must run before the device
    // is opened.
    device_ = device;
    Audio().inputDevice = driver_->DeviceName(device, kRecord);
    Audio().outputDevice = driver_->DeviceName(GetPlaybackDevice(), kPlay);
    deviceCombo_->SetValue(device);
    playbackText_->SetLabel(Audio().outputDevice);

    ListRates();
    ListResolutions();
    ListChannels(*inputChannelCombo_, device, kRecord, Audio().firstInputChannel);
    ListChannels(*outputChannelCombo_, GetPlaybackDevice(), kPlay, Audio().firstOutputChannel);
    OpenCurrentDevice();
    pane_->Redraw();  // A combo whose items are new but whose index is not still shows the old text.
}

/// The driver does not record without playing, so any playback device is better than none.
int WProject::GetPlaybackDevice() const {
    return std::max(driver_->MatchingDev(device_, kRecord), 0);
}

/// A sound server offers only the rate that it runs at, which then becomes the project's.
void WProject::ListRates() {
    rates_ = driver_->DeviceRates(device_, kRecord, kMaxRates, kLowestRate, kHighestRate);
    rateCombo_->Clear();
    for (const int rate : rates_) rateCombo_->AddItem(Format("%d Hz", rate));

    std::int32_t& rate = Audio().sampleRate;
    rate = std::max(rate, kLowestRate);
    // With no rates to choose from, the project keeps its rate, which the combo shows as a label.
    if (rates_.empty()) return rateCombo_->SetLabel(Format("%d Hz", rate));
    // If the project has 44100 and the device offers only 48000, the project changes to 48000 and
    // item 0 is selected. After this line the rate is sure to be in the list, so the search below
    // finds it.
    if (std::ranges::count(rates_, rate) == 0) rate = rates_.front();
    rateCombo_->SetValue(static_cast<int>(std::ranges::find(rates_, rate) - rates_.begin()));
}

void WProject::ListResolutions() {
    resolutionCombo_->Clear();
    resolutionCombo_->AddItem("16 bits");
    if (driver_->DeviceBitDepth(device_, kRecord) > kLowestBits) {
        resolutionCombo_->AddItem("24 bits");
    } else {
        Audio().bits = kLowestBits;
    }
    // A project may hold a depth that has no item, such as 32 bits. It is kept and shown as a
    // label, as long as the device offers more than 16 bits.
    if (Audio().bits > kHighestBits) return resolutionCombo_->SetLabel(Format("%d bits", Audio().bits));
    resolutionCombo_->SetValue((Audio().bits - kLowestBits) / kBitsStep);
}

void WProject::ListChannels(XCombo& combo, int device, AudioDirection direction, std::int32_t& first) {
    const int count = driver_->DeviceChannelCount(device, direction);
    combo.Clear();
    for (int left = 0; left < count; left += kEngineChannels) {
        combo.AddItem(driver_->DeviceChannelName(device, direction, left) + " .. " +
                      driver_->DeviceChannelName(device, direction, left + 1));
    }
    // first is the project's own setting. A channel beyond those of the new device, such as 4 on a
    // device with 4 channels, goes back to 0; so does any on a device with none.
    if (first >= count) first = 0;
    combo.SetValue(first / kEngineChannels);
}

void WProject::OpenCurrentDevice() {
    const XWaitCursor busy;
    // The bus must not run while the device under it is changed. If the opening fails, it stays
    // stopped, since only StartMeter starts it again.
    g_bus->Stop();
    inputMeter_->Reset();
    outputMeter_->Reset();

    DEVOPEN record{.device = device_, .firstChannel = Audio().firstInputChannel};
    DEVOPEN play{.device = GetPlaybackDevice(), .firstChannel = Audio().firstOutputChannel};
    // Start is tried only if Open succeeds. The error text is then set in both cases, so that it
    // belongs to this attempt and not to an earlier one.
    deviceRuns_ = driver_->Open(record, play, Audio().sampleRate, kEngineBits) && driver_->Start();
    ShowOpened(*deviceCombo_, deviceRuns_);
    deviceError_->SetLabel(driver_->GetErrorMsg());
    deviceError_->Redraw();
    if (!deviceRuns_) return;

    ShowBufferSize();
    StartMeter();
    if (!g_vlp->settings.midi.plugin.empty()) OpenPlugin();  // It may refuse this rate, or have refused the last.
}

void WProject::ShowBufferSize() {
    // Shows what the driver really uses, which may differ from the project's setting. 4096 frames
    // give step (4096 - 1024) / 512 = 6, and anything below 1024 gives step 0.
    const int frames = driver_->GetBufferSize();
    bufferText_->SetValue(frames);
    bufferFader_->SetValue(std::max(frames - kSmallestBuffer, 0) / kBufferStep);
    bufferFader_->SetEnabled(driver_->SetBufferSize(0));
}

// Sets the bus up to record with no play source and with monitoring off, so that the input meter
// gets its peaks as kPeak messages. The caller has stopped the bus, and it starts only when all is
// set. OnClose ends the peaks and the recording.
void WProject::StartMeter() {
    g_bus->SetPlaySource(nullptr);
    g_bus->SetMonitor(false);
    g_bus->EnablePlay(true);
    g_bus->EnableRecord(true);
    g_bus->DeleteRecBuffers();
    RequestInputPeaks(GetHandle());
    g_bus->Start();
}

}  // namespace vorlane
