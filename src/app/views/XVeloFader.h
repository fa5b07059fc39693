#pragma once

#include "project/CMapping.h"
#include "toolkit/XControl.h"

namespace vorlane {

/// Edits a mapping's velocities: a press adds one or takes hold of one nearby, a drag moves it, and a drag out of the
/// top or the bottom removes it. The release sends Command(velocity, 0), with -1 for one that was removed.
class XVeloFader : public XControl {
public:
    XVeloFader(XContainer& owner, XRect rect, int command);

    /// Does not redraw.
    void SetMapping(CMapping* mapping) { mapping_ = mapping; }
    /// The nearest selected velocity within four steps, the higher of two; -1 if there is none.
    int GetExistingVelo(int velocity) const;

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;

private:
    int GetVelocityAt(int y) const;
    void DrawLayer(XDrawLib& lib, int velocity) const;

    CMapping* mapping_ = nullptr;
    int held_ = CMapping::kNone;
};

}  // namespace vorlane
