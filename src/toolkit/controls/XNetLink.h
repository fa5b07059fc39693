#pragma once

#include "toolkit/XControl.h"

namespace vorlane {

/// Shows its label as a hyperlink. Sends Command(0, 0) when a press on it ends, wherever that is.
class XNetLink : public XControl {
public:
    XNetLink(XContainer& owner, XRect rect, int command);

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace vorlane
