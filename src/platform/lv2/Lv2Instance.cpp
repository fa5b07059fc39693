/*
 * Runs one LV2 instrument through lilv. The constructor only prepares options and features; Start
 * checks the plug-in's needs, instantiates it, connects its ports, restores a default state if it
 * wants one, starts the worker and activates, in that order. Render then feeds the ports, runs the
 * plug-in, lets worker_ deliver its results and copies the sound out. Settings pass between
 * instances in two parts: controls through Lv2Ports, the rest as a lilv state.
 */
#include "platform/lv2/Lv2Instance.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>
#include <lv2/state/state.h>

#include "platform/lv2/Lv2Editor.h"

namespace vorlane::platform {

Lv2Instance::Lv2Instance(Lv2World& world, const LilvPlugin* plugin, int sampleRate)
    : world_(world), plugin_(plugin), sampleRate_(static_cast<float>(sampleRate)), ports_(world, plugin) {
    // Takes the value by reference, since the option stores its address: a temporary would leave
    // the plug-in a dangling pointer.
    const auto option = [&](const char* key, const char* type, const auto& value) {
        return LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, world.Map(key), sizeof value, world.Map(type), &value};
    };
    // The empty last entry ends the list. Plug-in and editor both get options_.data(), so options_
    // must not grow or be reassigned later.
    options_ = {option(LV2_PARAMETERS__sampleRate, LV2_ATOM__Float, sampleRate_),
                option(LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, minFrames_),
                option(LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, maxFrames_),
                option(LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, maxFrames_),
                option(LV2_BUF_SIZE__sequenceSize, LV2_ATOM__Int, sequenceBytes_),
                {}};

    AddSharedFeatures(features_);
    features_.Add(LV2_WORKER__schedule, worker_.Feature());
    features_.Add(LV2_BUF_SIZE__boundedBlockLength);
    features_.Add(LV2_STATE__loadDefaultState);
    // Some plug-ins list these promises among their needs.
    features_.Add(LV2_CORE__isLive);
    features_.Add(LV2_CORE__inPlaceBroken);
    features_.Add(LV2_CORE__hardRTCapable);
}

Lv2Instance::~Lv2Instance() {
    // The worker thread must end before the plug-in is deactivated and freed, or its work method
    // could still be running. As the last member, instance_ is freed first, while the ports and
    // features it points at still exist.
    worker_.Stop();
    if (instance_) lilv_instance_deactivate(instance_.get());
}

void Lv2Instance::AddSharedFeatures(Lv2Features& features) {
    features.Add(LV2_URID__map, world_.MapFeature());
    features.Add(LV2_URID__unmap, world_.UnmapFeature());
    features.Add(LV2_OPTIONS__options, options_.data());
}

bool Lv2Instance::HasRequiredFeatures() const {
    const OwnedNodes required(lilv_plugin_get_required_features(plugin_));
    LILV_FOREACH(nodes, i, required.get()) {
        if (!features_.Has(lilv_node_as_string(lilv_nodes_get(required.get(), i)))) return false;
    }
    return true;
}

bool Lv2Instance::Start() {
    // Unusable ports must be ruled out here, as Lv2Ports::AfterRun reads left_ without a check.
    if (!ports_.IsUsable() || !HasRequiredFeatures()) return false;
    instance_.reset(lilv_plugin_instantiate(plugin_, sampleRate_, features_.List()));
    if (!instance_) return false;

    ports_.Connect(instance_.get());
    if (lilv_plugin_has_feature(plugin_, world_.Uri(LV2_STATE__loadDefaultState).get())) {
        Restore(OwnedState(lilv_state_new_from_world(world_.Get(), world_.MapFeature(), lilv_plugin_get_uri(plugin_))));
    }
    // Work that the plug-in scheduled while being instantiated or restored waits in the request
    // ring until the thread starts.
    const void* worker = lilv_instance_get_extension_data(instance_.get(), LV2_WORKER__interface);
    worker_.Start(lilv_instance_get_handle(instance_.get()), static_cast<const LV2_Worker_Interface*>(worker));
    lilv_instance_activate(instance_.get());
    return true;
}

// A null state changes nothing. No port setter is passed, so control values in a state are not
// applied; CopySettings copies those itself.
void Lv2Instance::Restore(const OwnedState& state) {
    if (state) lilv_state_restore(state.get(), instance_.get(), nullptr, nullptr, 0, features_.List());
}

// Needs left and right of equal length, at most kMaxRenderFrames, which is what the port buffers
// hold.
void Lv2Instance::Render(std::span<const PluginEvent> events, std::span<float> left, std::span<float> right) {
    ports_.BeforeRun(events);
    lilv_instance_run(instance_.get(), static_cast<std::uint32_t>(left.size()));
    worker_.FinishRun();
    ports_.AfterRun(left, right);
}

void Lv2Instance::CopySettings(PluginInstance& other) {
    auto* source = dynamic_cast<Lv2Instance*>(&other);
    // Port indices and state carry over only between instances of the same plug-in.
    if (!source || source->plugin_ != plugin_) return;
    for (std::uint32_t index = 0; index < ports_.Count(); ++index) {
        ports_.SetControl(index, source->ports_.GetControl(index));
    }
    Restore(OwnedState(lilv_state_new_from_instance(plugin_, source->GetInstance(), world_.MapFeature(), nullptr,
                                                    nullptr, nullptr, nullptr, nullptr, nullptr, LV2_STATE_IS_POD,
                                                    source->features_.List())));
}

bool Lv2Instance::HasEditor() const {
    return Lv2Editor::Find(world_, plugin_).has_value();
}

std::unique_ptr<PluginEditor> Lv2Instance::OpenEditor(FloatingWindow& window) {
    const auto description = Lv2Editor::Find(world_, plugin_);
    if (!description) return nullptr;
    auto editor = std::make_unique<Lv2Editor>(*this, window);
    return editor->Open(*description) ? std::move(editor) : nullptr;
}

}  // namespace vorlane::platform
