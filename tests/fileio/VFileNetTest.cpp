/*
 * Fetches documents over HTTP from a server that the test plays itself, answer by answer. Request
 * starts OpenRead on another thread and returns once the server has its request; the test then
 * answers, hangs up or cancels, and collects the outcome from the future. The time limit of an
 * hour turns needless waiting into a visible hang.
 */
#include <future>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fileio/VFileNet.h"
#include "support/LoopbackServer.h"

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

const std::string kUrl = "http://127.0.0.1/version/a.ver";
const std::string kOk = "HTTP/1.1 200 OK\r\n";

/// The test plays the server, on a free port of this machine, while the file opens on another thread.
class VFileNetTest : public testing::Test {
protected:
    // A future from std::async waits in its destructor for its thread. Hanging up first ends an
    // open that a failed assertion left waiting for an answer.
    void TearDown() override { server_.HangUp(); }

    /// Starts the open and returns its request.
    std::string Request(const std::string& url) {
        // The address is captured by value because the thread outlives this call and the caller's
        // string may not.
        opened_ = std::async(std::launch::async, [=, this] { return file_->OpenRead(url); });
        return server_.Accept();
    }

    test::LoopbackServer server_;
    std::unique_ptr<VFileNet> file_ = std::make_unique<VFileNet>(server_.GetPort(), 1h);
    // Declared last and so destroyed first: the thread has ended before the file and the server
    // go.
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
        // Single bytes make the file piece the header together from many small reads.
        for (const char c : head) server_.Answer({&c, 1});
        server_.Answer(body + "surplus");
        ASSERT_TRUE(opened_.get()) << file_->GetError();
        EXPECT_EQ(file_->GetLine(9999), body);
        server_.HangUp();
    }
}

TEST_F(VFileNetTest, RefusesABadAnswerWithoutWaitingForMore) {
    for (const std::string& answer :
         {std::string("HTTP/1.0 404 No\nContent-Length: 200\n\n"), std::string("\n\n"), kOk + "\r\nno length",
          kOk + "Content-Length: 0\n\n", kOk + "Content-Length: -1\n\n", kOk + "Content-Length: 2000000\n\n",
          kOk + "Content-Length: 99999999999999999999999\n\n", kOk + std::string(2000, 'x')}) {
        Request(kUrl);
        // The connection stays open until the outcome is known, so the refusal must follow from
        // these bytes alone. The last answer has a header that does not end, which calls for a
        // limit on its length.
        server_.Answer(answer);
        EXPECT_FALSE(opened_.get()) << answer;
        server_.HangUp();
    }
}

TEST_F(VFileNetTest, FailsWhenTheServerHangsUpEarlyOrIsNotThere) {
    Request(kUrl);
    server_.Answer(kOk + "Content-Length: 30\n\nshort");
    server_.HangUp();
    EXPECT_FALSE(opened_.get());

    server_.StopListening();
    EXPECT_FALSE(file_->OpenRead(kUrl));
    EXPECT_THAT(file_->GetError(), HasSubstr("refused"));
}

TEST_F(VFileNetTest, ASilentServerEndsInCancellationOrTimeOut) {
    Request(kUrl);
    file_->Cancel();
    EXPECT_FALSE(opened_.get());
    EXPECT_THAT(file_->GetError(), HasSubstr("cancelled"));

    // Nobody accepts this connection or answers it, so the 100 ms run out.
    VFileNet impatient(server_.GetPort(), 100ms);
    EXPECT_FALSE(impatient.OpenRead(kUrl));
    EXPECT_THAT(impatient.GetError(), HasSubstr("in time"));
}

TEST_F(VFileNetTest, RefusesMalformedAddresses) {
    // The line break in the last address would add a line of its own to the request header.
    for (const char* url : {"", "a://b", "127.0.0.1/file", "http://127.0.0.1/a\nCookie:b"}) {
        EXPECT_FALSE(file_->OpenRead(url));
        EXPECT_THAT(file_->GetError(), HasSubstr("not a web address"));
    }
}

}  // namespace
}  // namespace vorlane
