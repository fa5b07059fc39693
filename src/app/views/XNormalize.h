#pragma once

#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// Shows on a row of made-up bars what the level settings do: normalising raises all of them until the tallest is
/// full, and compressing pulls each towards the tallest.
class XNormalize : public XControl {
public:
    XNormalize(XContainer& owner, XRect rect);

    /// All three take 0 to 1. The setters redraw.
    void AddBar(float height);
    void SetNorm(float amount);
    void SetComp(float amount);

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    std::vector<float> bars_;
    float tallest_ = 0;
    float normalize_ = 0;
    float compress_ = 0;
};

}  // namespace vorlane
