#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane::test {

/// A web server on a free port of this machine, whose every step the test takes itself.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t GetPort() const { return port_; }
    /// "127.0.0.1:port".
    std::string GetAddress() const { return "127.0.0.1:" + std::to_string(port_); }

    /// Waits for a client, and returns its request.
    std::string Accept();
    void Answer(std::string_view bytes) const;
    void HangUp();
    /// All three, with a successful answer.
    std::string Serve(std::string_view body);
    /// From now on connections are refused.
    void StopListening() const;

private:
    int listener_ = -1;
    int client_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace vorlane::test
