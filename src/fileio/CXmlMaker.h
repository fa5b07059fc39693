#pragma once

#include <string>

#include "fileio/CExpXml.h"

namespace vorlane {

/// Writes a plain XML text file: the declaration comes with the open, and attributes read `name = "value"`.
class CXmlMaker : public CExpXml {
public:
    CXmlMaker() : CExpXml(" = ") {}

    [[nodiscard]] bool OpenFile(const std::string& path) {
        if (!OpenXml(path)) return false;
        CreateHeader();
        return true;
    }
    [[nodiscard]] bool CloseFile() { return CloseXml(); }
};

}  // namespace vorlane
