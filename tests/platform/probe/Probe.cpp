// Its output is a constant: the status byte of the last MIDI message, which gets there by way of the worker and is
// kept in the state.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include <lv2/atom/util.h>
#include <lv2/core/lv2_util.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

namespace {

// One instance. Instantiate() fills the first three members by position, so their order has to
// match its arguments.
struct Probe {
    LV2_Worker_Schedule* schedule;
    LV2_URID levelKey;
    LV2_URID intType;
    // Port 0 takes the atom sequence with the events, port 1 the audio output. Both are null until
    // the host connects them, and Run() uses them unchecked.
    std::array<void*, 2> ports{};
    std::int32_t level = 0;
};

Probe& Self(LV2_Handle handle) {
    return *static_cast<Probe*>(handle);
}

// The host has to offer both features: the map is used right here, the schedule at the first
// event. The rate is ignored. Ownership passes to the host until it calls cleanup.
LV2_Handle Instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const* features) {
    const auto* map = static_cast<LV2_URID_Map*>(lv2_features_data(features, LV2_URID__map));
    return std::make_unique<Probe>(static_cast<LV2_Worker_Schedule*>(lv2_features_data(features, LV2_WORKER__schedule)),
                                   map->map(map->handle, "urn:vorlane:probe#level"),
                                   map->map(map->handle, LV2_ATOM__Int))
        .release();
}

void Run(LV2_Handle handle, std::uint32_t frames) {
    const Probe& self = Self(handle);
    LV2_ATOM_SEQUENCE_FOREACH(static_cast<const LV2_Atom_Sequence*>(self.ports[0]), event) {
        // The body of an event lies directly behind its header, hence event + 1. The level does
        // not change here but in work_response.
        self.schedule->schedule_work(self.schedule->handle, event->body.size, event + 1);
    }
    std::fill_n(static_cast<float*>(self.ports[1]), frames, static_cast<float>(self.level));
}

// The worker merely echoes the message, so a level that changes proves the whole round trip
// through the host.
constexpr LV2_Worker_Interface kWorker{
    .work = [](LV2_Handle, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle host, std::uint32_t size,
               const void* message) { return respond(host, size, message); },
    .work_response =
        [](LV2_Handle handle, std::uint32_t, const void* message) {
            // Read unsigned, so that a status such as 0x92 becomes 146 and not a negative number.
            Self(handle).level = *static_cast<const std::uint8_t*>(message);
            return LV2_WORKER_SUCCESS;
        }};

LV2_State_Status Save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, std::uint32_t,
                      const LV2_Feature* const*) {
    const Probe& self = Self(handle);
    return store(state, self.levelKey, &self.level, sizeof self.level, self.intType, LV2_STATE_IS_POD);
}

LV2_State_Status Restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, std::uint32_t,
                         const LV2_Feature* const*) {
    Probe& self = Self(handle);
    std::size_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    const void* level = retrieve(state, self.levelKey, &size, &type, &flags);
    // Without a stored level the size stays 0 and the old level remains. The copy makes no demand
    // on the alignment of the host's data.
    if (size == sizeof self.level) std::memcpy(&self.level, level, size);
    return LV2_STATE_SUCCESS;
}

const void* Extension(const char* uri) {
    static constexpr LV2_State_Interface kState{Save, Restore};
    // The string_view makes this compare the text and not the pointers.
    if (uri == std::string_view(LV2_WORKER__interface)) return &kWorker;
    return uri == std::string_view(LV2_STATE__interface) ? &kState : nullptr;
}

// Both plugins run the same code and differ in their URI alone. The cleanup takes back the pointer
// that Instantiate() released and deletes it.
constexpr LV2_Descriptor Describe(const char* uri) {
    return {.URI = uri,
            .instantiate = Instantiate,
            .connect_port = [](LV2_Handle handle, std::uint32_t port, void* data) { Self(handle).ports[port] = data; },
            .run = Run,
            .cleanup = [](LV2_Handle handle) { const std::unique_ptr<Probe> owner(&Self(handle)); },
            .extension_data = Extension};
}

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    static constexpr std::array kPlugins{Describe("urn:vorlane:probe"), Describe("urn:vorlane:demanding")};
    // A host counts up from 0 until it gets a null pointer.
    return index < kPlugins.size() ? &kPlugins[index] : nullptr;
}
