#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// A row of tabs as wide as their texts, with scroll arrows when they do not fit. Choosing a tab with the mouse sends
/// Command(the tab's command, 0).
class XTabs : public XControl {
public:
    XTabs(XContainer& owner, XRect rect, int command);

    /// A negative command stands for the tab's index. Like Clear, EnableCommand and Center, this does not redraw.
    void AddItem(std::string_view text, int command = -1);
    void Clear();
    void EnableCommand(int command, bool enabled);
    /// Centres the row when it fits.
    void Center() { centered_ = true; }

    /// An index without a tab leaves none highlighted.
    void SetCurSel(int index);
    int GetCurSel() const { return current_; }
    /// The command of the current tab, or -1 when there is none.
    int GetCommand() const;
    /// Selects the last tab that has the command, and returns whether there is one.
    bool SelectCommand(int command);
    /// When the current tab is disabled, selects the first enabled one and sends its command.
    void SelectFirstCommand();

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;

private:
    struct Tab {
        std::string text;
        int command = 0;
        bool enabled = true;
        int left = 0;  ///< Set by LayOut, like right.
        int right = -1;
    };

    int GetCount() const { return static_cast<int>(tabs_.size()); }
    bool HasCurrentTab() const { return current_ >= 0 && current_ < GetCount(); }
    bool IsShown(int index) const { return index >= firstShown_ && index < GetCount(); }
    bool HasArrows() const { return firstShown_ > 0 || canScrollRight_; }
    void Choose(int index);
    void ClickArrows(int x);

    /// Places the tabs and returns the strip that they lie on.
    XRect LayOut(const XDrawLib& lib);
    void DrawArrows(XDrawLib& lib, XRect strip) const;
    void DrawFaces(XDrawLib& lib, XRect strip) const;
    void DrawSeparators(XDrawLib& lib) const;
    void DrawTexts(XDrawLib& lib) const;

    std::vector<Tab> tabs_;
    int current_ = 0;
    int firstShown_ = 0;
    bool canScrollRight_ = false;
    bool centered_ = false;
};

}  // namespace vorlane
