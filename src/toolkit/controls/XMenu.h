#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Window.h"

namespace vorlane {

/// The items of a pop-up menu, which XControl::MenuSelect shows. Separators count in the indexes.
class XMenu {
public:
    void AddItem(std::string_view text);
    void AddSeparator();
    void Clear() { items_.clear(); }

    int GetCount() const { return static_cast<int>(items_.size()); }
    /// The start of an item's text, up to 63 bytes. Empty when there is no such item.
    std::string GetString(int index) const;
    const std::vector<platform::MenuItem>& GetItems() const { return items_; }

private:
    std::vector<platform::MenuItem> items_;
};

}  // namespace vorlane
