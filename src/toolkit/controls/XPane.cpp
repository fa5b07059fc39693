#include "toolkit/controls/XPane.h"

namespace vorlane {
namespace {

constexpr XColor kTopLineColor{50, 50, 50};

}  // namespace

XPane::XPane(XContainer& owner, XRect rect) : XControl(owner, rect) {
    SetControlClass("XPane");
}

void XPane::OnDraw(XDrawLib& lib) {
    lib.DrawPic(picture_, 0, 0);
    if (topLine_) lib.DrawLines({{0, 0}, {GetLocalRect().right, 0}}, kTopLineColor);
}

}  // namespace vorlane
