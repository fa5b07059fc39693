#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/PluginSystem.h"

namespace vorlane::test {

/// Two instruments without an editor. kSine plays the last key in tune, as loud as its velocity says and with the
/// right side inverted, until it is released. kBroken does not start.
class FakePluginSystem : public platform::PluginSystem {
public:
    static constexpr const char* kSine = "Fake Sine";
    static constexpr const char* kBroken = "Fake Broken";
    /// kSine refuses to start above this rate.
    static constexpr int kMaxRate = 88200;

    /// The events that were rendered since the last call.
    std::vector<platform::PluginEvent> TakeEvents();
    int StartCount() const { return startCount_; }

    std::vector<platform::PluginInfo> ListInstruments() override { return {{kSine, "sine"}, {kBroken, "broken"}}; }
    std::unique_ptr<platform::PluginInstance> Instantiate(const std::string& id, int sampleRate) override;

private:
    class Instance;

    int startCount_ = 0;
    std::mutex mutex_;
    std::vector<platform::PluginEvent> events_;
};

}  // namespace vorlane::test
