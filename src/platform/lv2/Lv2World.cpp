/*
 * Loads the descriptions of the installed plug-ins and numbers URIs, also through two C features
 * that hold this object's address, so it must stay in place.
 */
#include "platform/lv2/Lv2World.h"

namespace vorlane::platform {

Lv2World::Lv2World()
    : world_(lilv_world_new()),
      map_{this, [](void* world, const char* uri) { return static_cast<Lv2World*>(world)->Map(uri); }},
      unmap_{this, [](void* world, LV2_URID number) { return static_cast<Lv2World*>(world)->Unmap(number); }} {
    // Projects store the names, so they must not follow the user's language.
    const OwnedNode no(lilv_new_bool(Get(), false));
    lilv_world_set_option(Get(), LILV_OPTION_FILTER_LANG, no.get());
    lilv_world_load_all(Get());
}

LV2_URID Lv2World::Map(const char* uri) {
    const std::scoped_lock lock(mutex_);
    if (const auto known = numbers_.find(uri); known != numbers_.end()) return known->second;
    // The deque does not move its strings, so the views in numbers_ stay valid. The new size is
    // the number: the first URI gets 1, which Unmap finds in uris_[0], and 0 is never given out.
    const std::string& kept = uris_.emplace_back(uri);
    return numbers_[kept] = static_cast<LV2_URID>(uris_.size());
}

const char* Lv2World::Unmap(LV2_URID number) {
    const std::scoped_lock lock(mutex_);
    return number >= 1 && number <= uris_.size() ? uris_[number - 1].c_str() : nullptr;
}

}  // namespace vorlane::platform
