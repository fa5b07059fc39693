#include "platform/rtmidi/RtMidiPorts.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/CallbackGate.h"
#include "platform/jack/JackLease.h"

namespace vorlane::platform {
namespace {

/// RtMidi holds some two thousand messages for JACK's next cycle. With more it spins, for ever if the server is
/// dead. Two bursts of this size fit, and also fit a port's buffer.
constexpr int kMaxJackBurst = 500;

/// Long enough for ALSA to pass on what it has queued.
constexpr std::chrono::milliseconds kAlsaRetryPause{1};
constexpr int kAlsaRetries = 50;

/// One client of RtMidi (RtMidiIn or RtMidiOut) with its one port.
template <class Client>
class Connection {
public:
    /// `prepare` sees the client before any message can flow; `revoke` must call Close.
    template <class Prepare>
    bool Open(const MidiPortAddress& address, const std::string& clientName, const std::string& portName,
              std::function<void()> revoke, Prepare prepare) {
        if (address.api == RtMidi::UNIX_JACK && !(jack_ = JackLease::Acquire(std::move(revoke)))) return false;
        try {
            client_ = std::make_unique<Client>(address.api, clientName);
        } catch (const RtMidiError&) {
            return false;
        }
        client_->setErrorCallback(OnError, this);
        prepare(*client_);
        if (!Connect(address.name, portName) || TakeFailure()) return false;
        if (jack_) jack_->AwaitCycleSince(jack_->Now());  // JACK makes the connection between two cycles.
        return true;
    }
    void Close() { client_.reset(); }

    Client* GetClient() const { return client_.get(); }
    const JackLease* GetJack() const { return jack_.get(); }
    /// Whether RtMidi has complained since the last call.
    bool TakeFailure() { return failed_.exchange(false); }

private:
    static void OnError(RtMidiError::Type, const std::string&, void* connection) {
        static_cast<Connection*>(connection)->failed_ = true;
    }

    bool Connect(const std::string& peer, const std::string& portName) {
        if (peer.empty()) {
            client_->openVirtualPort(portName);
            return true;
        }
        for (unsigned number = 0, count = client_->getPortCount(); number < count; ++number) {
            if (client_->getPortName(number) != peer) continue;
            client_->openPort(number, portName);
            return true;
        }
        return false;
    }

    std::atomic<bool> failed_ = false;
    std::unique_ptr<JackLease> jack_;
    std::unique_ptr<Client> client_;
};

class InPort : public MidiInPort {
public:
    explicit InPort(MidiCallback callback) : callback_(std::move(callback)) {}
    ~InPort() override { Close(); }

    bool Open(const MidiPortAddress& address, const MidiClientNames& self) {
        gate_.Open();
        return connection_.Open(
            address, self.client, self.inPort, [this] { Close(); },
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
    ~OutPort() override { Close(); }

    bool Open(const MidiPortAddress& address, const MidiClientNames& self) {
        return connection_.Open(
            address, self.client, self.outPort, [this] { Close(); }, [](RtMidiOut&) {});
    }

    void Send(std::span<const std::uint8_t> message) override {
        const std::scoped_lock lock(mutex_);
        RtMidiOut* client = connection_.GetClient();
        if (!client) return;
        if (const JackLease* jack = connection_.GetJack()) {
            if (MakeRoom(*jack)) client->sendMessage(message.data(), message.size());
        } else {
            SendToAlsa(*client, message);
        }
    }

private:
    bool MakeRoom(const JackLease& jack) {
        if (burst_ == kMaxJackBurst && !stalled_) stalled_ = !jack.AwaitCycleSince(burstStart_);
        if (burst_ == 0 || jack.HasCycledSince(burstStart_)) {
            burstStart_ = jack.Now();
            burst_ = 0;
            stalled_ = false;
        }
        if (stalled_ || !jack.IsAlive()) return false;
        ++burst_;
        return true;
    }

    /// The sequencer refuses a message while its pool is full. A port that keeps refusing is not waited for again.
    void SendToAlsa(RtMidiOut& client, std::span<const std::uint8_t> message) {
        for (int retries = stalled_ ? 0 : kAlsaRetries;; --retries) {
            client.sendMessage(message.data(), message.size());
            stalled_ = connection_.TakeFailure();
            if (!stalled_ || retries == 0) return;
            std::this_thread::sleep_for(kAlsaRetryPause);
        }
    }

    void Close() {
        const std::scoped_lock lock(mutex_);
        const JackLease* jack = connection_.GetJack();
        if (jack && burst_ > 0 && !stalled_) jack->AwaitCycleSince(jack->Now());
        connection_.Close();
    }

    std::mutex mutex_;  ///< A lease is revoked on the UI thread, while another may be sending.
    Connection<RtMidiOut> connection_;
    int burst_ = 0;
    std::uint32_t burstStart_ = 0;
    bool stalled_ = false;
};

}  // namespace

std::unique_ptr<MidiInPort> OpenRtMidiSource(const MidiPortAddress& address, const MidiClientNames& self,
                                             MidiCallback callback) {
    auto port = std::make_unique<InPort>(std::move(callback));
    return port->Open(address, self) ? std::move(port) : nullptr;
}

std::unique_ptr<MidiOutPort> OpenRtMidiDestination(const MidiPortAddress& address, const MidiClientNames& self) {
    auto port = std::make_unique<OutPort>();
    return port->Open(address, self) ? std::move(port) : nullptr;
}

}  // namespace vorlane::platform
