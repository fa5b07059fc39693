#pragma once

#include "toolkit/XControl.h"

namespace vorlane {

/// A sketch of an amplitude envelope.
class XEnv : public XControl {
public:
    XEnv(XContainer& owner, XRect rect);

    /// In milliseconds. Neither redraws.
    void SetAttack(int attack) { attack_ = attack; }
    void SetRelease(int release) { release_ = release; }

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    void DrawGrid(XDrawLib& lib) const;

    int attack_ = 0;
    int release_ = 0;
};

}  // namespace vorlane
