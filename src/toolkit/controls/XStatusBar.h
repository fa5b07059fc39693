#pragma once

#include "toolkit/XControl.h"

namespace vorlane {

/// The light strip along the bottom of a window that holds its status controls.
class XStatusBar : public XControl {
public:
    XStatusBar(XContainer& owner, XRect rect);

protected:
    void OnDraw(XDrawLib& lib) override;
};

}  // namespace vorlane
