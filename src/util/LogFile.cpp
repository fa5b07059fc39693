/*
 * Writes log text to a Desktop file under a mutex and flushes the open stream after each text.
 * Once the last user has closed that stream the log is still on, and Write reopens the file by its
 * path.
 */
#include "util/LogFile.h"

#include <array>
#include <ctime>

#include "platform/Folders.h"

namespace vorlane {

std::string LogFile::TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::array<char, 32> text{};
    const std::string line = asctime_r(localtime_r(&now, &local), text.data());
    // asctime_r ends its text with a line feed, which must go because the banner adds its own line
    // end.
    return line.substr(0, line.find('\n'));
}

void LogFile::AddUser() {
    ++users_;
}

void LogFile::RemoveUser() {
    if (--users_ == 0 && on_) Close();
}

bool LogFile::Create(std::string_view name, std::string_view banner, bool append) {
    const std::scoped_lock lock(mutex_);
    path_ = platform::DesktopFolder() + "/" + std::string(name);
    file_ = std::ofstream(path_, append ? std::ios::app : std::ios::trunc);
    file_ << banner << std::flush;
    on_ = file_.is_open();
    return on_;
}

void LogFile::Close() {
    const std::scoped_lock lock(mutex_);
    file_.close();
}

void LogFile::Write(std::string_view text) {
    const std::scoped_lock lock(mutex_);
    if (file_.is_open()) {
        file_ << text << std::flush;
    } else {
        // The temporary stream closes at the end of this statement, so the file is not held open
        // between texts.
        std::ofstream(path_, std::ios::app) << text;
    }
}

}  // namespace vorlane
