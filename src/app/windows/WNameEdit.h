#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/XWindow.h"

namespace vorlane {

class XEditBox;

/// A modal dialog that asks for one name, and stays open until it gets one that it accepts or is cancelled.
class WNameEdit : public XWindow {
public:
    enum CommandId : int { kName = 100, kOk = 101, kCancel = 102 };

protected:
    WNameEdit(std::string_view prompt, std::size_t maxBytes);

    virtual bool Accepts(const std::string& name) const = 0;

    /// What the field starts with, selected so that typing replaces it.
    void SetPreset(std::string_view name) { preset_ = name; }
    /// The field's text, cut to what can be stored.
    std::string GetName() const;

    void OnShow() override;
    void OnCommand(int command, int a, int b) override;

private:
    const std::size_t maxBytes_;
    std::string preset_;
    XEditBox* field_ = nullptr;
};

}  // namespace vorlane
