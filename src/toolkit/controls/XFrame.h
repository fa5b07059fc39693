#pragma once

#include "toolkit/XControl.h"

namespace vorlane {

/// A box around a group of controls, with its label in a dark band along the top. Inside another control it has a
/// bevelled border.
class XFrame : public XControl {
public:
    XFrame(XContainer& owner, XRect rect, int command = 0);

protected:
    void OnDraw(XDrawLib& lib) override;
};

}  // namespace vorlane
