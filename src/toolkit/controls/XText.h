#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// A text that is wrapped at blanks.
class XText : public XControl {
public:
    XText(XContainer& owner, XRect rect, std::string_view text = {});

    void SetLabel(std::string_view text) override;
    /// The rows that the whole text takes at the control's width.
    int GetTextHeight() const;

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    std::vector<std::string> Wrap(const XDrawLib& lib) const;

    std::vector<std::string> lines_;  ///< Empty until the text is first drawn.
};

}  // namespace vorlane
