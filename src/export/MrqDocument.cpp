/*
 * Streams XML to a file and an optional copy without building a tree. Tag leaves its start tag
 * without the closing bracket until something follows, so Tag, AddFields and AddContent call
 * EndStartTag before they write. End tags come from the destructors of the scopes that Tag
 * returns, so scopes have to end in the reverse order of their opening.
 */
#include "export/MrqDocument.h"

#include "fileio/CExpXml.h"

namespace vorlane {

MrqDocument::MrqDocument(VFile& file, VFile* copy) : file_(file), copy_(copy) {
    Print({R"(<?xml version="1.0" encoding="UTF-8"?>)", "\n"});
}

MrqDocument::TagScope MrqDocument::Tag(std::string_view name, XmlFields attributes) {
    EndStartTag();
    Print({"<", name});
    for (const XmlField& attribute : attributes)
        Print({" ", attribute.name, "=\"", CExpXml::Escape(attribute.text), "\""});
    startTagOpen_ = true;
    return {*this, name};
}

void MrqDocument::AddEmptyTag(std::string_view name, XmlFields attributes) {
    const auto element = Tag(name, attributes);
}

// Even an empty list ends the start tag, so AddBlock without fields puts the end tag on a line of
// its own.
void MrqDocument::AddFields(XmlFields fields) {
    EndStartTag();
    for (const XmlField& field : fields) Print({FieldLine(field)});
}

std::string MrqDocument::FieldLine(const XmlField& field) {
    const std::string name(field.name);
    return "<" + name + ">" + CExpXml::Escape(field.text) + "</" + name + ">\n";
}

void MrqDocument::AddBlock(std::string_view name, XmlFields fields) {
    const auto element = Tag(name);
    AddFields(fields);
}

void MrqDocument::AddContent(std::string_view text) {
    EndStartTag();
    Print({CExpXml::Escape(text)});
}

void MrqDocument::EndStartTag() {
    if (startTagOpen_) Print({">\n"});
    startTagOpen_ = false;
}

void MrqDocument::CloseTag(std::string_view name) {
    // An element that got no content still lacks its bracket, so that comes first and both tags
    // share one line.
    Print({startTagOpen_ ? "></" : "</", name, ">\n"});
    startTagOpen_ = false;
}

void MrqDocument::Print(std::initializer_list<std::string_view> pieces) {
    line_.clear();
    for (const std::string_view piece : pieces) line_ += piece;
    file_.Print(line_);
    if (copy_) copy_->Print(line_);
}

}  // namespace vorlane
