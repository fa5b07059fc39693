/*
 * Gives out MIDI connections that share one JackMidiClient. Each port object holds the client by a
 * shared pointer and enters itself there as listener or sender before it connects to its peer; its
 * destructor undoes both. JackMidiPorts itself keeps a weak pointer, so the client goes with the
 * last port.
 */
#include "platform/jack/JackMidiPorts.h"

#include "platform/jack/JackMidiClient.h"

namespace vorlane::platform {
namespace {

class InPort : public MidiInPort {
public:
    InPort(std::shared_ptr<JackMidiClient> client, std::string peer, MidiCallback callback)
        : client_(std::move(client)), peer_(std::move(peer)), callback_(std::move(callback)) {}
    ~InPort() override {
        if (!peer_.empty()) client_->DisconnectSource(peer_);
        // Waits for a call in progress, so callback_ is no longer in use when it is destroyed.
        client_->RemoveListener(&callback_);
    }

    bool Open() {
        // Listens before connecting, so that the peer's first messages find a listener. If
        // connecting fails, the caller drops the port and the destructor takes the listener out
        // again.
        client_->AddListener(&callback_);
        return peer_.empty() || client_->ConnectSource(peer_);
    }

private:
    const std::shared_ptr<JackMidiClient> client_;
    const std::string peer_;
    const MidiCallback callback_;
};

class OutPort : public MidiOutPort {
public:
    OutPort(std::shared_ptr<JackMidiClient> client, std::string peer)
        : client_(std::move(client)), peer_(std::move(peer)) {}
    ~OutPort() override {
        // Must come before disconnecting: it waits for queued messages to go out while the peer is
        // still connected.
        client_->RemoveSender(this);
        if (!peer_.empty()) client_->DisconnectDestination(peer_);
    }

    bool Open() {
        client_->AddSender(this);
        return peer_.empty() || client_->ConnectDestination(peer_);
    }

    void Send(std::span<const std::uint8_t> message) override { client_->Send(this, message); }

private:
    const std::shared_ptr<JackMidiClient> client_;
    const std::string peer_;
};

}  // namespace

std::unique_ptr<MidiInPort> JackMidiPorts::OpenSource(const std::string& peer, const MidiClientNames& self,
                                                      MidiCallback callback) {
    auto client = Client(self);
    if (!client) return nullptr;
    auto port = std::make_unique<InPort>(std::move(client), peer, std::move(callback));
    return port->Open() ? std::move(port) : nullptr;
}

std::unique_ptr<MidiOutPort> JackMidiPorts::OpenDestination(const std::string& peer, const MidiClientNames& self) {
    auto client = Client(self);
    if (!client) return nullptr;
    auto port = std::make_unique<OutPort>(std::move(client), peer);
    return port->Open() ? std::move(port) : nullptr;
}

// The names count only when a new client is made; an open one is shared as it is. Ports on a lost
// client keep that old one, closed, until they are destroyed. After a failed Open, the next call
// tries afresh.
std::shared_ptr<JackMidiClient> JackMidiPorts::Client(const MidiClientNames& self) {
    auto client = client_.lock();
    if (client && client->IsOpen()) return client;
    if (client) client->Close();  // so that the new one gets its name
    client = std::make_shared<JackMidiClient>();
    if (!client->Open(self)) return nullptr;
    client_ = client;
    return client;
}

}  // namespace vorlane::platform
