#include "platform/jack/JackLease.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <jack/jack.h>

namespace vorlane::platform {
namespace {

/// The clock moves when a cycle starts: one step may end the present cycle, and a connection takes one more.
constexpr std::uint32_t kStepsAroundCycle = 3;
constexpr std::chrono::seconds kLongestStandstill{5};

/// A server that is still taking a killed program's clients off its graph answers a new client only when it is done,
/// up to some twenty seconds later, and now and then closes its connection unanswered. Asking again gets through.
constexpr int kMostRequests = 4;
constexpr std::chrono::seconds kLongestRemoval{40};
constexpr std::chrono::milliseconds kPauseBeforeAskingAgain{10};

/// Null if no server runs, or if the one that runs has not taken the client.
jack_client_t* OpenClientPatiently(const char* name) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestRemoval;
    for (int request = 1;; ++request) {
        jack_status_t status{};
        jack_client_t* const client = jack_client_open(name, JackNoStartServer, &status);
        // Without JackServerError, no server was found.
        if (client || (status & JackServerError) == 0 || request == kMostRequests ||
            std::chrono::steady_clock::now() > deadline) {
            return client;
        }
        std::this_thread::sleep_for(kPauseBeforeAskingAgain);
    }
}

}  // namespace

/// One life of the server, watched through a client of our own that has no ports.
struct JackLease::Server {
    Server() {
        // libjack writes to its sockets without asking whether the server is still there.
        std::signal(SIGPIPE, SIG_IGN);

        jack_set_error_function([](const char*) {});  // Most machines have no server, and that is no error.
        client = OpenClientPatiently("Vorlane watch");
        jack_set_error_function(nullptr);
        if (!client) return;
        alive = true;
        jack_on_shutdown(
            client, [](void* server) { static_cast<Server*>(server)->alive = false; }, this);
        if (jack_activate(client) != 0) alive = false;
    }
    ~Server() { Disconnect(); }

    /// Each client hears of the server's end on a thread of its own, so ours may not have heard yet. Asking is certain.
    bool Answers() {
        if (!alive) return false;
        char* const answer = jack_get_uuid_for_client_name(client, jack_get_client_name(client));
        if (!answer) alive = false;
        jack_free(answer);
        return alive;
    }

    void Disconnect() {
        if (client) jack_client_close(client);
        client = nullptr;
    }

    jack_client_t* client = nullptr;
    std::atomic<bool> alive = false;
    std::vector<JackLease*> leases;
};

std::unique_ptr<JackLease> JackLease::Acquire(std::function<void()> revoke) {
    static std::weak_ptr<Server> current;  // As global as libjack's own list of clients.

    auto server = current.lock();
    if (server && !server->Answers()) {
        for (const JackLease* lease : server->leases) {
            if (lease->revoke_) lease->revoke_();
        }
        server->Disconnect();
        server.reset();
    }
    if (!server) current = server = std::make_shared<Server>();
    return server->alive ? std::make_unique<JackLease>(server, std::move(revoke)) : nullptr;
}

JackLease::JackLease(std::shared_ptr<Server> server, std::function<void()> revoke)
    : server_(std::move(server)), revoke_(std::move(revoke)) {
    server_->leases.push_back(this);
}

JackLease::~JackLease() {
    std::erase(server_->leases, this);
}

jack_client_t* JackLease::OpenClient(const char* name) const {
    return IsAlive() ? OpenClientPatiently(name) : nullptr;
}

bool JackLease::IsAlive() const {
    return server_->alive;
}

int JackLease::Rate() const {
    return IsAlive() ? static_cast<int>(jack_get_sample_rate(server_->client)) : 0;
}

int JackLease::BlockFrames() const {
    return IsAlive() ? static_cast<int>(jack_get_buffer_size(server_->client)) : 0;
}

std::vector<std::string> JackLease::AudioPorts(bool capture) const {
    return Ports(JACK_DEFAULT_AUDIO_TYPE, capture);
}

std::vector<std::string> JackLease::MidiPorts(bool capture) const {
    return Ports(JACK_DEFAULT_MIDI_TYPE, capture);
}

std::vector<std::string> JackLease::Ports(const char* type, bool capture) const {
    if (!IsAlive()) return {};
    const std::unique_ptr<const char*[], decltype(&jack_free)> ports(
        jack_get_ports(server_->client, nullptr, type, capture ? JackPortIsOutput : JackPortIsInput), jack_free);
    std::vector<std::string> names;
    while (ports && ports[names.size()]) names.emplace_back(ports[names.size()]);
    return names;
}

std::uint32_t JackLease::Now() const {
    return IsAlive() ? jack_last_frame_time(server_->client) : 0;
}

bool JackLease::HasCycledSince(std::uint32_t time) const {
    const std::uint32_t elapsed = Now() - time;
    return elapsed >= kStepsAroundCycle * static_cast<std::uint32_t>(BlockFrames()) && IsAlive();
}

bool JackLease::AwaitCycleSince(std::uint32_t time) const {
    const auto deadline = std::chrono::steady_clock::now() + kLongestStandstill;
    while (!HasCycledSince(time)) {
        if (!IsAlive() || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vorlane::platform
