#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fileio/VFileNet.h"
#include "util/XMessenger.h"
#include "util/ZekThread.h"

namespace vorlane {

/// Asks a web server, on a thread of its own, whether there is a newer version. Every failure is silent.
///
/// A version is a word, a blank and four numbers with dots between them: "Vorlane 1.0.9.17". UI thread only.
class Updater : public ZekThread, XMessenger {
public:
    ~Updater() override { Kill(); }

    /// Fetches the version at `address`, "http://host/path" or "http://host:port/path", and posts (message, 1, 0) if
    /// it is newer than `version`. False while an earlier check runs.
    bool CheckForUpdate(std::string_view address, std::string_view version, WindowRef window, std::uint32_t message);
    /// The first line of the server's answer. Ask once the message has come.
    const std::string& NewVersion() const { return fetched_; }

    /// Number 0 to 3 of a version; 0 if it is missing or malformed.
    static int GetDigit(std::string_view version, int index);

private:
    void OnRun() override;
    void OnThreadCancel() override;

    std::optional<VFileNet> file_;
    std::string address_;
    std::string running_;
    std::string fetched_;
    WindowRef window_ = WindowRef::kNone;
    std::uint32_t message_ = 0;
};

}  // namespace vorlane
