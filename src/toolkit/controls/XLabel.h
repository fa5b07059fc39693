#pragma once

#include <string_view>

#include "toolkit/XControl.h"

namespace vorlane {

/// One line of text, on the left.
class XLabel : public XControl {
public:
    XLabel(XContainer& owner, XRect rect, std::string_view text = {});

protected:
    void OnDraw(XDrawLib& lib) override;
};

}  // namespace vorlane
