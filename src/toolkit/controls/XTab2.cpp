/*
 * Divides the width evenly among the tabs, and uses the same GetTabRect for drawing and for
 * finding the tab under the mouse. The selection is an index that may lie outside the list, so it
 * goes through HasCurrentTab before it is used to read a tab.
 */
#include "toolkit/controls/XTab2.h"

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr int kBorder = 2;
constexpr XColor kSeparatorDark{100, 100, 100};

}  // namespace

XTab2::XTab2(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    // The current tab reaches into the border, which only the parent can paint over while there is no back colour.
    SetTransparent();
    SetForeColor(kTransparent);
    SetTextColor(kTransparent);
}

void XTab2::AddItem(std::string_view text, int command) {
    // The count is read before the tab is added, so it equals the new tab's index.
    tabs_.push_back({std::string(text), command < 0 ? GetCount() : command});
}

void XTab2::Clear() {
    tabs_.clear();
    current_ = 0;
}

void XTab2::SetValue(int index) {
    current_ = index;
    Redraw();
}

int XTab2::GetCommand() const {
    return HasCurrentTab() ? tabs_[current_].command : -1;
}

bool XTab2::SelectCommand(int command) {
    const int index = FindLastWithCommand(tabs_, command);
    if (index >= 0) SetValue(index);
    return index >= 0;
}

XRect XTab2::GetTabRect(int index) const {
    const XRect rect = GetLocalRect();
    // There must be at least one tab, or this divides by zero. With a width of 200 and three tabs,
    // each gets (200 - 4) / 3 = 65, and they start at 2, 68 and 134.
    const int width = (rect.Width() - 2 * kBorder) / GetCount();
    const int left = kBorder + index * (width + 1);
    return {left, rect.top, left + width, rect.bottom};
}

void XTab2::OnDraw(XDrawLib& lib) {
    if (tabs_.empty()) return;
    const XRect rect = GetLocalRect();
    lib.FillAquaRect(rect.Expanded(-1), kTabColor);
    if (HasCurrentTab()) lib.FillAquaRect(GetTabRect(current_), kCurrentTabColor);
    lib.DrawFrame(rect, GetBackColor(), true);

    lib.SetTextColor(kBlack);
    for (int index = 0; index < GetCount(); ++index) {
        const XRect tab = GetTabRect(index);
        if (index > 0) {
            lib.DrawLines({{tab.left - 1, tab.top + 3}, {tab.left - 1, tab.bottom - 3}}, kSeparatorDark);
            lib.DrawLines({{tab.left, tab.top + 3}, {tab.left, tab.bottom - 3}}, kTabSeparatorLight);
        }
        const std::string& text = tabs_[index].text;
        const XRect size = lib.DrawTextSize(text);
        lib.DrawText(text, tab.left + (tab.right - tab.left - size.Width()) / 2, (tab.Height() - size.Height()) / 2);
    }
}

bool XTab2::OnMouseDown(int x, int /*y*/, int /*button*/, int /*modifiers*/) {
    for (int index = 0; index < GetCount(); ++index) {
        // The height of the click is left out; only x decides.
        if (!GetTabRect(index).InsideRect(x, 0)) continue;
        if (index != current_) {
            // The selection changes first, so that whoever receives the command already finds the
            // new tab in GetValue.
            SetValue(index);
            Command(tabs_[index].command, 0);
        }
        break;
    }
    return false;
}

}  // namespace vorlane
