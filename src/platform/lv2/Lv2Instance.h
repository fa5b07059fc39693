#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <lv2/options/options.h>

#include "platform/PluginSystem.h"
#include "platform/lv2/Lv2Features.h"
#include "platform/lv2/Lv2Ports.h"
#include "platform/lv2/Lv2Worker.h"
#include "platform/lv2/Lv2World.h"

namespace vorlane::platform {

/// One running LV2 instrument.
class Lv2Instance : public PluginInstance {
public:
    Lv2Instance(Lv2World& world, const LilvPlugin* plugin, int sampleRate);
    ~Lv2Instance() override;

    /// False for a plug-in that needs what we do not offer, or that refuses.
    [[nodiscard]] bool Start();

    void Render(std::span<const PluginEvent> events, std::span<float> left, std::span<float> right) override;
    void CopySettings(PluginInstance& other) override;
    bool HasEditor() const override;
    std::unique_ptr<PluginEditor> OpenEditor(FloatingWindow& window) override;

    // For the editor.
    Lv2World& GetWorld() const { return world_; }
    const LilvPlugin* GetPlugin() const { return plugin_; }
    LilvInstance* GetInstance() const { return instance_.get(); }
    Lv2Ports& GetPorts() { return ports_; }
    /// What the plug-in and its editor both get.
    void AddSharedFeatures(Lv2Features& features);

private:
    using OwnedState = Owned<LilvState, lilv_state_free>;

    bool HasRequiredFeatures() const;
    void Restore(const OwnedState& state);

    Lv2World& world_;
    const LilvPlugin* const plugin_;

    // The options point at these.
    const float sampleRate_;
    const std::int32_t minFrames_ = 1;
    const std::int32_t maxFrames_ = kMaxRenderFrames;
    const std::int32_t sequenceBytes_ = Lv2Ports::kSequenceBytes;
    std::vector<LV2_Options_Option> options_;

    Lv2Ports ports_;
    Lv2Worker worker_;
    Lv2Features features_;
    Owned<LilvInstance, lilv_instance_free> instance_;
};

}  // namespace vorlane::platform
