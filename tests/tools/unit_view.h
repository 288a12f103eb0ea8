#pragma once

// Graphs with hand-written samples and straight lines in a view of 100
// pixels a unit both ways: x -4 .. 4 over columns 0 .. 800, y 3 .. -3 over
// rows 0 .. 600, so (0, 0) is pixel (400, 300). The axis lines (items 0 and
// 1 of the lines) are clipped to it.

#include "plotting/sample_graph.h"
#include "tools/tangent.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tools_test {

class UnitView : public plot_test::SampleGraphFixture {
protected:
    void SetUp() override
    {
        SampleGraphFixture::SetUp();
        set_view(800, 600, -4, 4, -3, 3);
        reclip_all();
        ASSERT_EQ(px(1), 500);
        ASSERT_EQ(py(1), 200);
        ASSERT_EQ(form.tangents.count(), 2);
    }
    void reclip_all()
    {
        for (int i = 0; i < form.tangents.count(); ++i)
            form.tangents[i].reclip();
    }
    // The graph y = c (or, as an assignment, a = 2) through samples at
    // x = -3, -2, ..., 3.
    tpointset& horizontal(extended c, int kind = formula_kind::y_of_x)
    {
        std::vector<std::pair<extended, extended>> points;
        for (int x = -3; x <= 3; ++x)
            points.emplace_back(x, c);
        const std::string notation = kind == formula_kind::assignment ? "a=2" : "y=1";
        return sample_graph(notation, kind, polyline(points));
    }
    // The graph y = x^2 through samples at x = -2, -1.5, ..., 2.
    tpointset& parabola()
    {
        std::vector<std::pair<extended, extended>> points;
        for (int i = -4; i <= 4; ++i)
            points.emplace_back(i * 0.5L, i * i * 0.25L);
        return sample_graph("y=x^[2]", formula_kind::y_of_x, polyline(points));
    }
    // The unbounded line y = c, appended to the window's lines.
    Ttangent& line_y(extended c) { return Ttangent::CreateAxis(form.tangents, 0, c, 1, c, form.tangent_pen, form); }
    // The unbounded line through the two points, appended to the window's
    // lines and clipped to the view.
    Ttangent& line(extended x1, extended y1, extended x2, extended y2)
    {
        Ttangent& l = Ttangent::CreateAxis(form.tangents, x1, y1, x2, y2, form.tangent_pen, form);
        l.reclip();
        return l;
    }
    // A left press and release at the world point, straight to the window's
    // mouse handlers.
    void click(extended x, extended y)
    {
        form.FormMouseDown(platform::mbLeft, 0, px(x), py(y));
        form.FormMouseUp(platform::mbLeft, 0, px(x), py(y));
    }
    void clicks(std::initializer_list<std::pair<extended, extended>> points)
    {
        for (const auto& [x, y] : points)
            click(x, y);
    }
};

} // namespace tools_test
