#include "toolkit/controls/XMenu.h"

#include "util/Text.h"

namespace vorlane {
namespace {

constexpr std::size_t kMaxItemBytes = 255;
constexpr std::size_t kMaxStringBytes = 63;

}  // namespace

void XMenu::AddItem(std::string_view text) {
    items_.push_back({.text = DisplayText(CutText(text, kMaxItemBytes))});
}

void XMenu::AddSeparator() {
    items_.push_back({.kind = platform::MenuItem::Kind::kSeparator});
}

std::string XMenu::GetString(int index) const {
    return index >= 0 && index < GetCount() ? CutText(items_[index].text, kMaxStringBytes) : std::string();
}

}  // namespace vorlane
