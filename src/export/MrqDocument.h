#pragma once

#include <string>
#include <string_view>

#include "export/XmlField.h"
#include "fileio/VFile.h"

namespace vorlane {

/// Writes an XML document in the layout of Marquent's files: one element to a line, and an end tag even for an empty
/// one. Failures are the file's to report.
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

    /// Begins with the declaration. Everything goes to `copy` as well, when that is given.
    explicit MrqDocument(VFile& file, VFile* copy = nullptr);

    /// Opens an element that lasts as long as the result.
    TagScope Tag(std::string_view name, XmlFields attributes = {});
    /// An element with nothing but attributes.
    void AddEmptyTag(std::string_view name, XmlFields attributes);
    /// An element for each, with the value as its content.
    void AddFields(XmlFields fields);
    /// An element that holds nothing but fields.
    void AddBlock(std::string_view name, XmlFields fields);
    void AddContent(std::string_view text);

    /// The line of a field's element, as AddFields writes it.
    static std::string FieldLine(const XmlField& field);

private:
    void EndStartTag();
    void CloseTag(std::string_view name);
    void Print(std::initializer_list<std::string_view> pieces);

    VFile& file_;
    VFile* copy_;
    std::string line_;
    bool startTagOpen_ = false;
};

}  // namespace vorlane
