/*
 * Moves MIDI between the server's thread and the program's, through one ring for each direction. A
 * cycle first copies what has come in to received_ and wakes the reader thread, which calls the
 * first listener; then it writes out what Send has put in toSend_. The cycle takes neither mutex,
 * so a slow listener or a waiting sender can't hold it up. sendMutex_ covers closing the client
 * and counting the burst, listenMutex_ the list of listeners.
 */
#include "platform/jack/JackMidiClient.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <jack/midiport.h>

namespace vorlane::platform {
namespace {

/// What comes in waits for our thread. A port's buffer holds one cycle of it; this many cycles fit.
constexpr std::size_t kCyclesReceived = 8;

/// A port's buffer holds some two thousand short messages. Within a burst no more are sent until every client has
/// run once, so that two bursts at most meet in one cycle.
constexpr int kMaxBurst = 500;

}  // namespace

JackMidiClient::~JackMidiClient() {
    Close();
    if (!reader_.joinable()) return;
    // The request comes before the wake-up: a reader woken first could find no request and go back
    // to a wait that nothing ends.
    reader_.request_stop();
    wakeUp_.Raise();
    reader_.join();
}

bool JackMidiClient::Open(const MidiClientNames& names) {
    jack_ = JackLease::Acquire([this] { Close(); });
    if (jack_) client_ = jack_->OpenClient(names.client.c_str());
    if (!client_) return false;
    inPort_ = jack_port_register(client_, names.inPort.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    outPort_ = jack_port_register(client_, names.outPort.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!inPort_ || !outPort_) return false;
    received_.emplace(kCyclesReceived * jack_port_type_get_buffer_size(client_, JACK_DEFAULT_MIDI_TYPE));

    reader_ = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    jack_set_process_callback(client_, OnCycle, this);
    jack_on_shutdown(
        client_, [](void* client) { static_cast<JackMidiClient*>(client)->shutDown_ = true; }, this);
    // The first cycle may run before this returns, so ports, ring and callbacks have to be in
    // place by now.
    return jack_activate(client_) == 0;
}

void JackMidiClient::Close() {
    // Lets a Send or RemoveSender that is under way finish with the client first. The reader runs
    // on until the destructor.
    const std::scoped_lock lock(sendMutex_);
    if (client_) jack_client_close(client_);
    client_ = nullptr;
}

bool JackMidiClient::IsOpen() const {
    return client_ && !shutDown_;
}

bool JackMidiClient::ConnectSource(const std::string& peer) {
    return IsOpen() && Connect(peer, jack_port_name(inPort_));
}

bool JackMidiClient::ConnectDestination(const std::string& peer) {
    return IsOpen() && Connect(jack_port_name(outPort_), peer);
}

void JackMidiClient::DisconnectSource(const std::string& peer) {
    if (IsOpen()) Disconnect(peer, jack_port_name(inPort_));
}

void JackMidiClient::DisconnectDestination(const std::string& peer) {
    if (IsOpen()) Disconnect(jack_port_name(outPort_), peer);
}

bool JackMidiClient::Connect(const std::string& from, const std::string& to) {
    const int result = jack_connect(client_, from.c_str(), to.c_str());
    if (result != 0 && result != EEXIST) return false;  // A patch bay may have been quicker.
    jack_->AwaitCycleSince(jack_->Now());               // JACK makes the connection between two cycles.
    return true;
}

void JackMidiClient::Disconnect(const std::string& from, const std::string& to) {
    jack_disconnect(client_, from.c_str(), to.c_str());
}

void JackMidiClient::AddListener(const MidiCallback* listener) {
    const std::scoped_lock lock(listenMutex_);
    listeners_.push_back(listener);
}

void JackMidiClient::RemoveListener(const MidiCallback* listener) {
    // Run holds this mutex during a call, so a listener must not remove itself from within its own
    // call.
    const std::scoped_lock lock(listenMutex_);
    std::erase(listeners_, listener);
}

void JackMidiClient::AddSender(const void* sender) {
    const std::scoped_lock lock(sendMutex_);
    senders_.push_back(sender);
}

void JackMidiClient::RemoveSender(const void* sender) {
    const std::scoped_lock lock(sendMutex_);
    // Waits with the lock held, so no other message is queued meanwhile. With a stalled server the
    // wait would only run into its time limit again.
    if (client_ && burst_ > 0 && !stalled_) jack_->AwaitCycleSince(jack_->Now());
    std::erase(senders_, sender);
}

void JackMidiClient::Send(const void* sender, std::span<const std::uint8_t> message) {
    const std::scoped_lock lock(sendMutex_);
    if (!client_ || senders_.empty() || senders_.front() != sender) return;
    if (MakeRoom()) toSend_.Push(0, message.data(), static_cast<std::uint32_t>(message.size()));
}

// Messages 1 to 500 of a burst pass without waiting. Message 501 waits until three blocks have
// gone by since burstStart_, and then counts as the first of a new burst. If the wait fails,
// burst_ stays at 500 and stalled_ is set, so that later messages are dropped at once instead of
// waiting five seconds each, until the clock has moved on.
bool JackMidiClient::MakeRoom() {
    if (burst_ == kMaxBurst && !stalled_) stalled_ = !jack_->AwaitCycleSince(burstStart_);
    if (burst_ == 0 || jack_->HasCycledSince(burstStart_)) {
        burstStart_ = jack_->Now();
        burst_ = 0;
        stalled_ = false;
    }
    if (stalled_ || shutDown_ || !jack_->IsAlive()) return false;
    ++burst_;
    return true;
}

void JackMidiClient::Run(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        wakeUp_.Wait(std::numeric_limits<int>::max());
        // Cleared before draining: a packet that arrives during the drain raises it again and gets
        // a round of its own.
        wakeUp_.Clear();
        const std::scoped_lock lock(listenMutex_);
        received_->Drain([this](std::uint32_t, const void* data, std::uint32_t size) {
            if (!listeners_.empty()) (*listeners_.front())(std::span(static_cast<const std::uint8_t*>(data), size));
        });
    }
}

int JackMidiClient::OnCycle(jack_nframes_t frames, void* client) {
    auto& self = *static_cast<JackMidiClient*>(client);
    // Read first: connected to itself, the input may be the output's own buffer.
    self.Receive(jack_port_get_buffer(self.inPort_, frames));
    self.Transmit(jack_port_get_buffer(self.outPort_, frames));
    return 0;
}

void JackMidiClient::Receive(void* buffer) {
    bool received = false;
    for (jack_nframes_t index = 0, count = jack_midi_get_event_count(buffer); index < count; ++index) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, index) != 0) continue;
        // Push stands on the left of the "or" so that it runs for every event; on the right, it
        // would be skipped after the first success.
        received = received_->Push(0, event.buffer, static_cast<std::uint32_t>(event.size)) || received;
    }
    if (received) wakeUp_.Raise();
}

void JackMidiClient::Transmit(void* buffer) {
    // JACK wants the buffer cleared in every cycle, even with nothing to send, or old events could
    // go out again.
    jack_midi_clear_buffer(buffer);
    toSend_.Drain([buffer](std::uint32_t, const void* data, std::uint32_t size) {
        jack_midi_event_write(buffer, 0, static_cast<const jack_midi_data_t*>(data), size);
    });
}

}  // namespace vorlane::platform
