#pragma once

#include <span>

#include "toolkit/XControl.h"

namespace vorlane {

/// Plots two curves around a centre line, one pixel for each pair of values, and a vertical cursor line. Values grow
/// downwards and reach the edge at 0.25.
class XCurve : public XControl {
public:
    XCurve(XContainer& owner, XRect rect);

    /// Takes the values of the two curves in turn. They must last as long as they are shown.
    void SetValue(std::span<const float> pairs, int cursorX);

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    std::span<const float> pairs_;
    int cursorX_ = 0;
};

}  // namespace vorlane
