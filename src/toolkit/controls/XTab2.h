#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// A bar of equally wide tabs that fill the control. Choosing a tab with the mouse sends
/// Command(the tab's command, 0).
class XTab2 : public XControl {
public:
    XTab2(XContainer& owner, XRect rect, int command);

    /// A negative command stands for the tab's index. Like Clear, this does not redraw.
    void AddItem(std::string_view text, int command = -1);
    void Clear();

    /// An index without a tab leaves none highlighted.
    void SetValue(int index);
    int GetValue() const { return current_; }
    /// The command of the current tab, or -1 when there is none.
    int GetCommand() const;
    /// Selects the last tab that has the command, and returns whether there is one.
    bool SelectCommand(int command);

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;

private:
    struct Tab {
        std::string text;
        int command = 0;
    };

    int GetCount() const { return static_cast<int>(tabs_.size()); }
    bool HasCurrentTab() const { return current_ >= 0 && current_ < GetCount(); }
    XRect GetTabRect(int index) const;

    std::vector<Tab> tabs_;
    int current_ = 0;
};

}  // namespace vorlane
