#pragma once

#include <string_view>

namespace vorlane {

/// The application's diagnostic log: one file on the Desktop for all objects, each with an indent of its own.
///
/// It is off until a diagnostic build calls `LogCreate`. While it is off `LogPrint` only reads a flag, so any thread
/// may call it.
class ZekLog {
public:
    ZekLog();
    ZekLog(const ZekLog& other);
    ZekLog& operator=(const ZekLog&) = default;
    ~ZekLog();

    /// Starts the file afresh. With `closeNow` it is opened and closed for each line.
    static void LogCreate(std::string_view name, std::string_view header, bool closeNow);
    /// 0 to 12 blanks.
    void LogIndent(int blanks);
    [[gnu::format(printf, 2, 3)]] void LogPrint(const char* format, ...) const;

private:
    int logIndent_ = 0;
};

}  // namespace vorlane
