/*
 * Formats lines and hexadecimal dumps and hands them to one LogFile that all objects share. Each
 * object counts as a user of that file from construction to destruction, while the logging calls
 * themselves are static and need no object. Printing and dumping do nothing until LogCreate has
 * succeeded.
 */
#include "util/KvsLog.h"

#include <algorithm>
#include <atomic>

#include "util/Immortal.h"
#include "util/LogFile.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr int kMaxIndent = 199;
constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kBytesPerLine = 16;
constexpr std::size_t kHexWidth = 3;
constexpr std::size_t kTextColumn = kBytesPerLine * kHexWidth;

std::atomic<int> indent = 0;

// Never destroyed, because a global KvsLog may still call RemoveUser while the program exits.
LogFile& File() {
    static Immortal<LogFile> file;
    return *file;
}

std::string DumpLine(std::span<const std::byte> bytes) {
    std::string line(kTextColumn + kBytesPerLine, ' ');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each byte fills three columns, so byte 5 stands at column 15 and its character at 48 + 5
        // = 53.
        line.replace(i * kHexWidth, kHexWidth, Format("%02X:", std::to_integer<unsigned>(bytes[i])));
        // Signed, so that bytes from 0x80 up are negative and become dots like the control
        // characters.
        const auto character = std::to_integer<signed char>(bytes[i]);
        line[kTextColumn + i] = character < ' ' ? '.' : static_cast<char>(character);
    }
    // Blanks the colon after the sixteenth byte, which would otherwise touch the characters; in a
    // shorter line this column is blank already.
    line[kTextColumn - 1] = ' ';
    return line + kLineEnd;
}

}  // namespace

KvsLog::KvsLog() {
    File().AddUser();
}

// A copy counts itself as a user too, since its destructor will count one down.
KvsLog::KvsLog(const KvsLog&) : KvsLog() {}

KvsLog::~KvsLog() {
    File().RemoveUser();
}

bool KvsLog::LogCreate(std::string_view name, std::string_view header, bool append) {
    const std::string rule = std::string(LogFile::kRule) + kLineEnd;
    std::string banner = rule;
    if (!header.empty()) banner += std::string(header) + kLineEnd + rule;
    banner += LogFile::TimeStamp() + kLineEnd + rule + kLineEnd;
    return File().Create(name, banner, append);
}

int KvsLog::LogIndent(int blanks) {
    // A value out of range changes nothing, so LogIndent(-1) just reads the indent.
    if (blanks >= 0 && blanks <= kMaxIndent) indent = blanks;
    return indent;
}

void KvsLog::LogPrint(const char* format, ...) {
    if (!File().IsOn()) return;
    std::va_list arguments;
    va_start(arguments, format);
    File().Write(std::string(indent, ' ') + FormatList(format, arguments) + kLineEnd);
    va_end(arguments);
}

void KvsLog::LogDump(std::span<const std::byte> data) {
    if (!File().IsOn()) return;
    std::string text;
    for (std::size_t first = 0; first < data.size(); first += kBytesPerLine) {
        text += DumpLine(data.subspan(first, std::min(kBytesPerLine, data.size() - first)));
    }
    // The extra line end sets a blank line after each dump; empty data gives that blank line
    // alone.
    File().Write(text + kLineEnd);
}

}  // namespace vorlane
