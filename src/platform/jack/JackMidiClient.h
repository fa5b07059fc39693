#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <jack/jack.h>

#include "platform/MidiSystem.h"
#include "platform/PacketRing.h"
#include "platform/WakeUp.h"
#include "platform/jack/JackLease.h"

namespace vorlane::platform {

/// Our one MIDI client on the JACK server, under names that a patch bay finds again: one port takes what every
/// source connected to it sends, the other sends to every destination connected to it. What comes in is handed on
/// by a thread of the client's own, so that a slow listener never holds up the server.
///
/// A port reaches all its peers at once. So what comes in goes to the first listener alone, and only the first
/// sender's messages go out: each message arrives once, however many connections share the ports.
///
/// UI thread: everything but Send, which belongs to one thread at a time. Listeners are called on the client's thread.
class JackMidiClient {
public:
    JackMidiClient() = default;
    ~JackMidiClient();
    JackMidiClient(const JackMidiClient&) = delete;
    JackMidiClient& operator=(const JackMidiClient&) = delete;

    /// Joins the server with both ports.
    [[nodiscard]] bool Open(const MidiClientNames& names);
    /// Leaves it. Connections that still hold the client find it closed.
    void Close();
    /// False once the server has gone away or closed the client. Such a client never carries anything again.
    bool IsOpen() const;

    /// Connects the full name of another program's port to ours, or ours to it. Messages flow when this returns.
    [[nodiscard]] bool ConnectSource(const std::string& peer);
    [[nodiscard]] bool ConnectDestination(const std::string& peer);
    void DisconnectSource(const std::string& peer);
    void DisconnectDestination(const std::string& peer);

    void AddListener(const MidiCallback* listener);
    /// Returns when the listener is no longer being called.
    void RemoveListener(const MidiCallback* listener);

    void AddSender(const void* sender);
    /// Returns when what was sent has reached the peers.
    void RemoveSender(const void* sender);
    /// Never waits for long: what is sent to a server that has gone away or stands still is discarded.
    void Send(const void* sender, std::span<const std::uint8_t> message);

private:
    /// Far more than two bursts of the longest channel messages: see MakeRoom.
    static constexpr std::size_t kSendRingBytes = 64 * 1024;

    bool Connect(const std::string& from, const std::string& to);
    void Disconnect(const std::string& from, const std::string& to);
    bool MakeRoom();
    void Run(const std::stop_token& stop);

    static int OnCycle(jack_nframes_t frames, void* client);
    void Receive(void* buffer);
    void Transmit(void* buffer);

    std::unique_ptr<JackLease> jack_;
    jack_client_t* client_ = nullptr;  ///< Changed under sendMutex_.
    jack_port_t* inPort_ = nullptr;
    jack_port_t* outPort_ = nullptr;
    std::atomic<bool> shutDown_ = false;

    std::optional<PacketRing> received_;  ///< From the server's thread to ours.
    WakeUp wakeUp_;
    std::mutex listenMutex_;  ///< Held while a listener is called.
    std::vector<const MidiCallback*> listeners_;

    PacketRing toSend_{kSendRingBytes};  ///< From the sender to the server's thread.
    std::mutex sendMutex_;
    std::vector<const void*> senders_;
    int burst_ = 0;
    std::uint32_t burstStart_ = 0;
    bool stalled_ = false;

    std::jthread reader_;
};

}  // namespace vorlane::platform
