/*
 * Feeds known numbers to the timing graph and the curve, and compares the bounds of their colours
 * with positions worked out by hand. Record fills a Chrono without real time passing, because the
 * value is handed to ChronoStop. The graph reads the Chrono it was given when it is redrawn.
 */
#include <cmath>
#include <vector>

#include "support/toolkit/ToolkitTest.h"
#include "toolkit/XApp.h"
#include "toolkit/controls/XChrono.h"
#include "toolkit/controls/XCurve.h"

namespace vorlane::test {
namespace {

constexpr XColor kDataColor{150, 150, 250};

void Record(Chrono& chrono, const std::vector<int>& values) {
    for (const int value : values) {
        chrono.ChronoStart();
        chrono.ChronoStop(value);
    }
}

using Plots = ToolkitTest;

TEST_F(Plots, TimingGraphScalesToTheMaximumAndLiesFlatWithoutOne) {
    Chrono chrono;
    XChrono* graph = window.Add<XChrono>({0, 0, 0, 0});
    graph->SetChrono(&chrono);
    window.Show();

    chrono.ChronoSet(10);
    Record(chrono, {0, 0, 0, 0, 0, 20, 40});
    graph->Redraw();
    // Seven recordings take columns 0 to 6, and the largest, 40, reaches the top row, 152. Zero
    // lies on row 294.
    EXPECT_EQ(Screenshot(*graph).BoundsOf(kDataColor), XRect(0, 152, 6, 294));

    chrono.ChronoSet(10);
    Record(chrono, {0, -5, 0, 0});
    graph->Redraw();
    EXPECT_EQ(Screenshot(*graph).BoundsOf(kDataColor), XRect(0, 294, 3, 294));
}

TEST_F(Plots, FullRecorderOpensItsGraphOnce) {
    class ProfiledApp : public XApp {
        void OnStart() override {
            chrono_.ChronoSet(3);
            Record(chrono_, {1, 2});
            // Two of three places are taken. The third recording opens the graph, and the fourth
            // must not open another.
            EXPECT_TRUE(GetGraphs().empty());
            Record(chrono_, {3, 4});
            ASSERT_EQ(GetGraphs().size(), 1u);

            XWindow& graph = *GetGraphs().front();
            EXPECT_TRUE(graph.IsVisible());
            EXPECT_EQ(graph.GetWindowRect(), XRect(0, 0, 1199, 799));
            EXPECT_GT(Screenshot(graph).Count(kDataColor), 0);
        }

        Chrono chrono_;
    };
    ProfiledApp().Init();
}

TEST_F(Plots, CurveDrawsAsManyPairsAsFit) {
    std::vector<float> pairs;
    for (int pair = 0; pair < 1000; ++pair) pairs.insert(pairs.end(), {0.1f, -0.2f});
    XCurve* curve = window.Add<XCurve>({0, 0, 299, 100});
    window.Show();

    curve->SetValue(pairs, 40);
    const Screenshot shot(*curve);
    // One unit is 200 rows, downwards from row 50: 0.1 ends at 50 + 20 = 70 in blue, and -0.2 at
    // 50 - 40 = 10 in red.
    EXPECT_EQ(shot.BoundsOf({0, 0, 255}), XRect(0, 51, 298, 70));
    EXPECT_EQ(shot.BoundsOf({255, 0, 0}), XRect(0, 10, 298, 50));
    EXPECT_EQ(shot.BoundsOf({255, 255, 0}), XRect(40, 0, 40, 100));

    pairs = {NAN, 1e30f, 0.0f};
    curve->SetValue(pairs, 40);
    // The third number has no partner, so one column is drawn, and 1e30 stops at the bottom row.
    EXPECT_EQ(Screenshot(*curve).BoundsOf({255, 0, 0}), XRect(0, 50, 0, 100));
}

}  // namespace
}  // namespace vorlane::test
