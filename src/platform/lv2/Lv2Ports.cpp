/*
 * Owns the memory of a plug-in's ports and carries controls, MIDI, atoms and sound across each
 * run. AddPort sorts the ports into kinds once, and Connect hands the plug-in addresses that stay
 * fixed from then on. Around a run, BeforeRun loads the inputs and AfterRun publishes the outputs.
 * While running, the two threads meet only in the atomic shared values, in listening_ and in two
 * rings: messages_ towards the plug-in, notifications_ back.
 */
#include "platform/lv2/Lv2Ports.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/resize-port/resize-port.h>

namespace vorlane::platform {
namespace {

constexpr std::size_t kEditorRingBytes = 8 * Lv2Ports::kSequenceBytes;

/// LV2 allows a note-on with velocity 0 only as the note-off that it means.
PluginEvent Normalised(PluginEvent event) {
    // The type check ignores the channel, and the subtraction keeps it: 0x93 0x3C 0x00 becomes
    // 0x83 0x3C 0x00.
    if (lv2_midi_message_type(event.data()) == LV2_MIDI_MSG_NOTE_ON && event[2] == 0) {
        event[0] -= LV2_MIDI_MSG_NOTE_ON - LV2_MIDI_MSG_NOTE_OFF;
    }
    return event;
}

}  // namespace

Lv2Ports::Lv2Ports(Lv2World& world, const LilvPlugin* plugin)
    : sequenceType_(world.Map(LV2_ATOM__Sequence)),
      chunkType_(world.Map(LV2_ATOM__Chunk)),
      midiType_(world.Map(LV2_MIDI__MidiEvent)),
      messages_(kEditorRingBytes),
      notifications_(kEditorRingBytes) {
    const std::uint32_t count = lilv_plugin_get_num_ports(plugin);
    std::vector<float> minimums(count);
    std::vector<float> defaults(count);
    lilv_plugin_get_port_ranges_float(plugin, minimums.data(), nullptr, defaults.data());
    for (std::uint32_t index = 0; index < count; ++index) {
        // lilv gives NaN for a value that the description lacks. The default wins, then the
        // minimum, then 0: with no default and a minimum of 20, the port starts at 20.
        const float value = std::isnan(defaults[index]) ? minimums[index] : defaults[index];
        AddPort(world, plugin, lilv_plugin_get_port_by_index(plugin, index), std::isnan(value) ? 0 : value);
    }
}

void Lv2Ports::AddPort(Lv2World& world, const LilvPlugin* plugin, const LilvPort* description, float initialValue) {
    const auto is = [&](const char* type) { return lilv_port_is_a(plugin, description, world.Uri(type).get()); };
    // A deque leaves its elements in place as it grows, so left_, right_ and midi_ stay valid
    // while later ports are added.
    Port& port = ports_.emplace_back();
    port.isInput = is(LV2_CORE__InputPort);

    if (is(LV2_CORE__ControlPort)) {
        port.kind = Kind::kControl;
        port.shared = port.value = initialValue;
    } else if (is(LV2_CORE__AudioPort) || is(LV2_CORE__CVPort)) {
        port.kind = Kind::kSignal;
        const bool isAudio = is(LV2_CORE__AudioPort);
        port.signal.assign(kMaxRenderFrames, isAudio ? 0 : initialValue);
        // The first audio output becomes left, the second right; further ones get memory, but
        // AfterRun does not copy them.
        if (isAudio && !port.isInput && !right_) (left_ ? right_ : left_) = &port;
    } else if (is(LV2_ATOM__AtomPort)) {
        port.kind = Kind::kEvents;
        const OwnedNode minimum(lilv_port_get(plugin, description, world.Uri(LV2_RESIZE_PORT__minimumSize).get()));
        const int bytes = std::max(kSequenceBytes, minimum ? lilv_node_as_int(minimum.get()) : 0);
        // Counts 64-bit words: 32768 + 16 bytes make 4098. Adding the whole sequence header means
        // that, even after rounding down, at least the wanted bytes remain behind the atom header.
        port.events.resize((bytes + sizeof(LV2_Atom_Sequence)) / sizeof(std::uint64_t));
        const bool takesMidi = lilv_port_supports_event(plugin, description, world.Uri(LV2_MIDI__MidiEvent).get());
        if (port.isInput && takesMidi && !midi_) midi_ = &port;
    } else if (!lilv_port_has_property(plugin, description, world.Uri(LV2_CORE__connectionOptional).get())) {
        // The plug-in insists on a port of a kind not handled above, so IsUsable has to refuse it.
        // An optional one stays kUnconnected, and Connect gives it null.
        usable_ = false;
    }
}

void Lv2Ports::Connect(LilvInstance* instance) {
    for (std::uint32_t index = 0; index < Count(); ++index) {
        Port& port = ports_[index];
        void* memory = nullptr;
        switch (port.kind) {
            case Kind::kControl: memory = &port.value; break;
            case Kind::kSignal: memory = port.signal.data(); break;
            case Kind::kEvents: memory = port.events.data(); break;
            case Kind::kUnconnected: break;
        }
        lilv_instance_connect_port(instance, index, memory);
    }
}

void Lv2Ports::BeforeRun(std::span<const PluginEvent> events) {
    for (Port& port : ports_) {
        if (port.kind == Kind::kControl && port.isInput) port.value = port.shared.load(std::memory_order_relaxed);
        if (port.kind != Kind::kEvents) continue;
        // An input starts as an empty sequence, an output as the room that the plug-in may fill.
        *port.Sequence() = {port.isInput ? LV2_Atom{sizeof(LV2_Atom_Sequence_Body), sequenceType_}
                                         : LV2_Atom{port.Capacity(), chunkType_}};
    }
    if (midi_) {
        for (const PluginEvent& event : events) AppendEvent(*midi_, midiType_, Normalised(event).data(), event.size());
    }
    // Has to follow the loop above, which would otherwise wipe these messages. The index needs no
    // check, as SendAtom queues only for event inputs.
    messages_.Drain([this](std::uint32_t index, const void* data, std::uint32_t) {
        const auto* atom = static_cast<const LV2_Atom*>(data);
        AppendEvent(ports_[index], atom->type, atom + 1, atom->size);
    });
}

void Lv2Ports::AppendEvent(Port& port, LV2_URID type, const void* body, std::uint32_t size) {
    LV2_Atom_Sequence* sequence = port.Sequence();
    // A 3-byte message takes 16 + 3 = 19 bytes, padded to 24. An empty sequence already has size
    // 8, so a port of the least size has 32776 - 8 = 32768 bytes for events. An event that does
    // not fit is dropped.
    const std::uint32_t bytes = lv2_atom_pad_size(sizeof(LV2_Atom_Event) + size);
    if (bytes > port.Capacity() - sequence->atom.size) return;
    LV2_Atom_Event* event = lv2_atom_sequence_end(&sequence->body, sequence->atom.size);
    *event = {.time = {.frames = 0}, .body = {size, type}};
    std::memcpy(event + 1, body, size);
    sequence->atom.size += bytes;
}

void Lv2Ports::AfterRun(std::span<float> left, std::span<float> right) {
    std::copy_n(left_->signal.begin(), left.size(), left.begin());
    // A mono instrument's one output goes to both sides.
    std::copy_n((right_ ? right_ : left_)->signal.begin(), right.size(), right.begin());
    for (std::uint32_t index = 0; index < Count(); ++index) {
        Port& port = ports_[index];
        if (port.isInput) continue;
        if (port.kind == Kind::kControl) port.shared.store(port.value, std::memory_order_relaxed);
        if (port.kind == Kind::kEvents && listening_) CollectNotifications(index);
    }
}

void Lv2Ports::CollectNotifications(std::uint32_t index) {
    const LV2_Atom_Sequence* sequence = ports_[index].Sequence();
    // An output that the plug-in left alone still has the chunk type from BeforeRun, and its body
    // holds no events to walk through.
    if (sequence->atom.type != sequenceType_) return;
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
        notifications_.Push(index, &event->body, lv2_atom_total_size(&event->body));
    }
}

// The plug-in sees the value from the next BeforeRun on. Outputs are refused, since AfterRun would
// overwrite them.
void Lv2Ports::SetControl(std::uint32_t index, float value) {
    if (IsControl(index) && ports_[index].isInput) ports_[index].shared = value;
}

void Lv2Ports::SendAtom(std::uint32_t index, const LV2_Atom& atom) {
    if (index < Count() && ports_[index].kind == Kind::kEvents && ports_[index].isInput) {
        messages_.Push(index, &atom, lv2_atom_total_size(&atom));
    }
}

}  // namespace vorlane::platform
