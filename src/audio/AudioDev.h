#pragma once

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioSource.h"
#include "audio/AudioTarget.h"
#include "audio/DevOpen.h"
#include "audio/Published.h"

namespace vorlane {

/// Devices are listed for kPlay and kRecord; kBoth is for starting, stopping and closing.
enum class AudioDirection { kPlay = 0, kRecord = 1, kBoth = 2 };

/// One device in one direction.
struct DEVINFO {
    std::string name;
    int channels = 0;
    std::vector<std::string> channelNames;  ///< Empty, or missing, for a channel without a name.
    int bits = 0;
    std::vector<int> rates;
    int bufferFrames = 0;  ///< The block size to ask for.
};

/// An audio driver: its devices, what is open, and the source and the target that it serves.
///
/// UI thread, except where noted. A question about a device that does not exist gets an empty answer.
class AudioDev {
public:
    virtual ~AudioDev() = default;

    /// Lists the devices, once.
    [[nodiscard]] bool Init();
    void Exit() { OnExit(); }

    void AddDevice(DEVINFO info, AudioDirection direction);
    const DEVINFO* GetDevice(int index, AudioDirection direction) const;
    int DeviceCount(AudioDirection direction) const;
    std::string DeviceName(int index, AudioDirection direction) const;
    /// -1 if there is no device of that name.
    int DeviceIndex(std::string_view name, AudioDirection direction) const;
    int DeviceChannelCount(int index, AudioDirection direction) const;
    int DeviceBitDepth(int index, AudioDirection direction) const;
    std::string DeviceChannelName(int index, AudioDirection direction, int channel) const;
    /// The device's rates from `low` to `high`, at most `max` of them. A JACK device has only its server's.
    std::vector<int> DeviceRates(int index, AudioDirection direction, int max, int low, int high) const;
    /// The device of the other direction whose name starts most like this one's, or -1.
    int MatchingDev(int index, AudioDirection direction) const;

    /// Opens both devices, stopped; nothing happens if they are open like this already, and still there. A first
    /// channel that the device lacks is reset to 0 in the request. A rate that a device lacks is a failure.
    [[nodiscard]] bool Open(DEVOPEN& record, DEVOPEN& play, int rate, int bits);
    /// Also detaches the source and the target.
    bool Close(AudioDirection direction = AudioDirection::kBoth);
    [[nodiscard]] bool Start(AudioDirection direction = AudioDirection::kBoth);
    bool Stop(AudioDirection direction = AudioDirection::kBoth);

    /// Whether the open device or its server has gone away. No more blocks come then, so whoever waits for audio
    /// should ask this now and then. Open tries afresh.
    bool IsLost() const { return OnIsLost(); }

    /// The previous one is not called after these have returned.
    void SetAudioSource(AudioSource* source);
    void SetAudioTarget(AudioTarget* target);

    /// Told the rate by every Open that opened something. An instrument plug-in follows the device this way.
    void SetRateListener(std::function<void(int rate)> listener) { rateListener_ = std::move(listener); }

    /// Frames in a block. Any thread.
    int GetBufferSize() const { return OnGetBufferSize(); }
    bool SetBufferSize(int frames) { return OnSetBufferSize(frames); }
    /// The rate of the last Open that succeeded, 0 before it. Any thread.
    int GetSampleRate() const { return sampleRate_; }
    /// Whole blocks in that time.
    int TimeToBuffer(float seconds) const;

    /// Why the last Init, Open, Close, Start or Stop failed.
    const std::string& GetErrorMsg() const { return error_; }
    void SetErrorMsg(std::string text) { error_ = std::move(text); }

    bool HasControlPanel() { return OnControlPanel(false); }
    bool ShowControlPanel() { return OnControlPanel(true); }

    static void Pause(int milliseconds);

    /// Audio thread: hands an input block to the target.
    void OnAudioRecord(float* buffer, int frames, int channels, int bits);
    /// Audio thread: asks the source for an output block, and returns how many frames it produced.
    int OnAudioPlay(float* buffer, int frames, int channels, int bits);

protected:
    /// Calls AddDevice for everything there is.
    virtual bool OnInit() = 0;
    virtual void OnExit() = 0;
    /// A request is null for a direction that is not wanted.
    virtual bool OnOpen(const DEVOPEN* record, const DEVOPEN* play, int rate, int bits) = 0;
    virtual bool OnClose(AudioDirection direction) = 0;
    virtual bool OnStart(AudioDirection direction) = 0;
    virtual bool OnStop(AudioDirection direction) = 0;
    virtual bool OnIsLost() const { return false; }
    virtual bool OnControlPanel(bool /*show*/) { return false; }
    virtual bool OnSetBufferSize(int /*frames*/) { return false; }
    virtual int OnGetBufferSize() const = 0;

private:
    /// The state of one direction.
    struct Side {
        std::vector<DEVINFO> devices;
        DEVOPEN choice;  ///< What is open.
        int bits = 0;    ///< 0 until a device has been opened.
    };

    std::span<const DEVINFO> Devices(AudioDirection direction) const;
    bool CheckRange(const DEVOPEN& record, const DEVOPEN& play);
    void ForgetChoices();

    Side record_;
    Side play_;
    Published<AudioSource*> source_;
    Published<AudioTarget*> target_;
    std::atomic<int> sampleRate_ = 0;
    std::function<void(int)> rateListener_;
    std::string error_;
};

}  // namespace vorlane
