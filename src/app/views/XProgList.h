#pragma once

#include "app/views/XProgramRows.h"

namespace vorlane {

/// The project's programs. One that is fully recorded has a box that marks it for conversion, and can be dragged.
class XProgList : public XProgramRows {
public:
    using XProgramRows::XProgramRows;

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
};

}  // namespace vorlane
