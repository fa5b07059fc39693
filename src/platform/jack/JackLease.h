#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <jack/types.h>

namespace vorlane::platform {

/// Leads the name of every device and port of JACK.
inline constexpr const char* kJackPrefix = "JACK: ";

/// The right to have clients on the JACK server, and a view of that server. Take one before opening a client, and
/// keep it until that is closed.
///
/// After the server has died, the next client to be opened makes libjack free all the old ones behind their owners'
/// backs. So the leases on a dead server are revoked before a new one is given.
///
/// UI thread: Acquire and the destructor. The questions may be asked on any thread that `revoke` waits for.
class JackLease {
    struct Server;

public:
    /// Null if no server runs. `revoke` must close the holder's clients.
    static std::unique_ptr<JackLease> Acquire(std::function<void()> revoke = {});

    JackLease(std::shared_ptr<Server> server, std::function<void()> revoke);
    ~JackLease();
    JackLease(const JackLease&) = delete;
    JackLease& operator=(const JackLease&) = delete;

    /// Opens a client of ours, under that name or a numbered one if it is taken. A server that is still removing a
    /// killed program's clients answers late or not at all, so it is asked again for a while. Null on failure.
    jack_client_t* OpenClient(const char* name) const;

    bool IsAlive() const;
    /// Both are 0 once the server is dead.
    int Rate() const;
    int BlockFrames() const;
    /// The full names of the audio ports that we can record from, or play to.
    std::vector<std::string> AudioPorts(bool capture) const;
    /// The full names of the MIDI ports that we can receive from, or send to.
    std::vector<std::string> MidiPorts(bool capture) const;

    /// The server's clock, for HasCycledSince.
    std::uint32_t Now() const;
    /// Whether every client has been run from start to end since that time.
    bool HasCycledSince(std::uint32_t time) const;
    /// Waits for that. False if the server is dead or stands still.
    bool AwaitCycleSince(std::uint32_t time) const;

private:
    std::vector<std::string> Ports(const char* type, bool capture) const;

    std::shared_ptr<Server> server_;
    std::function<void()> revoke_;
};

}  // namespace vorlane::platform
