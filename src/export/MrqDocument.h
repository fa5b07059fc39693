#pragma once

#include <string>
#include <string_view>

#include "export/XmlField.h"

namespace vorlane {

/// An XML document in the layout of Marquent's files: one element to a line, and an end tag even for an empty one.
///
/// It is built in memory, because a patch holds other documents, compressed and preceded by their length.
class MrqDocument {
public:
    /// Closes an element at the end of its scope.
    class [[nodiscard]] TagScope {
    public:
        TagScope(MrqDocument& document, std::string_view name) : document_(document), name_(name) {}
        TagScope(const TagScope&) = delete;
        TagScope& operator=(const TagScope&) = delete;
        ~TagScope() { document_.CloseTag(name_); }

    private:
        MrqDocument& document_;
        std::string name_;
    };

    /// Opens an element that lasts as long as the result.
    TagScope Tag(std::string_view name, XmlFields attributes = {});
    /// An element with nothing but attributes.
    void AddEmptyTag(std::string_view name, XmlFields attributes);
    /// An element for each, with the value as its content.
    void AddFields(XmlFields fields);
    /// An element that holds nothing but fields.
    void AddBlock(std::string_view name, XmlFields fields);
    void AddContent(std::string_view text);

    const std::string& GetText() const { return text_; }
    /// The form in which a patch holds a document: the base64 of its length, as a big-endian 32-bit number, and its
    /// zlib stream. Empty if there is not enough memory to compress it.
    std::string Pack() const;

private:
    void EndStartTag();
    void CloseTag(std::string_view name);

    std::string text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    bool startTagOpen_ = false;
};

}  // namespace vorlane
