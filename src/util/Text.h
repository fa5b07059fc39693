#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// printf into a string. Numbers come out the same in every locale.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatList(const char* format, std::va_list arguments);

bool IsUtf8(std::string_view text);
/// The text in UTF-8: as it is when it is valid, otherwise read as Mac Roman, in which older projects store names.
std::string DisplayText(std::string_view text);
/// At most `maxBytes` of the text, without splitting a character.
std::string CutText(std::string_view text, std::size_t maxBytes);
/// The positions in the text where a character begins, and its end. Text that is not UTF-8 has a character per byte.
std::vector<std::size_t> FindCharacterBounds(std::string_view text);

/// Change the ASCII letters only.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// A name made fit to be one level of a path: slashes and control characters become "_", as do the dots of "."
/// and "..". Every other name stays as it is.
std::string SafeFileName(std::string_view name);

/// The system's words for an `errno` value, such as "No space left on device".
std::string ErrnoText(int error);

}  // namespace vorlane
