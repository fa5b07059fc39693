/*
 * Serves one client at a time over a blocking TCP socket bound to the loopback address. Accept,
 * Answer and HangUp share `client_`, so they belong in that order, as in Serve.
 */
#include "support/LoopbackServer.h"

#include <utility>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vorlane::test {

LoopbackServer::LoopbackServer() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    // The port is left at 0, so the system picks a free one, which getsockname reads back below.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
    EXPECT_EQ(listen(listener_, 1), 0);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer() {
    close(listener_);
    HangUp();
}

std::string LoopbackServer::Accept() {
    client_ = accept(listener_, nullptr, nullptr);
    std::string request;
    for (char c = 0; !request.ends_with("\n\n") && read(client_, &c, 1) == 1;) request += c;
    return request;
}

void LoopbackServer::Answer(std::string_view bytes) const {
    // Without MSG_NOSIGNAL, a client that has already gone would end the test program with
    // SIGPIPE.
    send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void LoopbackServer::HangUp() {
    // The reset to -1 lets the destructor hang up again without closing a descriptor twice.
    if (client_ >= 0) close(std::exchange(client_, -1));
}

std::string LoopbackServer::Serve(std::string_view body) {
    std::string request = Accept();
    Answer("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body));
    HangUp();
    return request;
}

void LoopbackServer::StopListening() const {
    shutdown(listener_, SHUT_RDWR);
}

}  // namespace vorlane::test
