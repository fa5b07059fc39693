#pragma once

#include <string_view>
#include <vector>

#include "toolkit/XControl.h"
#include "toolkit/controls/XMenu.h"

namespace vorlane {

/// Shows its state as a picture, and offers all states in a pop-up menu. A choice sends Command(state, 0).
class XTogMenu : public XControl {
public:
    XTogMenu(XContainer& owner, XRect rect, int command);

    void AddItem(std::string_view picture, std::string_view text);

    /// Takes the nearest state that exists.
    void SetValue(int state);
    int GetValue() const { return value_; }

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;

private:
    std::vector<XPic> pictures_;
    XMenu menu_;
    int value_ = 0;
};

}  // namespace vorlane
