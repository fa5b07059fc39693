#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "util/Text.h"

namespace vorlane {

/// A named value of an XML format, so that a writer can set down its parameters as a table.
///
/// The type of the value decides how it is written: 1 as "1", but 1.0 as "1.000000".
struct XmlField {
    XmlField(std::string_view fieldName, std::string_view value) : name(fieldName), text(value) {}
    XmlField(std::string_view fieldName, int value) : name(fieldName), text(std::to_string(value)) {}
    XmlField(std::string_view fieldName, double value) : name(fieldName), text(Format("%f", value)) {}

    std::string_view name;
    std::string text;  ///< not yet escaped
};

using XmlFields = std::initializer_list<XmlField>;

}  // namespace vorlane
