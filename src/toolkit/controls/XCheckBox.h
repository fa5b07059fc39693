#pragma once

#include "toolkit/XControl.h"

namespace vorlane {

/// A box with its label beside it. A click on either flips it and sends Command(1 if checked, 0).
class XCheckBox : public XControl {
public:
    XCheckBox(XContainer& owner, XRect rect, int command);

    void SetValue(bool checked);
    bool IsChecked() const { return checked_; }

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;

private:
    bool checked_ = false;
};

}  // namespace vorlane
