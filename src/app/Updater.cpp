/*
 * Fetches one line of text on a worker thread and posts a message if its version is higher than
 * the running one. The check's settings are stored in members before the thread starts, and the
 * answer is left in another member for the receiver of the message.
 */
#include "app/Updater.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <tuple>

#include "util/Text.h"

namespace vorlane {
namespace {

constexpr int kJob = 69;
constexpr std::size_t kMaxAddressLength = 299;
constexpr std::size_t kMaxVersionLength = 63;

std::array<int, 4> Numbers(std::string_view version) {
    std::array<int, 4> numbers{};
    for (int i = 0; i < std::ssize(numbers); ++i) numbers[i] = Updater::GetDigit(version, i);
    return numbers;
}

/// Takes the port out of an address, if it names one.
std::uint16_t TakePort(std::string& address) {
    constexpr std::string_view kSchemeEnd = "://";
    std::uint16_t port = VFileNet::kHttpPort;
    const std::size_t scheme = address.find(kSchemeEnd);
    // The search starts past "://" to miss the scheme's own colon, and stops at a slash so that a
    // colon in the path is not taken for a port.
    const std::size_t colon = scheme == address.npos ? scheme : address.find_first_of(":/", scheme + kSchemeEnd.size());
    if (colon == address.npos || address[colon] != ':') return port;

    const auto [end, error] = std::from_chars(address.data() + colon + 1, address.data() + address.size(), port);
    if (error == std::errc()) address.erase(colon, end - &address[colon]);
    return port;
}

}  // namespace

bool Updater::CheckForUpdate(std::string_view address, std::string_view version, WindowRef window,
                             std::uint32_t message) {
    // The thread reads the members set below, so they must not change while it runs.
    if (IsRunning()) return false;
    address_ = CutText(address, kMaxAddressLength);
    running_ = CutText(version, kMaxVersionLength);
    window_ = window;
    message_ = message;
    file_.emplace(TakePort(address_));
    return Start(kJob);
}

int Updater::GetDigit(std::string_view version, int index) {
    std::size_t separator = version.find(' ');
    for (int i = 0; i < index && separator != version.npos; ++i) separator = version.find('.', separator + 1);
    if (separator == version.npos) return 0;

    int number = 0;
    std::from_chars(version.data() + separator + 1, version.data() + version.size(), number);
    return std::max(number, 0);
}

void Updater::OnRun() {
    if (!file_->OpenRead(address_)) return;
    fetched_ = file_->GetLine(kMaxVersionLength);
    // Without a line end the search gives npos, which erase would reject with an exception; the
    // size makes it erase nothing.
    fetched_.erase(std::min(fetched_.find_first_of("\r\n"), fetched_.size()));
    std::ignore = file_->Close();
    if (Numbers(fetched_) > Numbers(running_)) PostWindowMsg(window_, message_, 1, 0);
}

void Updater::OnThreadCancel() {
    // There is no file before the first check.
    if (file_) file_->Cancel();
}

}  // namespace vorlane
