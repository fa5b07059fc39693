#pragma once

#include "toolkit/XControl.h"

namespace vorlane {

/// Shows a green check mark, as it does at first, or a red cross.
class XCheckMark : public XControl {
public:
    XCheckMark(XContainer& owner, XRect rect);

    void SetValue(bool checked);

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    bool checked_ = true;
};

}  // namespace vorlane
