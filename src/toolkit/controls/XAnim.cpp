/*
 * Draws one picture of a series, chosen by an index that wraps around when stepped and is limited
 * when set.
 */
#include "toolkit/controls/XAnim.h"

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {

XAnim::XAnim(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor(kTransparent);
}

bool XAnim::AddPic(std::string_view name) {
    return pictures_.emplace_back().Load(name);
}

void XAnim::DrawNext() {
    index_ = index_ + 1 < std::ssize(pictures_) ? index_ + 1 : 0;
    Redraw();
}

void XAnim::SetValue(int index) {
    if (index == index_) return;
    index_ = NearestIndex(index, pictures_.size());
    Redraw();
}

void XAnim::OnDraw(XDrawLib& lib) {
    // The index is 0 even for an empty series, where there is no element to draw.
    if (!pictures_.empty()) lib.DrawPic(pictures_[index_], 0, 0);
}

}  // namespace vorlane
