/*
 * Reads XML documents into a tree of elements, and packs and unpacks zlib streams. Parse has
 * xmllint check the document first, and only then lets a small recursive parser loose on it. The
 * helpers share one string view and each removes from its front what it has read, so their order
 * follows the text.
 */
#include "support/export/XmlElement.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include <zlib.h>

#include "support/Files.h"
#include "support/Process.h"

namespace vorlane::test {
namespace {

std::string Unescape(std::string text) {
    // The ampersand must come last: &amp;lt; then ends as the text &lt; and not as a less-than
    // sign.
    for (const auto& [entity, character] :
         {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, entity.size(), character);
        }
    }
    return text;
}

/// Takes what comes before the first of the `ends`.
std::string TakeUntil(std::string_view& rest, std::string_view ends) {
    // The end character itself stays in the rest. If none is found, everything is taken.
    const std::string taken(rest.substr(0, rest.find_first_of(ends)));
    rest.remove_prefix(taken.size());
    return taken;
}

bool Skip(std::string_view& rest, std::string_view expected) {
    // On a mismatch nothing is removed, so callers can use this to test for what comes next.
    if (!rest.starts_with(expected)) return false;
    rest.remove_prefix(expected.size());
    return true;
}

/// Knows only what the writers use, and relies on the document being well-formed.
XmlElement TakeElement(std::string_view& rest) {
    Skip(rest, "<");
    // An empty element needs a space before its slash, or the slash would become part of the name.
    XmlElement element{.name = TakeUntil(rest, " >")};
    while (Skip(rest, " ")) {
        if (Skip(rest, "/>")) return element;
        std::string& value = element.attributes[TakeUntil(rest, "=")];
        Skip(rest, "=\"");
        value = Unescape(TakeUntil(rest, "\""));
        Skip(rest, "\"");
    }
    Skip(rest, ">");
    while (true) {
        // Text on both sides of a child is joined into one string, so its position among the
        // children is lost.
        element.text += Unescape(TakeUntil(rest, "<"));
        // Looks for the closing tag before going deeper, as it starts with the same character as a
        // child.
        if (Skip(rest, "</" + element.name + ">")) return element;
        element.children.push_back(TakeElement(rest));
    }
}

}  // namespace

XmlElement XmlElement::Parse(const std::string& document) {
    const TempDir folder;
    WriteFile(folder / "document.xml", document);
    const RunResult lint = Run({"xmllint", "--noout", folder / "document.xml"});
    if (lint.exitCode != 0) throw std::runtime_error(lint.output);

    // The search starts at 1 to pass the declaration's own bracket, so the document must begin
    // with a declaration and the root must be the next tag.
    std::string_view rest = std::string_view(document).substr(document.find('<', 1));  // past the declaration
    return TakeElement(rest);
}

const XmlElement& XmlElement::operator[](std::string_view childName) const {
    // Finds the first child of that name; All gives every one, as copies and in document order.
    const auto child = std::ranges::find(children, childName, &XmlElement::name);
    if (child == children.end()) throw std::runtime_error(name + " has no " + std::string(childName));
    return *child;
}

std::vector<XmlElement> XmlElement::All(std::string_view childName) const {
    std::vector<XmlElement> found;
    std::ranges::copy_if(children, std::back_inserter(found),
                         [&](const auto& child) { return child.name == childName; });
    return found;
}

std::string Inflate(std::string_view stream) {
    constexpr std::size_t kLargestDocument = 1 << 20;
    std::string text(kLargestDocument, '\0');
    uLongf length = text.size();
    uLong consumed = stream.size();
    // Fails if the text is larger than the buffer. Afterwards the two lengths hold what was
    // written and what was read.
    const int result = uncompress2(reinterpret_cast<Bytef*>(text.data()), &length,
                                   reinterpret_cast<const Bytef*>(stream.data()), &consumed);
    // Z_OK alone would let extra bytes after the stream go unnoticed.
    if (result != Z_OK || consumed != stream.size()) throw std::runtime_error("not one whole zlib stream");
    return text.substr(0, length);
}

std::string Deflate(std::string_view text) {
    // The bound covers the worst case, so the buffer is large enough even for text that does not
    // shrink; the resize below cuts it to the real length.
    std::string stream(compressBound(text.size()), '\0');
    uLongf length = stream.size();
    if (compress(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(text.data()),
                 text.size()) != Z_OK) {
        throw std::runtime_error("cannot compress");
    }
    stream.resize(length);
    return stream;
}

}  // namespace vorlane::test
