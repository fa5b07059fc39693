/*
 * Shows the current program one velocity at a time, as a list beside a chart, and posts the parent
 * window a key and velocity pair. OnCreate must run first, since OnShow refills the controls it
 * made. OnCommand routes the controls' notifications to ShowVelocity and PickKey, each of which
 * updates its half of current_.
 */
#include "app/windows/WStats.h"

#include <string>
#include <utility>

#include "app/Globals.h"
#include "app/MainMessages.h"
#include "app/views/XHistoSamp.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XTable.h"

namespace vorlane {

WStats::WStats() : XWindow(1, 1, kWindowCentered | kWindowCloseBox) {
    SetTitle("Program statistics");
    SetSize(800, 300);
}

void WStats::OnCreate() {
    constexpr int kListWidth = 60;
    auto* pane = Add<XPane>({0, 0, 0, 0});

    velocityList_ = pane->Add<XTable>({0, 0, kListWidth, 0}, kVelocityList);
    velocityList_->SetBackColor({50, 50, 80});
    velocityList_->SetForeColor({60, 60, 180});
    velocityList_->SetFramColor({40, 40, 50});
    velocityList_->SetTextColor({240, 240, 100});
    velocityList_->AddColumnTxt("Velocity", kListWidth, XJustify::kLeft);

    chart_ = pane->Add<XHistoSamp>({kListWidth, 0, 0, 0}, kChart, *g_vlp);
}

void WStats::OnShow() {
    velocityList_->DeleteAllLines();
    for (const int velocity : g_vlp->Velocities()) velocityList_->AddLine(std::to_string(velocity));
    velocityList_->SetCurSel(0);

    current_ = {};
    chart_->SetProgram(g_vlp->ProgramIndex());
    ShowVelocity(0);
}

void WStats::OnCommand(int command, int a, int /*b*/) {
    if (command == kVelocityList) ShowVelocity(a);
    if (command == kChart) PickKey(a);
}

void WStats::ShowVelocity(int row) {
    current_.velocity = g_vlp->CurrentProgram()->IndexToVel(row);
    chart_->SetVel(current_.velocity);
    chart_->Redraw();
    // Until a key has been picked there is no pair to report, so a velocity change alone stays
    // silent.
    if (current_.key != CMapping::kNone) TellParent();
}

void WStats::PickKey(int column) {
    const int key = g_vlp->CurrentProgram()->IndexToKey(column);
    // Pointing at the same key again leaves the value unchanged, and the parent then gets no
    // repeated message.
    if (std::exchange(current_.key, key) != key) TellParent();
}

void WStats::TellParent() const {
    PostWindowMsg(GetParentHandle(), kMainSelectSample, current_.key, current_.velocity);
}

}  // namespace vorlane
