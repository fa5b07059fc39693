#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include <lv2/atom/atom.h>

#include "platform/PacketRing.h"
#include "platform/PluginSystem.h"
#include "platform/lv2/Lv2World.h"

namespace vorlane::platform {

/// The memory behind a plug-in's ports, and the traffic between them and its editor.
///
/// Audio thread: BeforeRun, AfterRun. UI thread: the rest.
class Lv2Ports {
public:
    /// The least that an event port holds.
    static constexpr std::int32_t kSequenceBytes = 32 * 1024;

    Lv2Ports(Lv2World& world, const LilvPlugin* plugin);

    /// Whether every port can be served, and one of them makes sound.
    bool IsUsable() const { return usable_ && left_; }
    void Connect(LilvInstance* instance);

    void BeforeRun(std::span<const PluginEvent> events);
    void AfterRun(std::span<float> left, std::span<float> right);

    std::uint32_t Count() const { return static_cast<std::uint32_t>(ports_.size()); }
    bool IsControl(std::uint32_t index) const { return index < Count() && ports_[index].kind == Kind::kControl; }
    float GetControl(std::uint32_t index) const { return ports_[index].shared; }
    /// Ignored for anything but a control input.
    void SetControl(std::uint32_t index, float value);

    /// Queues an editor's message for an event input.
    void SendAtom(std::uint32_t index, const LV2_Atom& atom);
    /// What the event outputs said, tagged with their index. It is collected only while somebody listens.
    PacketRing& Notifications() { return notifications_; }
    void SetListening(bool listening) { listening_ = listening; }

private:
    enum class Kind { kUnconnected, kControl, kSignal, kEvents };

    struct Port {
        Kind kind = Kind::kUnconnected;
        bool isInput = false;
        float value = 0;            ///< A control as the plug-in sees it,
        std::atomic<float> shared;  ///< and as the UI thread does.
        std::vector<float> signal;
        std::vector<std::uint64_t> events;  ///< An atom sequence, which must be 64-bit aligned.

        LV2_Atom_Sequence* Sequence() { return reinterpret_cast<LV2_Atom_Sequence*>(events.data()); }
        /// Without the atom header.
        std::uint32_t Capacity() const {
            return static_cast<std::uint32_t>(std::span(events).size_bytes() - sizeof(LV2_Atom));
        }
    };

    void AddPort(Lv2World& world, const LilvPlugin* plugin, const LilvPort* description, float initialValue);
    void AppendEvent(Port& port, LV2_URID type, const void* body, std::uint32_t size);
    void CollectNotifications(std::uint32_t index);

    const LV2_URID sequenceType_;
    const LV2_URID chunkType_;
    const LV2_URID midiType_;

    std::deque<Port> ports_;
    Port* left_ = nullptr;
    Port* right_ = nullptr;  ///< Null for a mono instrument.
    Port* midi_ = nullptr;
    bool usable_ = true;

    PacketRing messages_;
    PacketRing notifications_;
    std::atomic<bool> listening_ = false;
};

}  // namespace vorlane::platform
