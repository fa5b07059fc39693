/*
 * Lists the installed LV2 instruments and starts them by URI. Both jobs begin with Plugins, which
 * builds the shared Lv2World on the first call, so making the system scans nothing yet. Instances
 * keep a reference to that world, so the system must outlive them.
 */
#include "platform/lv2/Lv2System.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "platform/ShortNames.h"
#include "platform/lv2/Lv2Instance.h"
#include "platform/lv2/Lv2World.h"

namespace vorlane::platform {
namespace {

class Lv2System : public PluginSystem {
public:
    std::vector<PluginInfo> ListInstruments() override {
        std::vector<PluginInfo> instruments;
        const LilvPlugins* plugins = Plugins();
        LILV_FOREACH(plugins, i, plugins) {
            const LilvPlugin* plugin = lilv_plugins_get(plugins, i);
            if (!IsInstrument(plugin)) continue;
            if (const OwnedNode name{lilv_plugin_get_name(plugin)}) {
                instruments.push_back({lilv_node_as_string(name.get()), lilv_node_as_uri(lilv_plugin_get_uri(plugin))});
            }
        }
        // The id breaks ties between equal names, because this sort is not stable and names.Add
        // should meet duplicates in the same order on each call.
        std::ranges::sort(instruments, {}, [](const PluginInfo& info) { return std::tie(info.name, info.id); });
        ShortNames names;
        for (PluginInfo& instrument : instruments) instrument.name = names.Add(instrument.name);
        return instruments;
    }

    std::unique_ptr<PluginInstance> Instantiate(const std::string& id, int sampleRate) override {
        // Comes first because it creates world_, which the next line uses. A string that is no URI
        // gives a null node and ends like an unknown plug-in, with a null result.
        const LilvPlugins* plugins = Plugins();
        const OwnedNode uri = world_->Uri(id.c_str());
        const LilvPlugin* plugin = uri ? lilv_plugins_get_by_uri(plugins, uri.get()) : nullptr;
        if (!plugin || sampleRate <= 0) return nullptr;
        auto instance = std::make_unique<Lv2Instance>(*world_, plugin, sampleRate);
        // If the plug-in refuses to start, the instance is destroyed here.
        return instance->Start() ? std::move(instance) : nullptr;
    }

private:
    const LilvPlugins* Plugins() {
        if (!world_) world_.emplace();
        return lilv_world_get_all_plugins(world_->Get());
    }

    /// A plug-in can have several classes, of which lilv_plugin_get_class tells any one.
    bool IsInstrument(const LilvPlugin* plugin) const {
        const OwnedNodes types(lilv_plugin_get_value(plugin, world_->Uri(LILV_NS_RDF "type").get()));
        return types && lilv_nodes_contains(types.get(), world_->Uri(LV2_CORE__InstrumentPlugin).get());
    }

    std::optional<Lv2World> world_;
};

}  // namespace

std::shared_ptr<PluginSystem> MakeLv2System() {
    return std::make_shared<Lv2System>();
}

}  // namespace vorlane::platform
