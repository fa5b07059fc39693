#pragma once

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace vorlane {

/// The file behind a diagnostic log, shared by all objects of the log's class. Any thread.
class LogFile {
public:
    static constexpr std::string_view kRule = "*****************************";

    /// The local time, as the banner shows it.
    static std::string TimeStamp();

    /// The last user to leave closes the file. The log stays on: it is then opened for each line.
    void AddUser();
    void RemoveUser();

    /// Turns the log on, as `name` on the Desktop; or off, when that cannot be written.
    bool Create(std::string_view name, std::string_view banner, bool append);
    void Close();
    bool IsOn() const { return on_; }
    void Write(std::string_view text);

private:
    std::atomic<bool> on_ = false;
    std::atomic<int> users_ = 0;
    std::mutex mutex_;
    std::string path_;
    std::ofstream file_;
};

}  // namespace vorlane
