#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform {

/// The name under which a sound server shows our stream.
inline constexpr const char* kAudioClientName = "Vorlane";

/// What a device offers in one direction.
struct AudioChannels {
    int count = 0;                   ///< 0 if the device has no stream in this direction.
    std::vector<std::string> names;  ///< May be shorter than `count`, and hold empty names.
};

struct AudioDeviceInfo {
    std::string name;  ///< Short, unique and stable: see ShortNames.h.
    AudioChannels inputs;
    AudioChannels outputs;
    int bits = 0;  ///< The best resolution that the device delivers.
    std::vector<int> rates;
    int blockFrames = 0;  ///< The block size that it runs at now, 0 if it has none.
};

/// A run of adjacent channels on one device.
struct AudioEndpoint {
    std::string device;
    int firstChannel = 0;
    int channels = 0;
};

/// One cycle, on the audio thread. Both blocks are interleaved floats with the channels that were asked for.
using AudioCallback = std::function<void(const float* input, float* output, int frames)>;

struct AudioStreamRequest {
    AudioEndpoint input;
    AudioEndpoint output;
    int rate = 0;         ///< Binding: a device that cannot run at this rate is not opened.
    int blockFrames = 0;  ///< A wish: the device has the last word.
    AudioCallback callback;
};

enum class AudioStatus {
    kOk,
    kUnsupportedFormat,
    kBadDevice,
    kNoPermission,
    kBadProperty,
    kBadStream,
    kIllegalOperation,
    kNotRunning,
    kUnspecified,
    kUnknownProperty,
};

/// An open input and output. The callback is not called after Stop, or the destructor, has returned.
class AudioStream {
public:
    virtual ~AudioStream() = default;

    virtual int BlockFrames() const = 0;
    [[nodiscard]] virtual AudioStatus Start() = 0;
    virtual void Stop() = 0;

    /// Whether the device or its server has gone away. Such a stream never runs again.
    virtual bool IsLost() const = 0;
};

struct AudioOpenResult {
    std::unique_ptr<AudioStream> stream;  ///< Null on failure.
    AudioStatus status = AudioStatus::kOk;
    std::string detail;  ///< The system's own words on a failure, if it has any.
};

/// The machine's audio devices. Everything but the callback happens on the UI thread.
class AudioSystem {
public:
    virtual ~AudioSystem() = default;

    /// The likeliest choice comes first.
    virtual std::vector<AudioDeviceInfo> ListDevices() = 0;

    /// Opens devices of the last list. The stream is stopped.
    [[nodiscard]] virtual AudioOpenResult Open(const AudioStreamRequest& request) = 0;
};

}  // namespace vorlane::platform
