#include "support/audio/JackServer.h"

#include <chrono>
#include <cstdlib>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/WaitUntil.h"
#include "util/Text.h"

namespace vorlane::test {
namespace {

constexpr std::chrono::seconds kLongestQueue{280};
/// The name of a killed server is refused until its process has been reaped.
constexpr int kMaxStarts = 100;

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kPipeName = "commands";
constexpr std::chrono::seconds kTimeToQuit{5};

}  // namespace

bool UsePrivateSharedMemory() {
    static const bool hidden = [] {
        return unshare(CLONE_NEWNS | CLONE_NEWIPC) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", "/dev/shm", "tmpfs", 0, nullptr) == 0;
    }();
    return hidden;
}

JackServer::JackServer(int rate, int blockFrames) : rate_(rate), blockFrames_(blockFrames) {
    static_cast<void>(UsePrivateSharedMemory());  // Without privileges the servers take turns.

    // The server inherits the lock, so if this process is killed its turn lasts until the server has gone too.
    const std::string lock = Format("/dev/shm/%s.%u.lock", kName, getuid());
    turn_ = open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (!WaitUntil([this] { return flock(turn_, LOCK_EX | LOCK_NB) == 0; }, kLongestQueue)) return;

    // Always the same name: a server that was killed keeps its place until that is used again.
    setenv("JACK_DEFAULT_SERVER", kName, 1);
    for (int start = 0; start < kMaxStarts && !Restart(); ++start) continue;
}

JackServer::~JackServer() {
    Stop();
    close(turn_);
    setenv("JACK_DEFAULT_SERVER", "vorlane-test-none", 1);
}

void JackServer::Stop(int signal) {
    if (process_) process_->Stop(signal);
}

bool JackServer::Restart() {
    Stop();
    process_.emplace(std::vector<std::string>{"jackd", "-n", kName, "-r", "-S", "-d", "dummy", "-r",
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
