/*
 * Passes the lines of each `ZekLog` object to one shared `LogFile`, with the object's own indent
 * in front. Constructors and the destructor report each object as a user of that file.
 */
#include "util/ZekLog.h"

#include <algorithm>

#include "util/Immortal.h"
#include "util/LogFile.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr int kMaxIndent = 12;

LogFile& File() {
    static Immortal<LogFile> file;
    return *file;
}

}  // namespace

ZekLog::ZekLog() {
    File().AddUser();
}

// A copy is one more object whose destructor removes a user, so it must add one too; assignment
// creates no object.
ZekLog::ZekLog(const ZekLog& other) : logIndent_(other.logIndent_) {
    File().AddUser();
}

ZekLog::~ZekLog() {
    File().RemoveUser();
}

void ZekLog::LogCreate(std::string_view name, std::string_view header, bool closeNow) {
    const std::string rule = std::string(LogFile::kRule) + "\n";
    const std::string banner = rule + std::string(header) + "\n" + LogFile::TimeStamp() + "\n" + rule + "\n";
    if (File().Create(name, banner, /*append=*/false) && closeNow) File().Close();
}

void ZekLog::LogIndent(int blanks) {
    // 20 becomes 12 and -3 becomes 0; a negative count would turn into a huge string length in
    // `LogPrint`.
    logIndent_ = std::clamp(blanks, 0, kMaxIndent);
}

void ZekLog::LogPrint(const char* format, ...) const {
    if (!File().IsOn()) return;
    std::va_list arguments;
    va_start(arguments, format);
    File().Write(std::string(logIndent_, ' ') + FormatList(format, arguments) + "\n");
    va_end(arguments);
}

}  // namespace vorlane
