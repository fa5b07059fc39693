#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace vorlane {

/// The exporters' diagnostic log: one file on the Desktop and one indent for all objects, with CR LF line ends.
/// It is off until a diagnostic build calls `LogCreate`. Any thread.
class KvsLog {
public:
    KvsLog();
    KvsLog(const KvsLog&);
    KvsLog& operator=(const KvsLog&) = default;
    ~KvsLog();

    /// Starts the file afresh, or adds to it. An empty header is left out of the banner.
    static bool LogCreate(std::string_view name, std::string_view header, bool append);
    /// Takes 0 to 199 blanks and ignores anything else. Returns the indent in force.
    static int LogIndent(int blanks);
    [[gnu::format(printf, 1, 2)]] static void LogPrint(const char* format, ...);
    /// Sixteen bytes to a line, in hexadecimal and as characters.
    static void LogDump(std::span<const std::byte> data);
};

}  // namespace vorlane
