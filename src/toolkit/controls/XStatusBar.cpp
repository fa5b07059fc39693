/*
 * Draws a single line in the fore colour along the top edge and sets two default colours.
 */
#include "toolkit/controls/XStatusBar.h"

namespace vorlane {

XStatusBar::XStatusBar(XContainer& owner, XRect rect) : XControl(owner, rect) {
    SetBackColor({220, 220, 220});
    SetForeColor({100, 100, 100});
}

void XStatusBar::OnDraw(XDrawLib& lib) {
    lib.DrawLines({{0, 0}, {GetLocalRect().right, 0}}, GetForeColor());
}

}  // namespace vorlane
