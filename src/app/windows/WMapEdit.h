#pragma once

#include "app/CMyPrefs.h"
#include "app/windows/WNameEdit.h"

namespace vorlane {

/// Asks for the name of a mapping template. Read it after ShowModal has returned true.
class WMapEdit : public WNameEdit {
public:
    WMapEdit() : WNameEdit("Enter a name for the template", CMyPrefs::kMaxTemplateNameLength) {}

    std::string GetMapName() const { return GetName(); }

protected:
    bool Accepts(const std::string& name) const override { return !name.empty(); }
};

}  // namespace vorlane
