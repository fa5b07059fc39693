#include "support/audio/JackServer.h"

#include <chrono>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/WaitUntil.h"

namespace vorlane::test {
namespace {

/// Leaves the user some of the eight.
constexpr int kSlots = 5;
constexpr std::chrono::seconds kLongestQueue{240};
/// The name of a killed server is refused until its process has been reaped.
constexpr int kMaxFailedStarts = 50;

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kPipeName = "commands";
constexpr std::chrono::seconds kTimeToQuit{5};

}  // namespace

JackServer::JackServer(int rate, int blockFrames) : rate_(rate), blockFrames_(blockFrames) {
    int failuresLeft = kMaxFailedStarts;
    int slot = 0;
    const auto tryNextSlot = [&] {
        if (!TakeName(slot++ % kSlots)) return false;
        if (Restart()) return true;
        ReleaseName();
        return --failuresLeft == 0;
    };
    static_cast<void>(WaitUntil(tryNextSlot, kLongestQueue));
}

JackServer::~JackServer() {
    Stop();
    ReleaseName();
}

bool JackServer::TakeName(int slot) {
    const std::string name = "vorlane-test-" + std::to_string(slot);
    const std::string path = "/dev/shm/" + name + "." + std::to_string(getuid()) + ".lock";
    // The server inherits the lock, so if this process is killed the name stays taken until the server has gone too.
    nameLock_ = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (flock(nameLock_, LOCK_EX | LOCK_NB) != 0) {
        ReleaseName();
        return false;
    }
    name_ = name;
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    return true;
}

void JackServer::ReleaseName() {
    if (nameLock_ >= 0) close(nameLock_);
    nameLock_ = -1;
    // The name is somebody else's from now on.
    setenv("JACK_DEFAULT_SERVER", "vorlane-test-none", 1);
}

void JackServer::Stop(int signal) {
    if (process_) process_->Stop(signal);
}

bool JackServer::Restart() {
    Stop();
    process_.emplace(std::vector<std::string>{"jackd", "-n", name_, "-r", "-S", "-d", "dummy", "-r",
                                              std::to_string(rate_), "-p", std::to_string(blockFrames_)},
                     std::vector<std::string>{"JACK_NO_AUDIO_RESERVATION=1"});
    if (AwaitPort("system:playback_2")) return true;
    Stop();
    return false;
}

bool JackServer::AwaitPort(const std::string& port) {
    const auto isListed = [&] { return Run({"jack_lsp"}).output.find(port + "\n") != std::string::npos; };
    return WaitUntil([&] { return !IsRunning() || isListed(); }) && IsRunning();
}

FluidSynth::FluidSynth(JackServer& server) {
    // It runs for as long as its shell has input to wait for. A pipe saves it from opening a network port instead.
    const std::string pipe = folder_ / kPipeName;
    mkfifo(pipe.c_str(), S_IRUSR | S_IWUSR);
    process_.emplace(std::vector<std::string>{"sh",
                                              "-c",
                                              R"(exec fluidsynth "$@" <>"$0")",
                                              pipe,
                                              "-q",
                                              "-a",
                                              "jack",
                                              "-m",
                                              "jack",
                                              "-o",
                                              "audio.jack.id=synth",
                                              "-o",
                                              "midi.jack.id=synth",
                                              "-r",
                                              std::to_string(server.GetRate()),
                                              "-R",
                                              "0",
                                              "-C",
                                              "0",
                                              "-g",
                                              "1",
                                              kSoundFont});
    ready_ = server.AwaitPort("synth:right") && server.AwaitPort("synth:midi_00");
}

FluidSynth::~FluidSynth() {
    // The server would wait for seconds for a client that ends without taking its leave.
    const int pipe = open((folder_ / kPipeName).c_str(), O_WRONLY | O_NONBLOCK);
    if (pipe < 0) return;
    const std::string_view quit = "quit\n";
    if (write(pipe, quit.data(), quit.size()) > 0) {
        static_cast<void>(WaitUntil([this] { return !process_->IsRunning(); }, kTimeToQuit));
    }
    close(pipe);
}

}  // namespace vorlane::test
