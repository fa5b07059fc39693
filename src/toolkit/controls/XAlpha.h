#pragma once

#include <string_view>

#include "toolkit/XControl.h"
#include "toolkit/controls/DialDot.h"

namespace vorlane {

/// An endless rotary encoder. A press sends Command(0, 0), and dragging Command(steps turned, 0), positive upwards.
class XAlpha : public XControl {
public:
    XAlpha(XContainer& owner, XRect rect, int command);

    /// Also takes the centre and radius of the circle that the dot moves on.
    void SetPic(std::string_view picture, float x, float y, float radius);
    /// 100 and 2 at first; each at least 1.
    void SetStep(int stepsPerTurn, int pixelsPerStep);

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;

private:
    XPic picture_;
    DialDot dot_;
    int stepsPerTurn_ = 100;
    int pixelsPerStep_ = 2;

    int position_ = 0;
    int positionAtPress_ = 0;
    int pressY_ = 0;
};

}  // namespace vorlane
