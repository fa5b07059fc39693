#pragma once

#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include "support/Process.h"
#include "support/TempDir.h"

namespace vorlane::test {

/// Hides JACK's registry, sockets and semaphores from all other processes but our children, once for the process.
/// It takes privileges; without them it returns false and hides nothing.
[[nodiscard]] bool UsePrivateSharedMemory();

/// A private JACK server with a silent device. While it exists, it is the server of this process and its children.
/// It loses no frame under load, but then runs slower than the clock: count frames, not seconds.
///
/// Servers share more than their eight places: clients of one name disturb each other even on different servers. So
/// a process that may do so gives itself shared memory of its own, and those that may not take turns.
///
/// Make it on the test's own thread and before the engine, which must be gone before it.
class JackServer {
public:
    static constexpr const char* kName = "vorlane-test";
    static constexpr const char* kDeviceName = "JACK: system";

    explicit JackServer(int rate = 48000, int blockFrames = 2048);
    ~JackServer();

    /// Whether it came up and has not been stopped.
    bool IsRunning() { return process_ && process_->IsRunning(); }
    int GetRate() const { return rate_; }
    std::string GetOutput() const { return process_ ? process_->GetOutput() : std::string(); }

    /// Ends the server, in an orderly way or with SIGKILL.
    void Stop(int signal = SIGTERM);
    /// Starts it again under the same name.
    [[nodiscard]] bool Restart();

    /// Waits until there is a port of that full name.
    [[nodiscard]] bool AwaitPort(const std::string& port);

    /// Has the server close the connection of this many of the next clients that ask to join, without an answer, as
    /// it does now and then while it is still removing the clients of a program that was killed. Until it stops.
    /// False if nothing can stand in its place.
    [[nodiscard]] bool DropRequests(int clients);

private:
    class RequestDropper;

    const int rate_;
    const int blockFrames_;
    int turn_ = -1;  ///< A locked file.
    std::optional<Process> process_;
    std::unique_ptr<RequestDropper> dropper_;
};

/// A General MIDI synthesiser on that server, without reverb or chorus. Start it before devices are listed.
class FluidSynth {
public:
    /// As the engine lists them.
    static constexpr const char* kDeviceName = "JACK: synth";
    static constexpr const char* kMidiDestination = "JACK: synth:midi_00";

    explicit FluidSynth(JackServer& server);
    ~FluidSynth();

    /// Whether it came up, with its sounds loaded, and is still there.
    bool IsRunning() { return ready_ && process_->IsRunning(); }
    std::string GetOutput() const { return process_->GetOutput(); }

private:
    TempDir folder_;
    std::optional<Process> process_;
    bool ready_ = false;
};

}  // namespace vorlane::test
