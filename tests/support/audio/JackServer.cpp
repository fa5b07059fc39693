#include "support/audio/JackServer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

/// Where a server listens for the clients that join it.
std::string RequestSocket() {
    return Format("/dev/shm/jack_%s_%u_0", JackServer::kName, getuid());
}

/// -1 on failure.
int ConnectTo(const std::string& path) {
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket >= 0 && connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return socket;
    if (socket >= 0) close(socket);
    return -1;
}

bool WriteAll(int socket, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = send(socket, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

/// Takes the server's place on its socket and passes everything on, in both directions, but for the connections
/// that it drops: those close as soon as their client has asked something. The server goes on listening on its
/// socket under another name, where connections reach it all the same.
class JackServer::RequestDropper {
public:
    RequestDropper() {
        if (std::rename(path_.c_str(), serverPath_.c_str()) != 0) return;
        sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, SOMAXCONN) != 0 || pipe2(stop_.data(), O_CLOEXEC) != 0) {
            return;
        }
        thread_ = std::thread([this] { Run(); });
    }

    ~RequestDropper() {
        if (thread_.joinable()) {
            const char stop = 0;
            static_cast<void>(write(stop_[1], &stop, 1));
            thread_.join();
        }
        for (const int descriptor : {listener_, stop_[0], stop_[1]}) {
            if (descriptor >= 0) close(descriptor);
        }
        std::rename(serverPath_.c_str(), path_.c_str());
    }

    void Drop(int clients) { drops_ += clients; }
    bool IsInPlace() const { return thread_.joinable(); }

private:
    /// A client, and the server once the client has said something that is let through.
    struct Link {
        int client;
        int server = -1;
    };

    void Run() {
        std::vector<Link> links;
        while (true) {
            std::vector<pollfd> watched{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Link& link : links) {
                watched.push_back({link.client, POLLIN, 0});
                watched.push_back({link.server, POLLIN, 0});  // poll ignores -1
            }
            if (poll(watched.data(), watched.size(), -1) < 0) continue;
            if (watched[0].revents != 0) break;
            for (std::size_t i = 0; i < links.size(); ++i) {
                const bool fromClient = watched[2 + 2 * i].revents != 0;
                const bool fromServer = watched[3 + 2 * i].revents != 0;
                if ((fromClient && !Pass(links[i], true)) || (fromServer && !Pass(links[i], false))) {
                    Cut(links[i]);
                }
            }
            std::erase_if(links, [](const Link& link) { return link.client < 0; });
            if (watched[1].revents != 0) {
                if (const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); client >= 0) {
                    links.push_back({client});
                }
            }
        }
        for (Link& link : links) Cut(link);
    }

    /// False when the link is to be cut.
    bool Pass(Link& link, bool fromClient) {
        std::array<char, 4096> buffer{};
        const ssize_t size = recv(fromClient ? link.client : link.server, buffer.data(), buffer.size(), 0);
        if (size <= 0) return false;
        if (link.server < 0) {
            // The first request of a client that has been let through goes to the server.
            if (drops_ > 0) {
                --drops_;
                return false;
            }
            if ((link.server = ConnectTo(serverPath_)) < 0) return false;
        }
        return WriteAll(fromClient ? link.server : link.client, buffer.data(), size);
    }

    static void Cut(Link& link) {
        for (int* descriptor : {&link.client, &link.server}) {
            if (*descriptor >= 0) close(*descriptor);
            *descriptor = -1;
        }
    }

    const std::string path_ = RequestSocket();
    const std::string serverPath_ = path_ + ".server";
    int listener_ = -1;
    std::array<int, 2> stop_{-1, -1};
    std::atomic<int> drops_ = 0;
    std::thread thread_;
};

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
    dropper_.reset();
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

bool JackServer::DropRequests(int clients) {
    if (!dropper_) dropper_ = std::make_unique<RequestDropper>();
    dropper_->Drop(clients);
    return dropper_->IsInPlace();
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
