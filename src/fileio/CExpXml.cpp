/*
 * Prints an XML document straight to the file while tracking the nesting depth and whether the
 * last start tag is still unfinished. CreateTag leaves off the closing bracket so that attributes
 * can be printed behind it; a child, content or CloseTag then finishes it. A caller opens the
 * file, may print a header, and closes elements in reverse order, which TagScope does by itself.
 */
#include "fileio/CExpXml.h"

#include "util/Text.h"

namespace vorlane {
namespace {

/// U+FFFE and U+FFFF are valid UTF-8, but not XML.
bool StartsWithNonCharacter(std::string_view text) {
    return text.starts_with("\xEF\xBF\xBE") || text.starts_with("\xEF\xBF\xBF");
}

bool IsForbiddenControl(char c) {
    // Without the cast, a signed char would make the bytes of multi-byte UTF-8 characters
    // negative, and they would be blanked as controls.
    return static_cast<unsigned char>(c) < ' ' && c != '\t' && c != '\n' && c != '\r';
}

}  // namespace

bool CExpXml::OpenXml(const std::string& path) {
    ResetNesting();
    return OpenWrite(path);
}

bool CExpXml::ReplaceXml(const std::string& path) {
    ResetNesting();
    return OpenReplacement(path);
}

void CExpXml::ResetNesting() {
    depth_ = 0;
    startTagOpen_ = false;
}

void CExpXml::CreateHeader(std::string_view text) {
    Print(text);
    Print("\n");
}

CExpXml::TagScope CExpXml::Tag(std::string_view name) {
    CreateTag(name);
    return {*this, name};
}

void CExpXml::CreateTag(std::string_view name) {
    EndStartTag();
    Print(depth_ > 0 ? "\n<" : "<");
    Print(name);
    ++depth_;
    startTagOpen_ = true;
}

void CExpXml::EndStartTag() {
    if (startTagOpen_) Print(">");
    startTagOpen_ = false;
}

void CExpXml::CloseTag(std::string_view name) {
    --depth_;
    // A start tag that is still unfinished means an empty element, so it ends as " />" and needs
    // no end tag.
    Print(startTagOpen_ ? " />" : "\n</" + std::string(name) + ">");
    startTagOpen_ = false;
}

std::string CExpXml::Attribute(std::string_view name, std::string_view text) const {
    return " " + std::string(name) + equals_ + '"' + Escape(text) + '"';
}

void CExpXml::AddAttribute(std::string_view name, double value) {
    AddAttribute(name, Format("%f", value));
}

void CExpXml::AddContent(std::string_view text) {
    EndStartTag();
    Print(Escape(text));
}

void CExpXml::AddTagStr(std::string_view tag, std::string_view text) {
    EndStartTag();
    const std::string name(tag);
    Print("\n<" + name + ">" + Escape(text) + "</" + name + ">");
}

void CExpXml::AddTagFlt(std::string_view tag, double value) {
    AddTagStr(tag, Format("%f", value));
}

std::string CExpXml::Escape(std::string_view text) {
    const std::string utf8 = DisplayText(text);
    std::string escaped;
    for (std::string_view rest = utf8; !rest.empty(); rest.remove_prefix(1)) {
        if (StartsWithNonCharacter(rest)) {
            escaped += ' ';
            // The character has three bytes: two go here and the loop's own step removes the
            // third.
            rest.remove_prefix(2);
            continue;
        }
        switch (const char c = rest.front()) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += IsForbiddenControl(c) ? ' ' : c;
        }
    }
    return escaped;
}

}  // namespace vorlane
