#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioDev.h"
#include "audio/AudioSource.h"
#include "audio/AudioTarget.h"
#include "audio/Published.h"
#include "util/XMessenger.h"
#include "util/ZekLog.h"

namespace vorlane {

class MonitorRing;
class RecordBanks;

/// The audio router: it owns the drivers, feeds the output from one source or from the input monitor, hands the input
/// to its targets, and drives the peak meter and the play timer. It starts out stopped.
///
/// Audio thread: OnAudioPlay, OnAudioRecord. UI thread: the driver table. The routing may be changed from any thread
/// but the audio thread, without losing a block; what was removed or stopped is not called after the change returns.
class AudioBus : public AudioSource, public AudioTarget, XMessenger, ZekLog {
public:
    /// The messages that the windows ask SetPeak and SetTimer for.
    static constexpr std::uint32_t kPeakMessage = 17;
    static constexpr std::uint32_t kPlayTimerMessage = 18;

    static constexpr int kPeakSlots = 4;
    static constexpr int kPeakChannels = 32;
    using Peaks = std::array<float, kPeakChannels>;

    AudioBus();
    ~AudioBus() override;

    // Drivers

    /// Initialises the driver and keeps it, unless that fails or it has no recording device.
    [[nodiscard]] bool AddDriver(std::unique_ptr<AudioDev> driver, std::string name);
    int DriverCount() const { return static_cast<int>(drivers_.size()); }
    /// Empty if there is no such driver.
    std::string DriverName(int index) const;
    /// -1 if there is no such driver.
    int DriverIndex(std::string_view name) const;
    /// Makes a driver the current one. Null, and no change, if there is no such driver.
    AudioDev* SelectDriver(int index);
    /// Null without drivers.
    AudioDev* CurrentDriver() const;

    // Routing

    /// Leaves the previous driver's output, and with `on` feeds the current one's.
    void EnablePlay(bool on);
    /// The same for the input. Switching it off also ends the monitor.
    void EnableRecord(bool on);
    /// Any source but null ends the monitor.
    void SetPlaySource(AudioSource* source);
    /// A source that renders in place of the input; null for the device's own.
    void SetRecordSource(AudioSource* source);
    void AddAudioTarget(AudioTarget* target);
    void RemoveAudioTarget(AudioTarget* target);
    void RemoveAllAudioTargets();

    void Start();
    /// The output is silent and the input ignored.
    void Stop();

    /// From now on the targets get `count` blocks of `frames` frames in one call. False unless the format is float.
    bool CreateRecBuffers(int count, int frames, int channels, int bits);
    /// The targets get each driver block as it comes.
    void DeleteRecBuffers();

    /// Makes room to monitor `count` blocks of up to `frames` frames. The output lags the input by `count - 2` blocks.
    bool SetMonitorBuffer(int count, int frames, int channels, int bits);
    /// The output replays the input. Without effect before SetMonitorBuffer.
    void SetMonitor(bool on);

    // Periodic messages. WindowRef::kNone switches them off.

    /// Posts (slot, channels) about every `seconds` of input.
    void SetPeak(WindowRef window, std::uint32_t message, float seconds);
    /// The largest magnitude of each channel in the period that a peak message reported.
    Peaks GetPeak(int slot) const;
    /// Posts (0, 0) about every `seconds` while a source plays.
    void SetTimer(WindowRef window, std::uint32_t message, float seconds);

    int OnAudioPlay(float* buffer, int frames, int channels, int bits) override;
    void OnAudioRecord(float* buffer, int frames, int channels, int bits) override;

private:
    class Ticker;
    class PeakMeter;

    struct Driver {
        std::unique_ptr<AudioDev> device;
        std::string name;
    };

    /// All that the audio thread looks at. It is replaced whole; what it owns is freed by the thread that does so.
    struct Routing {
        bool stopped = true;
        AudioDev* playDriver = nullptr;
        AudioDev* recordDriver = nullptr;
        AudioSource* playSource = nullptr;
        AudioSource* recordSource = nullptr;
        std::vector<AudioTarget*> targets;
        std::shared_ptr<RecordBanks> banks;
        std::shared_ptr<MonitorRing> monitor;  ///< Null while the monitor is off.
        std::shared_ptr<PeakMeter> meter;
        std::shared_ptr<Ticker> timer;
    };

    template <class Change>
    void Reroute(Change change);
    AudioDev* FindDriver(int index) const;

    std::recursive_mutex changeMutex_;  ///< Among those who change the routing; never the audio thread.
    Published<Routing> routing_;
    std::shared_ptr<MonitorRing> monitorRing_;
    std::vector<Driver> drivers_;
    int currentDriver_ = 0;
};

}  // namespace vorlane
