#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "fileio/VFileDisk.h"

namespace vorlane {

/// Writes an XML document in document order, each nested element on a line of its own, without indentation.
///
/// Values and content are escaped and always reach the file as well-formed UTF-8; element and attribute names are
/// written as given. Numbers are the same in every locale. A plug-in may compress the document on its way.
/// Failures are collected and reported by CloseXml. One thread at a time.
class CExpXml : public VFileDisk {
public:
    static constexpr std::string_view kDeclaration = R"(<?xml version="1.0" standalone="no"?>)";

    /// Closes an element at the end of its scope.
    class [[nodiscard]] TagScope {
    public:
        TagScope(CExpXml& xml, std::string_view name) : xml_(xml), name_(name) {}
        TagScope(const TagScope&) = delete;
        TagScope& operator=(const TagScope&) = delete;
        ~TagScope() { xml_.CloseTag(name_); }

    private:
        CExpXml& xml_;
        std::string name_;
    };

    CExpXml() = default;

    /// Creates the file, or empties it.
    [[nodiscard]] bool OpenXml(const std::string& path);
    /// Writes beside `path`; a CloseXml that succeeds puts the new file in its place (see OpenReplacement).
    [[nodiscard]] bool ReplaceXml(const std::string& path);
    [[nodiscard]] bool CloseXml() { return Close(); }

    /// The text and a newline.
    void CreateHeader(std::string_view text = kDeclaration);

    /// Opens an element that lasts as long as the result.
    TagScope Tag(std::string_view name);
    /// Opens an element that lasts until CloseTag. Attributes may follow until it gets content or a child.
    void CreateTag(std::string_view name);
    void CloseTag(std::string_view name);

    void AddAttribute(std::string_view name, std::string_view text) { AddAttributes(Attribute(name, text)); }
    /// Attributes as Attribute writes them.
    void AddAttributes(std::string_view attributes) { Print(attributes); }
    void AddAttribute(std::string_view name, std::integral auto value) { AddAttribute(name, std::to_string(value)); }
    /// With six decimals.
    void AddAttribute(std::string_view name, double value);
    void AddContent(std::string_view text);

    /// A whole element on one line.
    void AddTagStr(std::string_view tag, std::string_view text);
    void AddTagInt(std::string_view tag, int value) { AddTagStr(tag, std::to_string(value)); }
    void AddTagFlt(std::string_view tag, double value);
    void AddTagBol(std::string_view tag, bool flag) { AddTagStr(tag, flag ? "True" : "False"); }

    /// `text` as it may stand in an attribute value or as content: valid UTF-8, with entity references for
    /// & < > and the double quote, and a blank for each character that XML forbids.
    static std::string Escape(std::string_view text);
    /// An attribute as it follows an element's name: ` name="value"`, escaped.
    std::string Attribute(std::string_view name, std::string_view text) const;

protected:
    /// `equals` is what stands between an attribute's name and its value.
    explicit CExpXml(std::string_view equals) : equals_(equals) {}

private:
    void ResetNesting();
    void EndStartTag();

    std::string equals_ = "=";
    int depth_ = 0;
    bool startTagOpen_ = false;
};

}  // namespace vorlane
