#pragma once

#include <string_view>

#include "toolkit/XControl.h"

namespace vorlane {

/// A title strip for a plain window, by which the window can be dragged.
class XTitle : public XControl {
public:
    XTitle(XContainer& owner, XRect rect, int command = 0);

    /// Redraws too.
    void SetLabel(std::string_view text) override;

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;

private:
    XPoint grabbedAt_;
};

}  // namespace vorlane
