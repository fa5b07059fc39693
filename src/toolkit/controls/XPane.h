#pragma once

#include <string_view>

#include "toolkit/XControl.h"

namespace vorlane {

/// A background for other controls, with an optional picture and top line.
class XPane : public XControl {
public:
    XPane(XContainer& owner, XRect rect);

    /// Whether a dark line runs along the top edge, the only side that can have one.
    void SetFrame(bool top) { topLine_ = top; }
    /// Drawn at the top left.
    void SetPic(std::string_view name) { picture_.Load(name); }

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    XPic picture_;
    bool topLine_ = false;
};

}  // namespace vorlane
