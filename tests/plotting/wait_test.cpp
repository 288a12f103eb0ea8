// Plots within the bound on the wait: long sums plot whole while the clock
// stands still; past the deadline a command stops what remains, keeps what
// it drew and reports it once; a plot area far larger than the window is
// scanned only where the window shows it.
#include "plot_fixture.h"

#include "mathlib/wait_bound.h"
#include "plotting/reference_shading.h"
#include "plotwindow/papercanvas.h"
#include "support/recording_canvas.h"
#include "support/test_clock.h"

#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;

constexpr std::int64_t second = wait_bound::allowance_ns;

class PlotWait : public PlotFixture {
protected:
    void SetUp() override
    {
        PlotFixture::SetUp();
        script.allow_information_boxes();
    }
    // A graph of the formula, not plotted.
    tpointset& unplotted(const std::string& notation, int kind = formula_kind::y_of_x)
    {
        tpointset& g = tpointset::Create(form.pointsets, 100, 100, form.graph_pen, true);
        g.formula = formula(notation, kind);
        return g;
    }
    // The reports of the wait made since the command.
    std::vector<support::InformationBoxRecord> reports()
    {
        QCoreApplication::sendPostedEvents();
        std::vector<support::InformationBoxRecord> boxes;
        for (const auto& b : script.information_boxes())
            if (b.number == 198)
                boxes.push_back(b);
        return boxes;
    }
    static int lines_drawn(const support::RecordingCanvas& rc)
    {
        int n = 0;
        for (const std::string& call : rc.calls)
            n += call.rfind("lineto", 0) == 0;
        return n;
    }
};

TEST_F(PlotWait, LongSumsShadeDotForDotAsTheFormulaGivesThem)
{
    const std::string notation = "y<{sum}[k=1][2000]([x]/[kk])";
    // More lattice points than a count of passes once allowed.
    for (int spacing : {10, 4}) {
        SCOPED_TRACE("spacing " + std::to_string(spacing));
        if (spacing == 4)
            set_view(400, 300, -6, 6, -4, 4);
        form.pointsets.clear();
        form.shading_spacing = spacing;
        tpointset& g = unplotted(notation);
        g.shade_dx = 3;
        g.shade_dy = 1;
        form.canvas().fill_rect(0, 0, form.canvas().width(), form.canvas().height());
        form.FormPaint();
        const QImage now = form.canvas().image().copy();
        form.canvas().fill_rect(0, 0, form.canvas().width(), form.canvas().height());
        form.TForm3::FormPaint();
        reference::inequality_shade(form, g, *form.screen_canvas, false);
        EXPECT_TRUE(now == form.canvas().image()) << "the shading differs from the formula's";
        EXPECT_FALSE(g.cut_shading);
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(PlotWait, ADirectionFieldAndASolutionWithALongSumAreWhole)
{
    set_view(790, 590, -6, 6, -4, 4);
    // A slope of 1 made of 5000 terms: a stroke at each of the 40 x 30
    // lattice points.
    tpointset& g = plot("{dydx}={sum}[k=1][5000]([1]/[5000])", formula_kind::first_order_de);
    form.de_pointset = &g;
    support::RecordingCanvas rc(800, 600);
    Tpapercanvas surface(rc.canvas(), true, 1, 1);
    form.dydxfxy(g, false, true, surface);
    EXPECT_EQ(lines_drawn(rc), 40 * 30);

    // A solution clicked at the origin, point for point as the same slope
    // written without a sum.
    tpointset& s = plot("{dydx}={sum}[k=1][5000]([x+1]/[5000])", formula_kind::first_order_de);
    form.de_pointset = &s;
    form.new_first_diff_soln(s, false, 0, 0);
    tpointset& plain = plot("{dydx}=x+1", formula_kind::first_order_de);
    form.de_pointset = &plain;
    form.new_first_diff_soln(plain, false, 0, 0);
    const tpointset& a = plain;
    const tpointset* with_sum = &s;
    ASSERT_GT(a.x_values->size, 100);
    ASSERT_EQ(with_sum->x_values->size, a.x_values->size);
    for (int i = 0; i < a.x_values->size; ++i) {
        ASSERT_NEAR(double((*with_sum->x_values)[i]), double((*a.x_values)[i]), 1e-9) << i;
        ASSERT_NEAR(double((*with_sum->y_values)[i]), double((*a.y_values)[i]), 1e-9) << i;
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(PlotWait, AFieldCutByTheDeadlineIsPaintedAsFarAsItGot)
{
    set_view(790, 590, -6, 6, -4, 4);
    tpointset& g = plot("{dydx}={sum}[k=1][5000]([1]/[5000])", formula_kind::first_order_de);
    form.de_pointset = &g;
    int first = 0;
    {
        const support::ClockSteps clock(second / 8);
        support::RecordingCanvas rc(800, 600);
        Tpapercanvas surface(rc.canvas(), true, 1, 1);
        form.dydxfxy(g, false, true, surface);
        first = lines_drawn(rc);
        EXPECT_GT(first, 0);
        EXPECT_LT(first, 40 * 30);
        // A later paint draws the same strokes and evaluates nothing.
        const long readings = clock.readings();
        support::RecordingCanvas again(800, 600);
        Tpapercanvas later(again.canvas(), true, 1, 1);
        form.dydxfxy(g, false, true, later);
        EXPECT_EQ(clock.readings(), readings);
        EXPECT_EQ(again.calls, rc.calls);
    }
    const auto boxes = reports();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Graph 1 was stopped: it takes too long to plot");
}

TEST_F(PlotWait, ADocumentOfHeavyGraphsStopsOnceForAllOfThem)
{
    for (int i = 0; i < 100; ++i)
        unplotted("y={sum}[k=1][100000]([{sin}(kx)]/[k])");
    {
        // Every evaluation reads the clock: a quarter of the allowance each.
        const support::ClockSteps clock(second / 4);
        form.refresh_calc(false);
        int points = 0;
        for (int i = 0; i < form.pointsets.count(); ++i)
            points += form.pointsets[i].x_values->size;
        EXPECT_GT(points, 0);
        EXPECT_LE(points, 4);
        // All that the command evaluated after the deadline failed at once:
        // a few readings for each graph's own start, none for its points.
        EXPECT_LT(clock.readings(), 250);
    }
    const auto boxes = reports();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Graphs 1 to 100 were stopped: they take too long to plot");
    EXPECT_TRUE(reports().size() == 1u) << "reported once";
}

TEST_F(PlotWait, AGraphThatEveryPointTakesPastTheCapSaysSo)
{
    set_view(40, 30, -6, 6, -4, 4);
    tpointset& cheap = plot("y=x");
    tpointset& g = plot("y={sum}[k=1][10000000]kx");
    EXPECT_EQ(g.x_values->size, 0);
    EXPECT_GT(cheap.x_values->size, 0);
    const auto boxes = reports();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Graph 2 was not drawn: a sum or product in it has more than 1000000 terms");
    // Ticked, the message is not shown again until the program ends.
    script.expect_information_box(198, true);
    form.stopped_graphs.push_back(1);
    form.report_stopped_graphs();
    script.verify();
    const std::size_t shown = script.information_boxes().size();
    form.general_plot(g, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(script.information_boxes().size(), shown);
}

TEST_F(PlotWait, APlotAreaFarBeyondTheWindowIsScannedOnlyWhereTheWindowShowsIt)
{
    // A document may declare plot edges of +-100000 pixels around an
    // 800 x 600 window: at one pixel a cell the scan of the whole area
    // would evaluate 4e10 corners.
    form.set_client_size(800, 600);
    form.setup_axes(-100000, -100000, -6, 6, -4, 4, 100000, 100000, 0, 0);
    form.implicit_scan_interval = 1;
    form.shading_spacing = 10;
    for (const char* notation : {"x^[2]+y^[2]=4", "{dydx}=x"}) {
        SCOPED_TRACE(notation);
        const support::ClockSteps clock(0);
        const bool implicit = std::string(notation).find("{dydx}") == std::string::npos;
        tpointset& g = unplotted(notation, implicit ? formula_kind::implicit : formula_kind::first_order_de);
        form.de_pointset = implicit ? nullptr : &g;
        form.show_tangent_field = true;
        form.general_plot(g, 0);
        if (!implicit)
            form.dydxfxy(g, false, true, *form.screen_canvas);
        // The window's cells (801 x 601 corners and their neighbours) at
        // most, one reading of the clock for 4096 evaluations.
        EXPECT_LT(clock.readings(), 2 * 803 * 603 / wait_bound::ticks_per_reading + 20);
        form.pointsets.clear();
    }
    EXPECT_TRUE(reports().empty());
}

} // namespace
