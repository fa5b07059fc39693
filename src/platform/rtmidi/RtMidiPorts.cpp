/*
 * Opens MIDI ports through RtMidi, each with a client of its own. Connection makes the client,
 * finds the peer by name and collects RtMidi's complaints in a flag. Opening fails if the flag is
 * up at the end, and sending reads it after each attempt to see whether to try again. Incoming
 * messages pass a gate on their way to the callback.
 */
#include "platform/rtmidi/RtMidiPorts.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/CallbackGate.h"

namespace vorlane::platform {
namespace {

/// Long enough for ALSA to pass on what it has queued.
constexpr std::chrono::milliseconds kAlsaRetryPause{1};
constexpr int kAlsaRetries = 50;

/// One client of RtMidi (RtMidiIn or RtMidiOut) with its one port.
template <class Client>
class Connection {
public:
    /// `prepare` sees the client before any message can flow.
    template <class Prepare>
    bool Open(const MidiPortAddress& address, const std::string& clientName, const std::string& portName,
              Prepare prepare) {
        // No error callback is set yet, so a failure here throws. Once it is set, RtMidi reports
        // to OnError instead, and the flag takes the place of exceptions.
        try {
            client_ = std::make_unique<Client>(address.api, clientName);
        } catch (const RtMidiError&) {
            return false;
        }
        client_->setErrorCallback(OnError, this);
        prepare(*client_);
        return Connect(address.name, portName) && !TakeFailure();
    }
    void Close() { client_.reset(); }

    Client* GetClient() const { return client_.get(); }
    /// Whether RtMidi has complained since the last call.
    bool TakeFailure() { return failed_.exchange(false); }

private:
    static void OnError(RtMidiError::Type, const std::string&, void* connection) {
        // The type is not looked at, so a warning counts as a failure as well.
        static_cast<Connection*>(connection)->failed_ = true;
    }

    bool Connect(const std::string& peer, const std::string& portName) {
        if (peer.empty()) {
            client_->openVirtualPort(portName);
            return true;
        }
        // Numbers shift as devices come and go, so the peer is found by name right before it is
        // opened. Of two peers with the same name the first is taken.
        for (unsigned number = 0, count = client_->getPortCount(); number < count; ++number) {
            if (client_->getPortName(number) != peer) continue;
            client_->openPort(number, portName);
            return true;
        }
        return false;
    }

    std::atomic<bool> failed_ = false;
    std::unique_ptr<Client> client_;
};

class InPort : public MidiInPort {
public:
    explicit InPort(MidiCallback callback) : callback_(std::move(callback)) {}
    ~InPort() override { Close(); }

    bool Open(const MidiPortAddress& address, const MidiClientNames& self) {
        // Messages can arrive before the call below returns, so the gate must be open by then.
        gate_.Open();
        return connection_.Open(address, self.client, self.inPort,
                                [this](RtMidiIn& client) { client.setCallback(OnMessage, this); });
    }

private:
    static void OnMessage(double /*time*/, std::vector<unsigned char>* message, void* port) {
        auto& self = *static_cast<InPort*>(port);
        self.gate_.Pass([&] { self.callback_(*message); });
    }

    void Close() {
        gate_.Close();
        connection_.Close();
    }

    MidiCallback callback_;
    CallbackGate gate_;
    Connection<RtMidiIn> connection_;
};

class OutPort : public MidiOutPort {
public:
    bool Open(const MidiPortAddress& address, const MidiClientNames& self) {
        return connection_.Open(address, self.client, self.outPort, [](RtMidiOut&) {});
    }

    /// The sequencer refuses a message while its pool is full. A port that keeps refusing is not waited for again.
    void Send(std::span<const std::uint8_t> message) override {
        RtMidiOut& client = *connection_.GetClient();
        // A port that worked gets up to 51 attempts with 50 pauses of 1 ms between them, so a call
        // can block for 50 ms or more. If all fail, the next message has a single attempt; once
        // one gets through, the full number is back.
        for (int retries = stalled_ ? 0 : kAlsaRetries;; --retries) {
            client.sendMessage(message.data(), message.size());
            stalled_ = connection_.TakeFailure();
            if (!stalled_ || retries == 0) return;
            std::this_thread::sleep_for(kAlsaRetryPause);
        }
    }

private:
    Connection<RtMidiOut> connection_;
    bool stalled_ = false;
};

}  // namespace

std::unique_ptr<MidiInPort> OpenRtMidiSource(const MidiPortAddress& address, const MidiClientNames& self,
                                             MidiCallback callback) {
    // RtMidi holds the port's address for OnMessage. On the heap it stays the same when ownership
    // passes to the caller.
    auto port = std::make_unique<InPort>(std::move(callback));
    return port->Open(address, self) ? std::move(port) : nullptr;
}

std::unique_ptr<MidiOutPort> OpenRtMidiDestination(const MidiPortAddress& address, const MidiClientNames& self) {
    auto port = std::make_unique<OutPort>();
    return port->Open(address, self) ? std::move(port) : nullptr;
}

}  // namespace vorlane::platform
