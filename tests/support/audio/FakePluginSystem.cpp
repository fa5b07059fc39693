/*
 * Plays a plain sine tone as an instrument and logs the events it is given. Render applies all
 * events of a block before it writes the first sample, so an event takes effect from the start of
 * its block. Key, level and phase belong to the instance and last from block to block, while the
 * event log is shared by all instances of the system, which must outlive them.
 */
#include "support/audio/FakePluginSystem.h"

#include <cmath>
#include <numbers>
#include <utility>

#include <gtest/gtest.h>

#include "support/Signals.h"

namespace vorlane::test {

class FakePluginSystem::Instance : public platform::PluginInstance {
public:
    Instance(FakePluginSystem& system, int rate) : system_(system), rate_(rate) {}

    void Render(std::span<const platform::PluginEvent> events, std::span<float> left, std::span<float> right) override {
        EXPECT_LE(std::ssize(events), platform::kMaxRenderEvents);
        EXPECT_LE(std::ssize(left), platform::kMaxRenderFrames);
        for (const auto& event : events) Play(event);
        for (std::size_t frame = 0; frame < left.size(); ++frame) {
            left[frame] = static_cast<float>(level_ * std::sin(phase_));
            right[frame] = -left[frame];
            // At 48000 Hz a key of 440 Hz advances the phase by about 0.0576 radians per frame.
            // Keeping the phase between blocks avoids a jump at their borders.
            phase_ += 2 * std::numbers::pi * KeyFrequency(key_) / rate_;
        }
    }
    void CopySettings(PluginInstance&) override {}
    bool HasEditor() const override { return false; }
    std::unique_ptr<platform::PluginEditor> OpenEditor(platform::FloatingWindow&) override { return nullptr; }

private:
    void Play(const platform::PluginEvent& event) {
        const auto [status, key, velocity] = event;
        if (velocity > 0) key_ = key;
        // Velocity 64 gives level 0.5. After key 60 and then key 64, releasing 60 changes nothing,
        // and releasing 64 brings silence.
        if (key == key_) level_ = velocity / 128.0;
        const std::scoped_lock lock(system_.mutex_);
        system_.events_.push_back(event);
    }

    FakePluginSystem& system_;
    const int rate_;
    int key_ = 0;
    double level_ = 0;
    double phase_ = 0;
};

std::vector<platform::PluginEvent> FakePluginSystem::TakeEvents() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(events_, {});
}

std::unique_ptr<platform::PluginInstance> FakePluginSystem::Instantiate(const std::string& id, int sampleRate) {
    // A refused start is not counted.
    if (id != "sine" || sampleRate > kMaxRate) return nullptr;
    ++startCount_;
    return std::make_unique<Instance>(*this, sampleRate);
}

}  // namespace vorlane::test
