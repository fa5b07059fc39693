#pragma once

#include "toolkit/XControl.h"

namespace vorlane {

/// A lamp with its label on it: green when on and red when off, unless given other colours.
class XLed : public XControl {
public:
    XLed(XContainer& owner, XRect rect);

    /// Anything but 0 is on.
    void SetValue(int value);
    void SetColorOn(XColor color) { onColor_ = color; }
    void SetColorOff(XColor color) { offColor_ = color; }

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    XColor onColor_{0, 255, 0};
    XColor offColor_{255, 0, 0};
    int value_ = 0;
};

}  // namespace vorlane
