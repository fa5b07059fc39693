#pragma once

#include <string_view>

#include "toolkit/XControl.h"

namespace vorlane {

/// A progress bar with its label written over it. Set the label first: only SetValue redraws.
class XProgress : public XControl {
public:
    XProgress(XContainer& owner, XRect rect);

    void SetValue(float value);
    float GetValue() const { return value_; }
    /// The value of a full bar, 1 at first.
    void SetValueMax(float maximum) { maximum_ = maximum; }
    /// With a picture the bar is flat, in the fore colour. The picture itself does not show.
    void SetPic(std::string_view name) { picture_.Load(name); }

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    float value_ = 0.0f;
    float maximum_ = 1.0f;
    XPic picture_;
};

}  // namespace vorlane
