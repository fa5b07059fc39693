/*
 * Routes MIDI between the system's ports, the receivers and the sender. Bytes from a source are
 * parsed in its callback and go through `Receive` to the InSend methods, which forward them if
 * thru is on and then call the receivers. Whatever goes out ends in the queue of `MidiSender`.
 * Ports are addressed by their index in the latest list, so `Init` has to come before opening any.
 */
#include "audio/MidiBus.h"

#include <algorithm>

#include "audio/MidiMessage.h"
#include "audio/MidiSender.h"

namespace vorlane {
namespace {

using Kind = MidiMessage::Kind;

bool IsIndex(int index, int count) {
    return index >= 0 && index < count;
}

// Of several ports with the same name the first is found.
int IndexOf(const std::vector<std::string>& names, std::string_view name) {
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// A note-off becomes velocity 0, and its release velocity is dropped. Pressure and pitch bend go
// no further.
void Receive(MidiBus& bus, const MidiMessage& message) {
    switch (message.GetKind()) {
        case Kind::kNoteOn: bus.InSendNote(message.Channel(), message.First(), message.Second()); break;
        case Kind::kNoteOff: bus.InSendNote(message.Channel(), message.First(), 0); break;
        case Kind::kControl: bus.InSendControl(message.Channel(), message.First(), message.Second()); break;
        case Kind::kProgram: bus.InSendProgram(message.Channel(), message.First()); break;
        default: break;
    }
}

}  // namespace

MidiBus::MidiBus() : sender_(std::make_unique<MidiSender>()) {}

// Inputs close first, because their callbacks hold `this` and may send through `sender_`.
MidiBus::~MidiBus() {
    InDevCloseAll();
    OutDevCloseAll();
}

bool MidiBus::Init(std::shared_ptr<platform::MidiSystem> system) {
    // Ports of the previous system are closed while `system_` still holds it.
    InDevCloseAll();
    OutDevCloseAll();
    system_ = std::move(system);
    for (int channel = 0; channel < kMidiChannels; ++channel) SetOutChannel(channel, channel == 0);
    return GetDeviceList();
}

bool MidiBus::GetDeviceList() {
    // Both `inputs_` and the sender go by index, and a new list may number the ports differently.
    // An index from before must be looked up again by name.
    InDevCloseAll();
    OutDevCloseAll();
    if (!system_) return false;
    ports_ = system_->ListPorts({.client = "zel.midi", .inPort = "zel.midi.in", .outPort = "zel.midi.out"});
    inputs_.resize(ports_.sources.size());
    return InDevCount() > 0 && OutDevCount() > 0;
}

std::string MidiBus::InDevName(int index) const {
    return IsIndex(index, InDevCount()) ? ports_.sources[index] : std::string();
}

int MidiBus::InDevIndex(std::string_view name) const {
    return IndexOf(ports_.sources, name);
}

bool MidiBus::InDevOpen(int index) {
    if (!IsIndex(index, InDevCount())) return false;
    if (inputs_[index]) return true;
    // The parser lives in the callback, so each source keeps its own running status and
    // half-finished message. One shared parser would mix the bytes of two keyboards.
    inputs_[index] = system_->OpenSource(InDevName(index), [this, parser = MidiParser()](auto bytes) mutable {
        for (const std::uint8_t byte : bytes) {
            if (const auto message = parser.Feed(byte)) Receive(*this, *message);
        }
    });
    // A failed open leaves the slot null, so it can be tried again.
    return inputs_[index] != nullptr;
}

void MidiBus::InDevClose(int index) {
    if (IsIndex(index, InDevCount())) inputs_[index].reset();
}

void MidiBus::InDevCloseAll() {
    // The slots stay, one for each source; only the ports in them go.
    for (auto& input : inputs_) input.reset();
}

std::string MidiBus::OutDevName(int index) const {
    return IsIndex(index, OutDevCount()) ? ports_.destinations[index] : std::string();
}

int MidiBus::OutDevIndex(std::string_view name) const {
    return IndexOf(ports_.destinations, name);
}

bool MidiBus::OutDevOpen(int index) {
    if (!IsIndex(index, OutDevCount())) return false;
    // Adding a second port under the same index would replace the one in use.
    if (sender_->IsOpen(index)) return true;
    auto port = system_->OpenDestination(OutDevName(index));
    if (!port) return false;
    sender_->Add(index, std::move(port));
    return true;
}

void MidiBus::OutDevClose(int index) {
    // Needs no range check, as erasing a key that is not in the map does nothing.
    sender_->Remove(index);
}

void MidiBus::OutDevCloseAll() {
    sender_->RemoveAll();
}

void MidiBus::SetOutChannel(int channel, bool on) {
    if (IsIndex(channel, kMidiChannels)) outChannels_[channel] = on;
}

void MidiBus::AddReceiver(MidiReceiver* receiver) {
    // Changes a copy and publishes it whole, so a reader does not see a half-changed list. Two
    // threads doing this at once could lose a change, so it belongs to the UI thread. A receiver
    // listed twice would get each message twice.
    auto receivers = receivers_.Get();
    if (!receiver || std::ranges::count(receivers, receiver) > 0) return;
    receivers.push_back(receiver);
    receivers_.Set(std::move(receivers));
}

void MidiBus::RemoveReceiver(MidiReceiver* receiver) {
    auto receivers = receivers_.Get();
    std::erase(receivers, receiver);
    receivers_.Set(std::move(receivers));
}

void MidiBus::RemoveAllReceivers() {
    receivers_.Set({});
}

template <class Call>
void MidiBus::TellReceivers(Call call) const {
    receivers_.Read([&](const auto& receivers) { std::ranges::for_each(receivers, call); });
}

void MidiBus::OutSendNote(int channel, int key, int velocity) {
    // Velocity 0 needs no message of its own, since MIDI takes such a note-on as the end of the
    // note. `MidiMessage` cuts numbers to their bits, so key 128 would go out as key 0.
    sender_->Send({Kind::kNoteOn, channel, key, velocity});
}

void MidiBus::OutSendProgram(int channel, int program) {
    sender_->Send({Kind::kProgram, channel, program});
}

void MidiBus::OutSendControl(int channel, int controller, int value) {
    sender_->Send({Kind::kControl, channel, controller, value});
}

void MidiBus::Flush() {
    sender_->Flush();
}

void MidiBus::InSendNote(int channel, int key, int velocity) {
    if (thru_) {
        // Thru sends a note on the enabled channels instead of the one it came on. With 0 and 9
        // enabled, a note on channel 3 goes out twice, on 0 and 9, while the receivers still see
        // 3. With none enabled, no note goes out.
        for (int outChannel = 0; outChannel < kMidiChannels; ++outChannel) {
            if (outChannels_[outChannel]) OutSendNote(outChannel, key, velocity);
        }
    }
    TellReceivers([=](MidiReceiver* receiver) { receiver->OnMidiNote(channel, key, velocity); });
}

void MidiBus::InSendProgram(int channel, int program) {
    // Programs and controllers keep their own channel, whatever output channels are enabled.
    if (thru_) OutSendProgram(channel, program);
    TellReceivers([=](MidiReceiver* receiver) { receiver->OnMidiProg(channel, program); });
}

void MidiBus::InSendControl(int channel, int controller, int value) {
    if (thru_) OutSendControl(channel, controller, value);
    TellReceivers([=](MidiReceiver* receiver) { receiver->OnMidiCtrl(channel, controller, value); });
}

}  // namespace vorlane
