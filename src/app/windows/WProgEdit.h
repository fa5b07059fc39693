#pragma once

#include "app/windows/WNameEdit.h"

namespace vorlane {

/// Asks for a name that no program of the open project has. Read it after ShowModal has returned true.
class WProgEdit : public WNameEdit {
public:
    WProgEdit();

    void SetProgName(std::string_view name) { SetPreset(name); }
    std::string GetProgName() const { return GetName(); }

protected:
    bool Accepts(const std::string& name) const override;
};

}  // namespace vorlane
