#pragma once

#include <optional>
#include <string_view>

#include "toolkit/XControl.h"
#include "toolkit/controls/DialDot.h"

namespace vorlane {

/// A knob: a picture with a dot that turns through 315 degrees. Dragging upwards raises the value.
///
/// Every change sends Command(value x 1000, 0). Unlike in other controls, that includes changes by SetValue.
class XPotar : public XControl {
public:
    XPotar(XContainer& owner, XRect rect, int command);

    /// A step takes two pixels of dragging. The fine step applies while Shift is held; 0 makes it the same as the
    /// step. The range is 0 to 1 in steps of 0.05 at first.
    void SetRange(float minimum, float maximum, float step, float fineStep = 0.0f);
    /// The centre and radius of the circle that the dot moves on.
    void SetDot(float x, float y, float radius) { dot_ = {x, y, radius}; }
    /// The second picture shows while the mouse holds the knob. A transparent knob shows neither.
    void SetPic(std::string_view picture, std::string_view pressed = {});

    /// Limits the value to the range. Does nothing when it is exactly the current one, but the first call always acts.
    void SetValue(float value);
    /// The minimum until there is a value.
    float GetValue() const { return value_.value_or(minimum_); }

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;

private:
    float Limit(float value) const;

    XPic picture_;
    XPic pressedPicture_;
    DialDot dot_;

    std::optional<float> value_;
    float minimum_ = 0.0f;
    float maximum_ = 1.0f;
    float step_ = 0.05f;
    float fineStep_ = 0.05f;

    bool held_ = false;
    int lastY_ = 0;
};

}  // namespace vorlane
