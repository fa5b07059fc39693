#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// A switch whose states are texts on coloured faces, or pictures. A click goes to the next state, from the last back
/// to the first, and sends Command(state, 0).
class XToggle : public XControl {
public:
    XToggle(XContainer& owner, XRect rect, int command);

    void AddItem(std::string_view text, XColor color);
    void AddItem(std::string_view picture);
    /// Adds two text states, the first on a darker shade of the colour.
    void CreateSwitch(std::string_view off, std::string_view on, XColor color);
    void Clear();

    /// Takes the nearest state that exists.
    void SetValue(int state);
    int GetValue() const { return value_; }

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;

private:
    struct State {
        std::string text;
        XColor color;
        XPic picture;
    };

    std::vector<State> states_;
    bool showsPictures_ = false;
    int value_ = 0;
};

}  // namespace vorlane
