#pragma once

#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// Shows one picture out of a series.
class XAnim : public XControl {
public:
    XAnim(XContainer& owner, XRect rect, int command = 0);

    /// Returns whether the picture could be loaded. It takes a place in the series either way.
    bool AddPic(std::string_view name);

    /// Shows the next picture, and after the last the first.
    void DrawNext();
    /// Takes the nearest picture that exists.
    void SetValue(int index);
    int GetValue() const { return index_; }

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    std::vector<XPic> pictures_;
    int index_ = 0;
};

}  // namespace vorlane
