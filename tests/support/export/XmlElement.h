#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::test {

/// An element of an exported XML document, with its entities resolved. Asking for what is not there throws.
struct XmlElement {
    /// The root of a document. Throws unless xmllint finds the document well-formed.
    static XmlElement Parse(const std::string& document);

    /// The first child of that name.
    const XmlElement& operator[](std::string_view childName) const;
    std::vector<XmlElement> All(std::string_view childName) const;
    int Int() const { return std::stoi(text); }

    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<XmlElement> children;
};

/// Expands a zlib stream. Throws if it is damaged, or if anything follows it.
std::string Inflate(std::string_view stream);
/// A zlib stream of the text, at the default level.
std::string Deflate(std::string_view text);

}  // namespace vorlane::test
