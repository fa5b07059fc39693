#include "toolkit/controls/XText.h"

namespace vorlane {
namespace {

constexpr int kMargin = 2;

}  // namespace

XText::XText(XContainer& owner, XRect rect, std::string_view text) : XControl(owner, rect) {
    XControl::SetLabel(text);
}

void XText::SetLabel(std::string_view text) {
    XControl::SetLabel(text);
    lines_.clear();
}

std::vector<std::string> XText::Wrap(const XDrawLib& lib) const {
    return lib.WrapText(GetLabel(), GetLocalRect().right - 2 * kMargin);
}

int XText::GetTextHeight() const {
    XDrawLib ruler;
    ruler.SetTextFont(GetTextFont());
    return static_cast<int>(Wrap(ruler).size()) * XDrawLib::kLineHeight;
}

void XText::OnDraw(XDrawLib& lib) {
    if (lines_.empty()) lines_ = Wrap(lib);
    lib.SetTextColor(GetTextColor());
    int y = kMargin;
    for (const std::string& line : lines_) {
        lib.DrawText(line, kMargin, y);
        y += XDrawLib::kLineHeight;
    }
}

}  // namespace vorlane
