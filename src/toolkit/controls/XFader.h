#pragma once

#include <string_view>

#include "toolkit/XControl.h"

namespace vorlane {

/// A slider over a range of whole numbers, 0 to 100 at first; vertical when it is taller than wide. Sends
/// Command(value, 0) whenever the mouse changes the value.
class XFader : public XControl {
public:
    XFader(XContainer& owner, XRect rect, int command);

    /// Raises the value to the minimum, but leaves one above the maximum alone. Does not redraw.
    void SetRange(int minimum, int maximum);
    void SetValue(int value);
    /// Sets the value to a fraction of the maximum.
    void SetValue(float fraction);
    int GetValueInt() const { return value_; }
    /// The value as a fraction of the maximum.
    float GetValueNorm() const;

    using XControl::SetCursor;
    /// A picture to show in place of the painted thumb.
    void SetCursor(std::string_view picture) { thumbPicture_.Load(picture); }

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;

private:
    bool IsVertical() const { return GetLocalRect().Height() > GetLocalRect().Width(); }
    XRect GetThumbRect() const;
    void DrawGroove(XDrawLib& lib) const;
    void DrawThumb(XDrawLib& lib) const;

    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    bool dragging_ = false;
    XPic thumbPicture_;
};

}  // namespace vorlane
