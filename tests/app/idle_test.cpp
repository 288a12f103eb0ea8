/*
 * Checks AppIdle, the main window's idle handler. It redraws the window in stages, one layer per
 * call, and enables tool controls according to the tool mode and the current graphs. The test
 * graph y = 1 is built by hand with its label box at 300,200. idle_once records the canvas calls
 * made during one AppIdle and whether it reported more work pending. The draws_ helpers search
 * those records for lines or label drawing by pen colour. idle_stage climbs to 7, the stage at
 * which nothing is left to draw.
 */
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "main_window_fixture.h"
#include "platform/application.h"
#include "support/glyph_notation.h"

#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class Idle : public support::MainWindowTest {
protected:
    // A graph y = 1 with its label box and two drawn points across the view.
    tpointset& add_graph()
    {
        auto* formula = new Tformula(0, 0, form->formula_font_height, form, form, &form->variables, form,
                                     &form->next_tag);
        set_formula(*formula, "y=1");
        formula->formula_kind = formula_kind::y_of_x;
        // The box is fixed at 300,200 so that draws_label can match it by its coordinates.
        formula->box.left = 300;
        formula->box.top = 200;
        tpointset& graph = tpointset::Create(form->pointsets, 16, 16, form->graph_pen, true);
        graph.formula = formula;
        int px = 0, py = 0, status = 1;
        // Two put_line calls, at x = -3 and x = 3, lay down a segment across the view, and status
        // is set to 1 before each of them.
        form->put_line(px, py, -3, 1, status, graph, false);
        status = 1;
        form->put_line(px, py, 3, 1, status, graph, false);
        return graph;
    }

    // The drawing calls of one idle call, and what it reported.
    struct Call {
        std::vector<std::string> calls;
        bool pending;
    };
    Call idle_once()
    {
        Call c;
        form->canvas().record = &c.calls;
        c.pending = form->AppIdle();
        // Recording stops after the call, so drawing done outside it is not captured.
        form->canvas().record = nullptr;
        return c;
    }

    static bool has_call(const Call& c, const std::string& start, const std::string& part)
    {
        return std::any_of(c.calls.begin(), c.calls.end(), [&](const std::string& s) {
            // A call matches when it begins with start and contains part anywhere in it.
            return s.rfind(start, 0) == 0 && s.find(part) != std::string::npos;
        });
    }
    // Lines in the axes pen (blue), in the graph pen (red), and the label: its
    // frame (yellow), or its picture drawn again as one copy.
    static bool draws_axes(const Call& c) { return has_call(c, "lineto", "pen=FF0000"); }
    static bool draws_graph(const Call& c) { return has_call(c, "lineto", "pen=0000FF"); }
    static bool draws_label(const Call& c)
    {
        return has_call(c, "rectangle 300 200", "pen=00FFFF") || has_call(c, "copy_rect 300 200 ", "");
    }
};

TEST_F(Idle, StagedRepaintDrawsOneLayerPerCall)
{
    add_graph();
    // The request starts the staged repaint. The first call draws only the axes, clears the flag
    // and moves to stage 1.
    form->repaint_requested = true;

    const Call request = idle_once();
    EXPECT_TRUE(request.pending);
    EXPECT_EQ(form->idle_stage, 1);
    EXPECT_FALSE(form->repaint_requested);
    EXPECT_TRUE(draws_axes(request));
    EXPECT_FALSE(draws_graph(request));
    EXPECT_FALSE(draws_label(request));

    // Stages 1 to 4: chalk, invariant line or centre, lines, scatter points,
    // none of which this document has.
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        const Call c = idle_once();
        EXPECT_TRUE(c.pending);
        EXPECT_EQ(form->idle_stage, stage + 1);
        EXPECT_FALSE(draws_axes(c));
        EXPECT_FALSE(draws_graph(c));
        EXPECT_FALSE(draws_label(c));
    }
    // Stage 5 draws the graph lines. Stage 6 then draws the label boxes and reports nothing more
    // pending.
    const Call graphs = idle_once();
    EXPECT_TRUE(graphs.pending);
    EXPECT_TRUE(draws_graph(graphs));
    EXPECT_FALSE(draws_label(graphs));
    EXPECT_FALSE(draws_axes(graphs));

    const Call boxes = idle_once();
    EXPECT_FALSE(boxes.pending);
    EXPECT_EQ(form->idle_stage, 7);
    EXPECT_TRUE(draws_label(boxes));
    EXPECT_FALSE(draws_graph(boxes));

    // Stage 7 stays and draws nothing.
    const Call rest = idle_once();
    EXPECT_FALSE(rest.pending);
    EXPECT_EQ(form->idle_stage, 7);
    EXPECT_TRUE(rest.calls.empty());
}

TEST_F(Idle, StartUpRedrawsTheLayersButNotTheAxes)
{
    add_graph();
    form->idle_stage = 0;
    std::vector<Call> calls;
    // The limit of 20 calls stops the loop if pending never clears.
    do
        calls.push_back(idle_once());
    while (calls.back().pending && calls.size() < 20);
    // Stage 0 draws nothing, then one layer per call up to the boxes.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_TRUE(calls[0].calls.empty());
    EXPECT_TRUE(draws_graph(calls[5]));
    EXPECT_TRUE(draws_label(calls[6]));
    for (const Call& c : calls)
        EXPECT_FALSE(draws_axes(c));
}

TEST_F(Idle, BoxesWaitWhileACoordinateOrAngleBoxIsDragged)
{
    add_graph();
    // Drag kinds 2 and 4 hold back the label boxes, while 0 and 8 do not. In every case stage 6
    // still advances to 7.
    for (int kind : {2, 4, 0, 8}) {
        SCOPED_TRACE(kind);
        form->drag_kind = kind;
        form->idle_stage = 6;
        const Call c = idle_once();
        EXPECT_EQ(draws_label(c), kind != 2 && kind != 4);
        EXPECT_EQ(form->idle_stage, 7);
    }
    form->drag_kind = 8;
}

TEST_F(Idle, TheLoopRunsTheStagedRepaintToTheEnd)
{
    add_graph();
    form->repaint_requested = true;
    // The request, then stages 1 to 6; the last call reports nothing pending.
    EXPECT_EQ(platform::Application::instance()->idle_until_done(), 7);
    EXPECT_EQ(form->idle_stage, 7);
    // The finished repaint leaves the label's yellow frame at 300,200.
    EXPECT_EQ(form->canvas().pixel(300, 200), platform::clYellow);
}

TEST_F(Idle, EnablesExactCoordinatesByToolMode)
{
    // Only these tool modes enable the exact-coordinate button and its two edit boxes. Every mode
    // from -2 to 36 is tried.
    const std::vector<int> point_modes = {5, 7, 8, 9, 12, 15, 16, 17, 18, 19, 20, 22};
    for (int mode = -2; mode <= 36; ++mode) {
        SCOPED_TRACE(mode);
        form->tool_mode = static_cast<std::int16_t>(mode);
        form->AppIdle();
        const bool expected = std::find(point_modes.begin(), point_modes.end(), mode) != point_modes.end();
        EXPECT_EQ(form->exactmousebutton->isEnabled(), expected);
        EXPECT_EQ(form->Edit4->isEnabled(), expected);
        EXPECT_EQ(form->Edit5->isEnabled(), expected);
    }
    form->tool_mode = -2;
}

TEST_F(Idle, InitialConditionsAndRangeOfTFollowTheCurrentGraphs)
{
    tpointset& graph = add_graph();
    struct Case {
        bool de, param;
    };
    // All four combinations are tried, and each flag enables only its own button.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.de) + std::to_string(c.param));
        form->de_pointset = c.de ? &graph : nullptr;
        form->param_pointset = c.param ? &graph : nullptr;
        form->AppIdle();
        EXPECT_EQ(form->x0y0btn->isEnabled(), c.de);
        EXPECT_EQ(form->SpeedButton31->isEnabled(), c.param);
    }
    form->de_pointset = form->param_pointset = nullptr;
}

} // namespace
