/*
 * Tests two tab bars: one with tabs as wide as their text, which can be centred or scrolled by
 * arrows, and one whose tabs share the width equally. Clicks at fixed x positions choose tabs, and
 * the command sent tells which was hit. A tab added without a command sends its index, and
 * choosing the current tab sends nothing.
 */
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XTab2.h"
#include "toolkit/controls/XTabs.h"

namespace vorlane::test {
namespace {

constexpr int kId = 7;

class Tabs : public ToolkitTest {
protected:
    // A white pane lets a screenshot find the tabs as whatever is not white.
    Tabs() { pane->SetBackColor(kWhite); }

    XPane* pane = window.Add<XPane>({0, 0, 0, 0});
    XTabs* tabs = pane->Add<XTabs>({0, 10, 299, 27}, kId);
};

TEST_F(Tabs, SendTheCommandOfAnEnabledTabThatIsNotCurrent) {
    tabs->AddItem("Piano", 20);
    tabs->AddItem("Organ", 21);
    tabs->AddItem("Brass");
    tabs->EnableCommand(21, false);
    window.Show();

    // The sweep crosses all three tabs: Piano is current, Organ is disabled, and Brass answers
    // once with its index, 2.
    for (int x = 0; x < 300; x += 5) Click(*tabs, x, 8);
    Click(*tabs, 0, 8);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 2, 0}, {kId, 20, 0}}));

    tabs->SelectFirstCommand();
    tabs->EnableCommand(20, false);
    tabs->SelectFirstCommand();
    // The first call finds Piano current and sends nothing. Once Piano is disabled, the first tab
    // left is Brass.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 2, 0}}));
}

TEST_F(Tabs, CanBeCentred) {
    tabs->AddItem("Piano");
    tabs->AddItem("Organ");
    tabs->Center();
    window.Show();

    const XRect row = Screenshot(*tabs).BoundsOfOthers(kWhite).value();
    EXPECT_GT(row.left, 90);
    // The bar is 300 pixels wide, so 299 - right is the margin on the right, to be compared with
    // the left one.
    EXPECT_NEAR(row.left, 299 - row.right, 2);
}

TEST_F(Tabs, ScrollWhenTheyDoNotFit) {
    constexpr XPoint kLeftArrow{10, 8}, kRightArrow{28, 8}, kFirstTab{36, 8};
    const auto click = [&](XPoint point) { Click(*tabs, point.x, point.y); };
    for (int program = 0; program < 70; ++program) tabs->AddItem("Program");
    window.Show();

    click(kRightArrow);
    click(kFirstTab);
    // The second click on the left arrow comes when the first tab is already in front and must not
    // go below it.
    click(kLeftArrow);
    click(kLeftArrow);
    click(kFirstTab);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 1, 0}, {kId, 0, 0}}));

    // More steps than the 70 tabs need, so scrolling has to stop while the last tab can still be
    // reached.
    for (int step = 0; step < 80; ++step) click(kRightArrow);
    for (int x = 40; x < 300; x += 20) click({x, 8});
    EXPECT_EQ(tabs->GetCurSel(), 69);
}

TEST_F(Tabs, SurviveATabWiderThanTheBarAndIndexesWithoutATab) {
    tabs->AddItem("Piano");
    tabs->AddItem(std::string(200, 'W'));
    window.Show();
    for (int step = 0; step < 3; ++step) Click(*tabs, 28, 8);
    Click(*tabs, 100, 8);
    // Three steps to the right must not scroll past the wide last tab, which still takes the
    // click.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 1, 0}}));

    tabs->SetCurSel(5);
    EXPECT_EQ(tabs->GetCommand(), -1);
    tabs->Clear();
    tabs->SelectFirstCommand();
    Click(*tabs, 28, 8);
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

TEST_F(Tabs, OfEqualWidthShareTheBar) {
    XTab2* bar = pane->Add<XTab2>({10, 50, 213, 67}, kId);
    window.Show();
    Click(*bar);  // still without tabs
    for (const int command : {10, 11, 12, 11}) bar->AddItem("Loop", command);
    bar->Redraw();
    const Screenshot atFirst(*bar);

    for (const int x : {52, 53, 103, 104, 1, 155}) Click(*bar, x, 8);
    // Two of the tabs send 11. Clicks on both sides of a border make sure that there is no dead
    // gap, and x = 1 lies before the first tab: it does not send 10.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 11, 0}, {kId, 12, 0}, {kId, 11, 0}}));

    bar->SetValue(0);
    EXPECT_TRUE(Screenshot(*bar) == atFirst);
    bar->SetValue(9);
    EXPECT_FALSE(bar->SelectCommand(13));
    EXPECT_TRUE(bar->SelectCommand(11));
    // Command 11 belongs to tabs 1 and 3, and here the later one ends up current.
    EXPECT_EQ(bar->GetValue(), 3);
}

}  // namespace
}  // namespace vorlane::test
