/*
 * Formats, checks, converts and cuts byte strings. CharacterLength decides what is well-formed
 * UTF-8, and IsUtf8 walks a text with it. DisplayText, CutText and FindCharacterBounds ask IsUtf8
 * first and treat any other text as one byte per character.
 */
#include "util/Text.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <system_error>

namespace vorlane {
namespace {

/// The characters 128 to 255 of Mac Roman.
constexpr std::u16string_view kMacRoman =
    u"ÄÅÇÉÑÖÜáàâäãåçéèêëíìîïñóòôöõúùûü"
    u"†°¢£§•¶ß®©™´¨≠ÆØ∞±≤≥¥µ∂∑∏π∫ªºΩæø"
    u"¿¡¬√ƒ≈∆«»…\u00A0ÀÃÕŒœ–—“”‘’÷◊ÿŸ⁄€‹›ﬁﬂ"
    u"‡·‚„‰ÂÊÁËÈÍÎÏÌÓÔ\uF8FFÒÚÛÙıˆ˜¯˘˙˚¸˝˛ˇ";
// DisplayText indexes the table with seven bits, so it needs an entry for each of the 128 values.
static_assert(kMacRoman.size() == 128);

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// The length of the UTF-8 character that a text begins with; 0 when it is malformed.
std::size_t CharacterLength(std::string_view text) {
    // The text must not be empty, which the loop in IsUtf8 ensures.
    if (IsAscii(text[0])) return 1;
    const auto lead = static_cast<unsigned char>(text[0]);
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only begin an overlong form, and
    // leads above 0xF4 lie beyond Unicode.
    if (lead < 0xC2 || lead > 0xF4) return 0;
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (text.size() < length || !std::ranges::all_of(text.substr(1, length - 1), IsContinuation)) return 0;

    const auto second = static_cast<unsigned char>(text[1]);
    // The second byte reveals what the lead alone cannot: E0 80 would spell a small code in three
    // bytes, ED A0 begins the surrogate U+D800, and F4 90 begins U+110000.
    const bool overlong = (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90);
    const bool surrogate = lead == 0xED && second >= 0xA0;
    const bool beyondUnicode = lead == 0xF4 && second >= 0x90;
    return overlong || surrogate || beyondUnicode ? 0 : length;
}

// Has no one-byte form, so the code must be 0x80 or more; DisplayText copies ASCII itself. U+2020
// becomes E2 80 A0.
void AppendUtf8(std::string& text, char16_t code) {
    if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
    } else {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    text += static_cast<char>(0x80 | (code & 0x3F));
}

std::string MoveLetters(std::string_view text, char fromA, char toA) {
    std::string result(text);
    for (char& c : result) {
        // Bytes of multi-byte characters fall outside the range, so UTF-8 text stays valid.
        if (c >= fromA && c <= fromA + ('z' - 'a')) c = static_cast<char>(c - fromA + toA);
    }
    return result;
}

}  // namespace

std::string Format(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}

std::string FormatList(const char* format, std::va_list arguments) {
    static const locale_t kPlainLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // Switches the calling thread only, so a decimal comma chosen by the user stays in force
    // elsewhere. It must be restored before returning.
    const locale_t userLocale = uselocale(kPlainLocale);

    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // second pass.
    std::va_list measured;
    va_copy(measured, arguments);
    // A negative result means a formatting error and gives an empty text.
    std::string text(std::max(std::vsnprintf(nullptr, 0, format, measured), 0), '\0');
    va_end(measured);
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another zero.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);

    uselocale(userLocale);
    return text;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = CharacterLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string DisplayText(std::string_view text) {
    if (IsUtf8(text)) return std::string(text);
    std::string converted;
    for (const char c : text) {
        if (IsAscii(c)) {
            converted += c;
        } else {
            // Byte 0x8A, for example, takes entry 10, "ä".
            AppendUtf8(converted, kMacRoman[c & 0x7F]);
        }
    }
    return converted;
}

std::string CutText(std::string_view text, std::size_t maxBytes) {
    // A continuation byte at the cut means that a character would be split, so the cut moves back
    // to its lead. "aé" is 61 C3 A9: a limit of 2 falls on A9 and becomes 1. The first byte of
    // valid text is never a continuation, so the loop ends.
    if (text.size() > maxBytes && IsUtf8(text)) {
        while (IsContinuation(text[maxBytes])) --maxBytes;
    }
    return std::string(text.substr(0, maxBytes));
}

std::vector<std::size_t> FindCharacterBounds(std::string_view text) {
    const bool utf8 = IsUtf8(text);
    std::vector<std::size_t> bounds;
    for (std::size_t position = 0; position < text.size(); ++position) {
        if (!utf8 || !IsContinuation(text[position])) bounds.push_back(position);
    }
    // With the end included, each pair of neighbouring bounds encloses one character; an empty
    // text gives just 0.
    bounds.push_back(text.size());
    return bounds;
}

std::string ToLower(std::string_view text) {
    return MoveLetters(text, 'A', 'a');
}

std::string ToUpper(std::string_view text) {
    return MoveLetters(text, 'a', 'A');
}

std::string SafeFileName(std::string_view name) {
    // As a level of a path these would mean the folder itself or its parent.
    if (name == "." || name == "..") return std::string(name.size(), '_');
    std::string safe(name);
    std::ranges::replace_if(
        safe, [](unsigned char c) { return c == '/' || c < ' '; }, '_');
    return safe;
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

}  // namespace vorlane
