#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "fileio/VFile.h"

namespace vorlane {

/// A read-only file whose path is a URL. OpenRead fetches all of it with one HTTP/1.0 GET, and blocks meanwhile.
///
/// The open fails unless the answer has status 200, a length of 1 to kMaxBodySize and all of its body in time.
/// There is no retry and no redirect. Cancel may be called from any thread; the rest from one thread at a time.
class VFileNet : public VFile {
public:
    static constexpr std::uint16_t kHttpPort = 80;
    static constexpr std::chrono::milliseconds kDefaultTimeout{10'000};
    static constexpr std::size_t kMaxBodySize = 1 << 20;

    /// `timeout` covers a whole request, from looking up the host to the last byte.
    explicit VFileNet(std::uint16_t port = kHttpPort, std::chrono::milliseconds timeout = kDefaultTimeout)
        : port_(port), timeout_(timeout) {}

    /// Makes a running open fail promptly, and every later one too.
    void Cancel() { cancelled_ = true; }

protected:
    bool OnOpenRead(const std::string& url) override;
    std::size_t OnRead(std::int64_t position, void* buffer, std::size_t length) override;
    void OnClose() override {}

private:
    std::uint16_t port_;
    std::chrono::milliseconds timeout_;
    std::atomic<bool> cancelled_ = false;
    std::string body_;
};

}  // namespace vorlane
