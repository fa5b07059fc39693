#pragma once

#include "app/views/XProgramRows.h"

namespace vorlane {

/// The programs of the key-switch instrument, each with what selects it. A row dropped on another changes places with
/// it. A program dropped from an XProgList joins the instrument, and the list sends Command(kDropped, kProgramDrag).
class XInstList : public XProgramRows {
public:
    static constexpr int kDropped = FourCC("drop");

    using XProgramRows::XProgramRows;

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    bool OnXDrag(int x, int y, int type, int data) override;
    void OnXDrop(int x, int y, int type, int data) override;
};

}  // namespace vorlane
