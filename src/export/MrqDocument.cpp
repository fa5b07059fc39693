#include "export/MrqDocument.h"

#include <cstdint>
#include <vector>

#include <zlib.h>

#include "fileio/Base64.h"
#include "fileio/CExpXml.h"

namespace vorlane {

MrqDocument::TagScope MrqDocument::Tag(std::string_view name, XmlFields attributes) {
    EndStartTag();
    text_.append("<").append(name);
    for (const XmlField& attribute : attributes) {
        text_.append(" ").append(attribute.name).append("=\"").append(CExpXml::Escape(attribute.text)).append("\"");
    }
    startTagOpen_ = true;
    return {*this, name};
}

void MrqDocument::AddEmptyTag(std::string_view name, XmlFields attributes) {
    const auto element = Tag(name, attributes);
}

void MrqDocument::AddFields(XmlFields fields) {
    EndStartTag();
    for (const XmlField& field : fields) {
        text_.append("<").append(field.name).append(">").append(CExpXml::Escape(field.text));
        CloseTag(field.name);
    }
}

void MrqDocument::AddBlock(std::string_view name, XmlFields fields) {
    const auto element = Tag(name);
    AddFields(fields);
}

void MrqDocument::AddContent(std::string_view text) {
    EndStartTag();
    text_ += CExpXml::Escape(text);
}

void MrqDocument::EndStartTag() {
    if (startTagOpen_) text_ += ">\n";
    startTagOpen_ = false;
}

void MrqDocument::CloseTag(std::string_view name) {
    if (startTagOpen_) text_ += '>';
    startTagOpen_ = false;
    text_.append("</").append(name).append(">\n");
}

std::string MrqDocument::Pack() const {
    std::vector<std::uint8_t> packed;
    for (const int shift : {24, 16, 8, 0}) packed.push_back(static_cast<std::uint8_t>(text_.size() >> shift));

    const std::size_t start = packed.size();
    uLongf length = compressBound(text_.size());
    packed.resize(start + length);
    if (compress(&packed[start], &length, reinterpret_cast<const Bytef*>(text_.data()), text_.size()) != Z_OK)
        return {};
    return EncodeBase64(std::span(packed).first(start + length));
}

}  // namespace vorlane
