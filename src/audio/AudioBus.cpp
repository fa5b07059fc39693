/*
 * Routes audio blocks between the drivers and the sources and targets set here. Changes go through
 * Reroute, which edits a copy of the published Routing and publishes it whole, while OnAudioRecord
 * and OnAudioPlay each work on one such routing for a block. A recorded block passes the record
 * source, the targets, the monitor and the peak meter in turn. A played block is silence when
 * stopped, else the monitor's, else the play source's. Sound flows once EnablePlay or EnableRecord
 * has attached the bus to a driver and Start has been called.
 */
#include "audio/AudioBus.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "audio/AudioFormat.h"
#include "audio/MonitorRing.h"
#include "audio/RecordBanks.h"

namespace vorlane {
namespace {

bool IsBufferShape(int count, int frames, int channels, int bits) {
    return count > 0 && frames > 0 && channels > 0 && bits == kEngineBits;
}

}  // namespace

/// A window message that falls due every so many blocks.
class AudioBus::Ticker {
public:
    Ticker(WindowRef window, std::uint32_t message, float seconds)
        : window_(window), message_(message), seconds_(seconds) {}

    /// Counts a block, and tells whether the message is due.
    bool Count(const AudioDev* driver, int frames) {
        if (--blocksLeft_ > 0) return false;
        const int rate = driver ? driver->GetSampleRate() : 0;
        // At 48000 Hz, 0.5 seconds and 512 frames this gives 24000 / 512 = 46 blocks, rounded
        // down. A result of 0, from a period shorter than a block or a missing driver, makes the
        // next block due as well. The division needs frames above 0, which both audio callbacks
        // check first.
        blocksLeft_ = static_cast<int>(static_cast<float>(rate) * seconds_) / frames;
        return true;
    }

    void Post(int wParam, int lParam) const { PostWindowMsg(window_, message_, wParam, lParam); }

private:
    const WindowRef window_;
    const std::uint32_t message_;
    const float seconds_;
    // Starts at 2, so the first message comes with the second block.
    int blocksLeft_ = 2;
};

/// Gathers the peaks of one period in a slot, while the window reads the slot of the period before.
class AudioBus::PeakMeter {
public:
    explicit PeakMeter(const Ticker& ticker) : ticker_(ticker) {}

    void Measure(const AudioDev* driver, const float* block, int frames, int channels) {
        if (ticker_.Count(driver, frames)) {
            // The finished slot is posted before moving on, and the block at hand counts towards
            // the new one. With four slots, slot 0 keeps its peaks until the third message after
            // its own, when the meter comes round and zeroes it.
            ticker_.Post(slot_, channels);
            slot_ = (slot_ + 1) % kPeakSlots;
            for (std::atomic<float>& peak : peaks_[slot_]) peak = 0;
        }
        for (int channel = 0; channel < std::min(channels, kPeakChannels); ++channel) {
            float peak = peaks_[slot_][channel];
            for (int i = 0; i < frames; ++i) peak = std::max(peak, Magnitude(block[i * channels + channel]));
            peaks_[slot_][channel] = peak;
        }
    }

    Peaks Get(int slot) const {
        Peaks peaks{};
        std::copy(peaks_[slot].begin(), peaks_[slot].end(), peaks.begin());
        return peaks;
    }

private:
    Ticker ticker_;
    std::array<std::array<std::atomic<float>, kPeakChannels>, kPeakSlots> peaks_{};
    int slot_ = 0;
};

AudioBus::AudioBus() = default;

AudioBus::~AudioBus() {
    // Both directions are detached before the drivers exit, so that none is left with a pointer to
    // this bus.
    EnablePlay(false);
    EnableRecord(false);
    for (const Driver& driver : drivers_) driver.device->Exit();
}

bool AudioBus::AddDriver(std::unique_ptr<AudioDev> driver, std::string name) {
    if (!driver->Init() || driver->DeviceCount(AudioDirection::kRecord) == 0) {
        LogPrint("No recording device in %s. %s", name.c_str(), driver->GetErrorMsg().c_str());
        return false;
    }
    drivers_.push_back({std::move(driver), std::move(name)});
    return true;
}

AudioDev* AudioBus::FindDriver(int index) const {
    return index >= 0 && index < DriverCount() ? drivers_[index].device.get() : nullptr;
}

std::string AudioBus::DriverName(int index) const {
    return FindDriver(index) ? drivers_[index].name : std::string();
}

int AudioBus::DriverIndex(std::string_view name) const {
    const auto found = std::ranges::find(drivers_, name, &Driver::name);
    return found == drivers_.end() ? -1 : static_cast<int>(found - drivers_.begin());
}

AudioDev* AudioBus::SelectDriver(int index) {
    AudioDev* const driver = FindDriver(index);
    // Only the choice is stored; a running stream stays with its driver until EnablePlay or
    // EnableRecord is called again.
    if (driver) currentDriver_ = index;
    return driver;
}

AudioDev* AudioBus::CurrentDriver() const {
    return FindDriver(currentDriver_);
}

// The lock spans reading, changing and publishing, or two changes at once could start from the
// same routing and one would be lost. It is recursive because callers such as Stop hold it around
// several steps. The copy shares the meter and the timer by pointer, so an unrelated change does
// not restart their counts.
template <class Change>
void AudioBus::Reroute(Change change) {
    const std::scoped_lock lock(changeMutex_);
    Routing routing = routing_.Get();
    change(routing);
    routing_.Set(std::move(routing));
}

void AudioBus::EnablePlay(bool on) {
    const std::scoped_lock lock(changeMutex_);
    AudioDev* const previous = routing_.Get().playDriver;
    AudioDev* const driver = on ? CurrentDriver() : nullptr;
    if (previous && previous != driver) previous->SetAudioSource(nullptr);
    Reroute([&](Routing& routing) { routing.playDriver = driver; });
    if (driver) driver->SetAudioSource(this);
}

void AudioBus::EnableRecord(bool on) {
    const std::scoped_lock lock(changeMutex_);
    AudioDev* const previous = routing_.Get().recordDriver;
    AudioDev* const driver = on ? CurrentDriver() : nullptr;
    if (previous && previous != driver) previous->SetAudioTarget(nullptr);
    Reroute([&](Routing& routing) {
        routing.recordDriver = driver;
        if (!on) routing.monitor = nullptr;
    });
    if (driver) driver->SetAudioTarget(this);
}

void AudioBus::SetPlaySource(AudioSource* source) {
    Reroute([&](Routing& routing) {
        routing.playSource = source;
        if (source) routing.monitor = nullptr;
    });
}

void AudioBus::SetRecordSource(AudioSource* source) {
    Reroute([&](Routing& routing) { routing.recordSource = source; });
}

void AudioBus::AddAudioTarget(AudioTarget* target) {
    Reroute([&](Routing& routing) {
        // A target added twice is still called once per block.
        if (std::ranges::count(routing.targets, target) == 0) routing.targets.push_back(target);
    });
}

void AudioBus::RemoveAudioTarget(AudioTarget* target) {
    Reroute([&](Routing& routing) { std::erase(routing.targets, target); });
}

void AudioBus::RemoveAllAudioTargets() {
    Reroute([](Routing& routing) { routing.targets.clear(); });
}

void AudioBus::Start() {
    Reroute([](Routing& routing) { routing.stopped = false; });
}

void AudioBus::Stop() {
    const std::scoped_lock lock(changeMutex_);
    // The stop is published first, so that the audio thread no longer adds to the banks when they
    // are cleared. The outer lock keeps a Start from slipping in between.
    Reroute([](Routing& routing) { routing.stopped = true; });
    if (const auto& banks = routing_.Get().banks) banks->Clear();
}

bool AudioBus::CreateRecBuffers(int count, int frames, int channels, int bits) {
    if (!IsBufferShape(count, frames, channels, bits)) return false;
    Reroute([&](Routing& routing) { routing.banks = std::make_shared<RecordBanks>(count * frames, channels); });
    return true;
}

void AudioBus::DeleteRecBuffers() {
    Reroute([](Routing& routing) { routing.banks = nullptr; });
}

bool AudioBus::SetMonitorBuffer(int count, int frames, int channels, int bits) {
    if (!IsBufferShape(count, frames, channels, bits)) return false;
    Reroute([&](Routing& routing) {
        monitorRing_ = std::make_shared<MonitorRing>(count, frames * channels);
        // A monitor that is on moves to the new ring at once; otherwise the ring waits in
        // monitorRing_ for SetMonitor.
        if (routing.monitor) routing.monitor = monitorRing_;
    });
    return true;
}

void AudioBus::SetMonitor(bool on) {
    const std::scoped_lock lock(changeMutex_);
    // The ring leaves the routing before it is cleared, since the audio thread may be using it,
    // and is put back empty.
    Reroute([](Routing& routing) { routing.monitor = nullptr; });
    if (!on || !monitorRing_) return;
    monitorRing_->Clear();
    Reroute([&](Routing& routing) { routing.monitor = monitorRing_; });
}

void AudioBus::SetPeak(WindowRef window, std::uint32_t message, float seconds) {
    Reroute([&](Routing& routing) {
        routing.meter =
            window == WindowRef::kNone ? nullptr : std::make_shared<PeakMeter>(Ticker(window, message, seconds));
    });
}

AudioBus::Peaks AudioBus::GetPeak(int slot) const {
    if (slot < 0 || slot >= kPeakSlots) return {};
    return routing_.Read([&](const Routing& routing) { return routing.meter ? routing.meter->Get(slot) : Peaks{}; });
}

void AudioBus::SetTimer(WindowRef window, std::uint32_t message, float seconds) {
    Reroute([&](Routing& routing) {
        routing.timer = window == WindowRef::kNone ? nullptr : std::make_shared<Ticker>(window, message, seconds);
    });
}

void AudioBus::OnAudioRecord(float* buffer, int frames, int channels, int bits) {
    routing_.Read([&](const Routing& routing) {
        if (routing.stopped || frames <= 0) return;
        if (routing.recordSource) routing.recordSource->OnAudioPlay(buffer, frames, channels, bits);

        const auto deliver = [&](float* block, int blockFrames, int blockChannels) {
            for (AudioTarget* target : routing.targets) target->OnAudioRecord(block, blockFrames, blockChannels, bits);
        };
        if (routing.banks) {
            routing.banks->Add(buffer, frames, channels, deliver);
        } else {
            deliver(buffer, frames, channels);
        }

        // Without banks the targets were handed this same writable buffer, so the monitor and the
        // meter get whatever they left in it.
        if (routing.monitor) routing.monitor->Write(buffer, frames * channels);
        if (routing.meter) routing.meter->Measure(routing.recordDriver, buffer, frames, channels);
    });
}

int AudioBus::OnAudioPlay(float* buffer, int frames, int channels, int bits) {
    if (frames <= 0) return 0;
    return routing_.Read([&](const Routing& routing) {
        if (routing.stopped) {
            // Stopped output still reports a full block, whereas a missing source reports 0 and
            // leaves the buffer untouched.
            std::fill_n(buffer, frames * channels, 0.0f);
            return frames;
        }
        // The monitor wins over the play source, which SetMonitor leaves in the routing, so the
        // source is heard again once the monitor is off. Monitored blocks do not advance the
        // timer.
        if (routing.monitor) {
            routing.monitor->Read(buffer, frames * channels);
            return frames;
        }
        if (!routing.playSource) return 0;

        const int produced = routing.playSource->OnAudioPlay(buffer, frames, channels, bits);
        if (routing.timer && routing.timer->Count(routing.playDriver, frames)) routing.timer->Post(0, 0);
        return produced;
    });
}

}  // namespace vorlane
