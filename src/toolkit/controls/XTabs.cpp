/*
 * Shows tabs as wide as their texts, with two arrows to scroll by whole tabs when they do not fit.
 * Drawing comes first: LayOut measures the texts and stores the edges of each shown tab and
 * canScrollRight_, and the mouse methods rely on those results. Selecting and scrolling only
 * change current_ or firstShown_ and redraw, which brings the layout up to date. Choose adds the
 * command to a selection.
 */
#include "toolkit/controls/XTabs.h"

#include <algorithm>

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

// Added to the text width; DrawTexts puts 4 of these pixels before the text.
constexpr int kTabPadding = 12;
/// The two scroll arrows lie on either side of the first column, and end at the second.
constexpr int kArrowsMiddle = 18;
constexpr int kArrowsEnd = 35;

constexpr XColor kArrowsColor{220, 200, 160};
constexpr XColor kFrameColor{160, 160, 180};
constexpr XColor kCurrentFrameColor{50, 80, 160};
constexpr XColor kBaseEndColor{80, 80, 80};
constexpr XColor kSeparatorDark{90, 90, 90};
constexpr XColor kDisabledTextColor{140, 140, 140};

void DrawArrow(XDrawLib& lib, const XRegn& shape, bool usable) {
    lib.FillRegn(shape, usable ? XColor(120, 150, 240) : XColor(160, 160, 170));
    lib.DrawRegn(shape, usable ? XColor(20, 20, 80) : XColor(140, 140, 180));
}

/// A bevel in a black outline that has cut corners at the top and is open at the bottom.
void DrawTabFrame(XDrawLib& lib, XRect rect, XColor color) {
    const XRect in = rect.Expanded(-1);
    // Left and top are lighter and the right side is darker, which makes the tab look raised.
    lib.DrawLines({{in.left, in.bottom}, {in.left, in.top}, {in.right, in.top}}, color * 1.3f);
    lib.DrawLines({{in.right, in.top}, {in.right, in.bottom}}, color * 0.7f);
    lib.DrawLines({{rect.left, rect.bottom},
                   {rect.left, in.top},
                   {in.left, in.top},
                   {in.left, rect.top},
                   {in.right, rect.top},
                   {in.right, in.top},
                   {rect.right, in.top},
                   {rect.right, rect.bottom}},
                  kBlack);
}

}  // namespace

XTabs::XTabs(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetTransparent();
    SetBackColor({175, 175, 185});
    SetForeColor({60, 60, 180});
}

void XTabs::AddItem(std::string_view text, int command) {
    tabs_.push_back({.text = std::string(text), .command = command < 0 ? GetCount() : command});
}

void XTabs::Clear() {
    tabs_.clear();
    current_ = 0;
    // LayOut reads the tab at firstShown_, so an old scroll position could point past a shorter
    // new list.
    firstShown_ = 0;
    canScrollRight_ = false;
}

void XTabs::EnableCommand(int command, bool enabled) {
    // This takes the first tab with the command, while SelectCommand takes the last; they differ
    // when tabs share one. A current tab that gets disabled stays selected.
    const auto tab = std::ranges::find(tabs_, command, &Tab::command);
    if (tab != tabs_.end()) tab->enabled = enabled;
}

void XTabs::SetCurSel(int index) {
    current_ = index;
    Redraw();
}

int XTabs::GetCommand() const {
    return HasCurrentTab() ? tabs_[current_].command : -1;
}

bool XTabs::SelectCommand(int command) {
    const int index = FindLastWithCommand(tabs_, command);
    if (index >= 0) SetCurSel(index);
    return index >= 0;
}

// Keeps an enabled current tab and sends nothing then. Otherwise it chooses the first enabled tab,
// command included; if all are disabled, nothing changes.
void XTabs::SelectFirstCommand() {
    if (HasCurrentTab() && tabs_[current_].enabled) return;
    const auto tab = std::ranges::find(tabs_, true, &Tab::enabled);
    if (tab != tabs_.end()) Choose(static_cast<int>(tab - tabs_.begin()));
}

void XTabs::Choose(int index) {
    // Selecting comes first, so that GetCommand already gives the new tab while the command is
    // handled. The index must be that of an existing tab.
    SetCurSel(index);
    Command(tabs_[index].command, 0);
}

bool XTabs::OnMouseDown(int x, int /*y*/, int /*button*/, int /*modifiers*/) {
    if (HasArrows() && x <= kArrowsEnd) {
        ClickArrows(x);
        return false;
    }
    // Tabs scrolled out on the left are skipped, because their stored edges come from an earlier
    // layout and may overlap those of shown tabs.
    for (int index = firstShown_; index < GetCount(); ++index) {
        const Tab& tab = tabs_[index];
        if (x < tab.left || x > tab.right) continue;
        if (tab.enabled && index != current_) Choose(index);
        break;
    }
    return false;
}

void XTabs::ClickArrows(int x) {
    // x = 18, the column between the arrows, belongs to neither and does nothing.
    if (x < kArrowsMiddle && firstShown_ > 0) {
        --firstShown_;
    } else if (x > kArrowsMiddle && canScrollRight_) {
        ++firstShown_;
    } else {
        return;
    }
    Redraw();
}

// Places the shown tabs and returns the strip they cover; there must be at least one tab.
// Uncentred widths of 60 and 80 give edges 0 to 59 and 60 to 139. Centred in a width of 200, x
// starts at (200 - 140 - 1) / 2 = 29 and the first tab at 30.
XRect XTabs::LayOut(const XDrawLib& lib) {
    const auto measure = [&lib](const Tab& tab) { return lib.DrawTextSize(tab.text).Width() + kTabPadding; };
    const XRect rect = GetLocalRect();

    int total = 0;
    for (int index = firstShown_; index < GetCount(); ++index) total += measure(tabs_[index]);

    int x = centered_ ? (rect.Width() - total - 1) / 2 : -1;
    // Once scrolled, the arrows already take up room, so the test of what fits has to start behind
    // them.
    if (firstShown_ > 0) x = kArrowsEnd;
    // The last tab stays, even when it is too wide by itself.
    canScrollRight_ = x + total > rect.Width() && firstShown_ + 1 < GetCount();
    if (HasArrows()) x = kArrowsEnd;

    for (int index = firstShown_; index < GetCount(); ++index) {
        Tab& tab = tabs_[index];
        // Both edges belong to the tab, so the next one starts a pixel further on and a click
        // matches one tab at most.
        tab.left = x + 1;
        tab.right = x + measure(tab);
        x = tab.right;
    }
    return {tabs_[firstShown_].left + 1, 1, x - 1, rect.Height()};
}

void XTabs::OnDraw(XDrawLib& lib) {
    if (tabs_.empty()) return;
    // The font is set before LayOut, since the measured widths have to be those of the text drawn
    // later.
    lib.SetTextFont(XFont::kNormal);
    DrawFaces(lib, LayOut(lib));
    DrawSeparators(lib);
    DrawTexts(lib);
}

void XTabs::DrawArrows(XDrawLib& lib, XRect strip) const {
    lib.FillAquaRect({0, strip.top, strip.left, strip.bottom}, kArrowsColor);
    // The arrows look usable under the same conditions that ClickArrows checks.
    DrawArrow(lib, {{4, 9}, {16, 3}, {16, 15}, {4, 9}}, firstShown_ > 0);
    DrawArrow(lib, {{22, 3}, {22, 15}, {34, 9}, {22, 3}}, canScrollRight_);
}

void XTabs::DrawFaces(XDrawLib& lib, XRect strip) const {
    const Tab* const current = IsShown(current_) ? &tabs_[current_] : nullptr;

    lib.FillAquaRect(strip, kTabColor);
    if (HasArrows()) DrawArrows(lib, strip);
    // Painted over the strip, so the strip has to be filled before.
    if (current) lib.FillAquaRect({current->left, strip.top, current->right, strip.bottom}, kCurrentTabColor);

    const XRect frame{strip.left - 1, 0, strip.right + 1, strip.bottom};
    DrawTabFrame(lib, frame, kFrameColor);
    if (current) {
        DrawTabFrame(lib, {current->left, 0, current->right, strip.bottom}, kCurrentFrameColor);
        // The top line of the outer frame can run through the cut corners of the current tab, so
        // these are painted over last.
        for (const int x : {current->left, current->right}) lib.FillSolidRect({x, 0, x, 0}, GetBackColor());
    }

    if (centered_) {
        const int y = GetLocalRect().bottom;
        lib.DrawLines({{frame.left + 1, y}, {frame.right, y}}, kBlack);
        for (const int x : {frame.left, frame.right}) lib.DrawLines({{x, y}, {x + 1, y}}, kBaseEndColor);
    }
}

void XTabs::DrawSeparators(XDrawLib& lib) const {
    const auto drawSeparator = [&lib, bottom = GetLocalRect().bottom - 1](int x) {
        // The dark line lies on the right edge of the previous tab and the light one on the left
        // edge of this one: 59 and 60 for tabs 0 to 59 and 60 to 139.
        lib.DrawLines({{x, 2}, {x, bottom}}, kSeparatorDark);
        lib.DrawLines({{x + 1, 2}, {x + 1, bottom}}, kTabSeparatorLight);
    };
    for (int index = firstShown_ + 1; index < GetCount(); ++index) {
        // The current tab has a frame of its own on both sides.
        if (index != current_ && index - 1 != current_) drawSeparator(tabs_[index].left - 1);
    }
    if (HasArrows()) {
        drawSeparator(kArrowsMiddle + 1);
        drawSeparator(kArrowsEnd + 2);
    }
}

void XTabs::DrawTexts(XDrawLib& lib) const {
    for (int index = firstShown_; index < GetCount(); ++index) {
        const Tab& tab = tabs_[index];
        lib.SetTextColor(tab.enabled ? kBlack : kDisabledTextColor);
        lib.DrawText(tab.text, tab.left + 4, 4);
    }
}

}  // namespace vorlane
