#include "fileio/VFileNet.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <future>
#include <optional>
#include <system_error>
#include <thread>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "util/Text.h"

namespace vorlane {
namespace {

using Clock = std::chrono::steady_clock;

/// How soon a wait notices that it was cancelled.
constexpr std::chrono::milliseconds kWaitSlice{20};
constexpr std::size_t kReceiveSize = 1024;
constexpr std::size_t kMaxHeadSize = 1024;
constexpr std::size_t kStatusOffset = 9;  // behind "HTTP/1.0 "

struct Url {
    std::string host;
    std::string path;
};

std::optional<Url> ParseUrl(std::string_view url) {
    constexpr std::size_t kMinLength = 6;
    constexpr std::string_view kSchemeEnd = "://";
    // A blank or a line end would let the URL rewrite the request.
    if (url.size() < kMinLength || std::ranges::any_of(url, [](unsigned char c) { return c <= ' '; })) return {};
    const std::size_t schemeEnd = url.find(kSchemeEnd);
    if (schemeEnd == url.npos) return {};
    url.remove_prefix(schemeEnd + kSchemeEnd.size());
    const std::size_t slash = url.find('/');
    return Url{std::string(url.substr(0, slash)), slash == url.npos ? "/" : std::string(url.substr(slash))};
}

std::optional<sockaddr_in> LookUp(const std::string& host) {
    const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return {};
    const sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    return address;
}

/// The length of the status line and the headers, with the empty line that ends them; 0 before that has come.
std::size_t HeadSize(std::string_view answer) {
    answer = answer.substr(0, kMaxHeadSize);
    const std::size_t lastLineEnd = std::min(answer.find("\n\n"), answer.find("\n\r\n"));
    return lastLineEnd == answer.npos ? 0 : answer.find('\n', lastLineEnd + 1) + 1;
}

/// 0 when the head names none.
std::size_t ContentLength(std::string_view head) {
    constexpr std::string_view kName = "\nContent-Length:";
    const std::size_t name = head.find(kName);
    if (name == head.npos) return 0;
    head.remove_prefix(head.find_first_not_of(" \t", name + kName.size()));
    std::size_t length = 0;
    std::from_chars(head.data(), head.data() + head.size(), length);
    return length;
}

/// A TCP connection whose every wait ends at a deadline or when it is cancelled. Failures go to the file.
class Connection {
public:
    Connection(VFile& file, Clock::time_point deadline, const std::atomic<bool>& cancelled)
        : file_(file), deadline_(deadline), cancelled_(cancelled) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (socket_ >= 0) ::close(socket_);
    }

    bool Connect(const std::string& host, std::uint16_t port) {
        std::optional<sockaddr_in> address = Resolve(host);
        if (!address) return file_.Fail("the host is unknown");
        address->sin_port = htons(port);
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
        if (socket_ < 0) return file_.Fail(ErrnoText(errno));
        // Whether a connection in progress succeeds shows when the request is sent.
        const int result = ::connect(socket_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
        return result == 0 || MayRetry();
    }

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            if (!WaitFor(POLLOUT)) return false;
            const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0 && !MayRetry()) return false;
            bytes.remove_prefix(std::max<ssize_t>(sent, 0));
        }
        return true;
    }

    /// Appends what arrives next.
    bool Receive(std::string& bytes) {
        if (!WaitFor(POLLIN)) return false;
        std::array<char, kReceiveSize> piece;
        const ssize_t received = ::recv(socket_, piece.data(), piece.size(), 0);
        if (received < 0) return MayRetry();
        bytes.append(piece.data(), received);
        return received > 0 || file_.Fail("the server closed the connection too early");
    }

private:
    /// The resolver cannot be interrupted, so it gets a thread that shares nothing with us and can be left behind.
    std::optional<sockaddr_in> Resolve(const std::string& host) {
        if (!MayWait()) return {};
        std::packaged_task lookUp([host] { return LookUp(host); });
        auto address = lookUp.get_future();
        std::thread thread;
        try {
            thread = std::thread(std::move(lookUp));
        } catch (const std::system_error& error) {
            file_.Fail(error.what());
            return {};
        }
        while (address.wait_for(kWaitSlice) != std::future_status::ready) {
            if (MayWait()) continue;
            thread.detach();
            return {};
        }
        thread.join();
        return address.get();
    }

    bool WaitFor(short events) {
        pollfd wanted{.fd = socket_, .events = events};
        while (MayWait()) {
            if (::poll(&wanted, 1, kWaitSlice.count()) > 0) return true;
        }
        return false;
    }

    bool MayWait() {
        if (cancelled_) return file_.Fail("the request was cancelled");
        return Clock::now() < deadline_ || file_.Fail("the server did not answer in time");
    }

    bool MayRetry() {
        return errno == EAGAIN || errno == EINTR || errno == EINPROGRESS || file_.Fail(ErrnoText(errno));
    }

    VFile& file_;
    Clock::time_point deadline_;
    const std::atomic<bool>& cancelled_;
    int socket_ = -1;
};

}  // namespace

bool VFileNet::OnOpenRead(const std::string& url) {
    const std::optional<Url> target = ParseUrl(url);
    if (!target) return Fail("it is not a web address");

    Connection connection(*this, Clock::now() + timeout_, cancelled_);
    if (!connection.Connect(target->host, port_)) return false;
    if (!connection.Send(Format("GET %s HTTP/1.0\nHost: %s\n\n", target->path.c_str(), target->host.c_str()))) {
        return false;
    }

    std::string answer;
    while (HeadSize(answer) == 0) {
        if (answer.size() >= kMaxHeadSize) return Fail("the answer's headers are too long");
        if (!connection.Receive(answer)) return false;
    }
    const std::string head = answer.substr(0, HeadSize(answer));
    if (head.find("200", kStatusOffset) != kStatusOffset) return Fail("the server did not deliver it");
    const std::size_t length = ContentLength(head);
    if (length == 0 || length > kMaxBodySize) return Fail("the answer is empty, too long or of unknown length");

    while (answer.size() < head.size() + length) {
        if (!connection.Receive(answer)) return false;
    }
    body_.assign(answer, head.size(), length);
    SetFileSize(std::ssize(body_));
    return true;
}

std::size_t VFileNet::OnRead(std::int64_t position, void* buffer, std::size_t length) {
    return body_.copy(static_cast<char*>(buffer), length, position);
}

}  // namespace vorlane
