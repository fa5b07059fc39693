#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

namespace vorlane::platform {

/// Ownership of what a C library frees with a function of its own.
template <auto kFree>
struct FreeWith {
    template <class T>
    void operator()(T* object) const {
        kFree(object);
    }
};
template <class T, auto kFree>
using Owned = std::unique_ptr<T, FreeWith<kFree>>;

using OwnedNode = Owned<LilvNode, lilv_node_free>;
using OwnedNodes = Owned<LilvNodes, lilv_nodes_free>;

/// What all LV2 plug-ins share: the descriptions of those installed, and the numbers that stand for URIs.
///
/// Any thread: Map, and the two features. UI thread: the rest.
class Lv2World {
public:
    Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    LilvWorld* Get() const { return world_.get(); }
    OwnedNode Uri(const char* uri) const { return OwnedNode(lilv_new_uri(Get(), uri)); }

    LV2_URID Map(const char* uri);
    LV2_URID_Map* MapFeature() { return &map_; }
    LV2_URID_Unmap* UnmapFeature() { return &unmap_; }

private:
    const char* Unmap(LV2_URID number);

    Owned<LilvWorld, lilv_world_free> world_;

    std::mutex mutex_;
    std::deque<std::string> uris_;  ///< By number, from 1. Plug-ins keep pointers to them.
    std::unordered_map<std::string_view, LV2_URID> numbers_;
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
};

}  // namespace vorlane::platform
