/*
 * Loads a domain's lines into a map and writes the whole map back through a FileReplacement. Set
 * changes only the map, so nothing reaches the disk before Write. Escape and Unescape are
 * inverses, which keeps a value with line feeds or arbitrary bytes on one line.
 */
#include "util/PreferenceFile.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "platform/Folders.h"
#include "util/FileReplacement.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr char kEscape = '%';
constexpr std::size_t kEscapeDigits = 2;
constexpr int kHexadecimal = 16;

std::string Escape(std::string_view value) {
    const bool isText = IsUtf8(value);
    std::string escaped;
    for (const unsigned char c : value) {
        // Bytes above "~" stay readable only if the whole value is UTF-8; a lone byte 0xE9 becomes
        // "%E9". The escape character itself becomes "%25", or Unescape would take it for the
        // start of a code.
        const bool plain = c >= ' ' && c != kEscape && (c <= '~' || isText);
        escaped += plain ? std::string(1, static_cast<char>(c)) : Format("%c%02X", kEscape, c);
    }
    return escaped;
}

std::string Unescape(std::string_view escaped) {
    std::string value;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char* digits = escaped.data() + i + 1;
        unsigned char byte = 0;
        // Both digits must lie inside the text and be hexadecimal; otherwise, as in "%4" at the
        // end or "%zz", the "%" is kept as it stands.
        if (escaped[i] == kEscape && i + kEscapeDigits < escaped.size() &&
            std::from_chars(digits, digits + kEscapeDigits, byte, kHexadecimal).ptr == digits + kEscapeDigits) {
            value += static_cast<char>(byte);
            i += kEscapeDigits;
        } else {
            value += escaped[i];
        }
    }
    return value;
}

}  // namespace

PreferenceFile::PreferenceFile(std::string_view domain)
    : path_(platform::ConfigFolder() + "/" + SafeFileName(domain) + ".conf") {
    std::ifstream file(path_);
    for (std::string line; std::getline(file, line);) {
        // The first "=" ends the key, so a value may contain more of them. Lines without one are
        // skipped.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) values_[line.substr(0, equals)] = Unescape(line.substr(equals + 1));
    }
}

std::optional<std::string> PreferenceFile::Get(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool PreferenceFile::Write() const {
    std::error_code error;
    // The error is not examined here: without the folder the stream below cannot open, and Write
    // returns false.
    std::filesystem::create_directories(platform::ConfigFolder(), error);

    FileReplacement replacement(path_);
    std::ofstream file(replacement.GetTempPath());
    for (const auto& [key, value] : values_) file << key << '=' << Escape(value) << '\n';
    // Closing flushes what is still buffered, so a full disk shows in good() before Commit
    // replaces the old file.
    file.close();
    return file.good() && replacement.Commit();
}

}  // namespace vorlane
