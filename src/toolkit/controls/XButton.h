#pragma once

#include <string_view>

#include "toolkit/XControl.h"

namespace vorlane {

/// A push button with a label or a picture. Sends Command(0, 0) when the mouse is released over it.
class XButton : public XControl {
public:
    XButton(XContainer& owner, XRect rect, int command, std::string_view label = {});

    /// Returns whether the last picture named could be loaded.
    bool SetPic(std::string_view normal, std::string_view pressed = {});

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;

private:
    void SetPressed(bool pressed);
    void DrawFace(XDrawLib& lib) const;
    void DrawPicture(XDrawLib& lib) const;
    void DrawLabel(XDrawLib& lib) const;

    XPic normalPicture_;
    XPic pressedPicture_;
    bool pressed_ = false;
};

}  // namespace vorlane
