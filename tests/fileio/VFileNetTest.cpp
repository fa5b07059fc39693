#include <future>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fileio/VFileNet.h"

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

const std::string kUrl = "http://127.0.0.1/version/a.ver";
const std::string kOk = "HTTP/1.1 200 OK\r\n";

/// The test plays the server, on a free port of this machine, while the file opens on another thread.
class VFileNetTest : public testing::Test {
protected:
    void SetUp() override {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
        ASSERT_EQ(listen(listener_, 1), 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        file_ = std::make_unique<VFileNet>(port_, 1h);
    }
    void TearDown() override {
        close(listener_);
        HangUp();
    }

    /// Starts the open and returns its request.
    std::string Request(const std::string& url) {
        opened_ = std::async(std::launch::async, [=, this] { return file_->OpenRead(url); });
        client_ = accept(listener_, nullptr, nullptr);
        std::string request;
        for (char c = 0; !request.ends_with("\n\n") && read(client_, &c, 1) == 1;) request += c;
        return request;
    }
    void Answer(std::string_view bytes) const { send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void HangUp() { close(std::exchange(client_, -1)); }

    int listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int client_ = -1;
    std::uint16_t port_ = 0;
    std::unique_ptr<VFileNet> file_;
    std::future<bool> opened_;
};

TEST_F(VFileNetTest, FetchesExactlyTheAnnouncedBody) {
    struct Case {
        std::string url, path, head, body;
    };
    for (const auto& [url, path, head, body] : std::vector<Case>{
             {kUrl, "/version/a.ver", kOk + "Server: x\r\nContent-Length: 5\r\n\r\n", "1.0.9"},
             {"x://127.0.0.1", "/", "HTTP/1.0 200 OK\nContent-Length: 5000\n\n", std::string(5000, 'x')}}) {
        EXPECT_EQ(Request(url), "GET " + path + " HTTP/1.0\nHost: 127.0.0.1\n\n");
        for (const char c : head) Answer({&c, 1});
        Answer(body + "surplus");
        ASSERT_TRUE(opened_.get()) << file_->GetError();
        EXPECT_EQ(file_->GetLine(9999), body);
        HangUp();
    }
}

TEST_F(VFileNetTest, RefusesABadAnswerWithoutWaitingForMore) {
    for (const std::string& answer :
         {std::string("HTTP/1.0 404 No\nContent-Length: 200\n\n"), std::string("\n\n"), kOk + "\r\nno length",
          kOk + "Content-Length: 0\n\n", kOk + "Content-Length: -1\n\n", kOk + "Content-Length: 2000000\n\n",
          kOk + "Content-Length: 99999999999999999999999\n\n", kOk + std::string(2000, 'x')}) {
        Request(kUrl);
        Answer(answer);
        EXPECT_FALSE(opened_.get()) << answer;
        HangUp();
    }
}

TEST_F(VFileNetTest, FailsWhenTheServerHangsUpEarlyOrIsNotThere) {
    Request(kUrl);
    Answer(kOk + "Content-Length: 30\n\nshort");
    HangUp();
    EXPECT_FALSE(opened_.get());

    shutdown(listener_, SHUT_RDWR);
    EXPECT_FALSE(file_->OpenRead(kUrl));
    EXPECT_THAT(file_->GetError(), HasSubstr("refused"));
}

TEST_F(VFileNetTest, ASilentServerEndsInCancellationOrTimeOut) {
    Request(kUrl);
    file_->Cancel();
    EXPECT_FALSE(opened_.get());
    EXPECT_THAT(file_->GetError(), HasSubstr("cancelled"));

    VFileNet impatient(port_, 100ms);
    EXPECT_FALSE(impatient.OpenRead(kUrl));
    EXPECT_THAT(impatient.GetError(), HasSubstr("in time"));
}

TEST_F(VFileNetTest, RefusesMalformedAddresses) {
    for (const char* url : {"", "a://b", "127.0.0.1/file", "http://127.0.0.1/a\nCookie:b"}) {
        EXPECT_FALSE(file_->OpenRead(url));
        EXPECT_THAT(file_->GetError(), HasSubstr("not a web address"));
    }
}

}  // namespace
}  // namespace vorlane
