#pragma once

#include "toolkit/XControl.h"
#include "util/Chrono.h"

namespace vorlane {

/// Plots what a Chrono has recorded, one pixel for each pair: the times above, the values below.
class XChrono : public XControl {
public:
    XChrono(XContainer& owner, XRect rect);

    /// The recorder must outlive the control.
    void SetChrono(const Chrono* chrono) { chrono_ = chrono; }

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    const Chrono* chrono_ = nullptr;
};

}  // namespace vorlane
