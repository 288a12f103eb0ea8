#pragma once

// Graphs whose samples a test writes by hand (no tracer runs), on the plot
// fixture's main window.

#include "plot_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace plot_test {

// One stored sample: world point, curve parameter, pen status and link code.
struct Sample {
    extended x = 0;
    extended y = 0;
    extended t = 0;
    int status = point_status::drawn;
    int link = point_link::ordinary;
};

class SampleGraphFixture : public PlotFixture {
protected:
    // A graph of the formula (of the given kind) holding exactly the samples.
    tpointset& sample_graph(const std::string& notation, int kind, const std::vector<Sample>& samples)
    {
        tpointset& g = tpointset::Create(form.pointsets, 10, 10, form.graph_pen, true);
        g.formula = formula(notation, kind);
        for (const Sample& s : samples)
            add(g, s);
        return g;
    }
    static void add(tpointset& g, const Sample& s)
    {
        g.x_values->add(s.x);
        g.y_values->add(s.y);
        g.t_values->add(s.t);
        g.pen_status->add(s.status);
        g.links->add(s.link);
    }
    // Samples of the straight polyline through the points, first marked as
    // the start of a trace (pen up, link -2) and last as its end (link -3).
    static std::vector<Sample> polyline(const std::vector<std::pair<extended, extended>>& points)
    {
        std::vector<Sample> v;
        for (const auto& [x, y] : points)
            v.push_back({x, y, 0, point_status::drawn, point_link::ordinary});
        if (!v.empty()) {
            v.front().status = point_status::pen_up;
            v.front().link = point_link::first;
            v.back().link = v.size() > 1 ? point_link::last : point_link::first;
        }
        return v;
    }
};

} // namespace plot_test
