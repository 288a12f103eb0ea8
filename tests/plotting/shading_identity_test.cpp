// Inequality shading against a frozen copy of its earlier self: for a table
// of inequalities, views, spacings, offsets and regions both shade the same
// graph, and the dots drawn (every pixel, every recorded drawing call in its
// order) must agree, on the screen and on a scaled paper canvas. On the
// screen the change of each run of dots is reported once.
#include "plot_fixture.h"
#include "plotting/reference_shading.h"

#include "platform/bitmap.h"
#include "plotwindow/papercanvas.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;

struct Tinequality {
    const char* notation;
    int kind;
};

// Covers each formula kind that graph() is given here, including a relation whose evaluation fails
// over part of each view and an equation, so empty shadings are compared as well.
const std::vector<Tinequality> inequalities = {
    {"y<{sin}x", formula_kind::y_of_x},
    {"x^[2]+y^[2]<4", formula_kind::implicit},
    {"R<2+{sin}(3*{q})", formula_kind::polar_R},
    {"{q}<R", formula_kind::polar_theta},
    {"x>=y^[2]-3", formula_kind::x_of_y},
    {"y>{root}[][x]", formula_kind::y_of_x}, // fails left of x = 0
    {"x*y<=1", formula_kind::implicit},
    {"y=x", formula_kind::y_of_x},           // never shaded
};

struct Tview {
    int width, height;
    extended x_min, x_max, y_min, y_max;
};

// The third view has odd pixel sizes and fractional edges, so lattice points land on uneven world
// coordinates.
const std::vector<Tview> views = {
    {800, 600, -6, 6, -4, 4},
    {800, 600, -4, 4, -3, 3},             // the origin on a pixel
    {333, 257, -0.7L, 5.1L, -2.2L, 3.9L},
};

struct Tshading {
    int spacing, dx, dy;
};

// Spacing 1 makes every pixel a lattice point; the last entry puts the first dotted row at 79 of
// an 80-pixel cell, near its far edge.
const std::vector<Tshading> shadings = {{1, 0, 0}, {3, 2, 1}, {10, 0, 0}, {10, 7, 3}, {80, 41, 79}};

class ShadingIdentity : public PlotFixture {
protected:
    // A graph of the inequality, not plotted.
    tpointset& graph(const Tinequality& q, const Tshading& s)
    {
        // Clearing first leaves this graph as the form's only pointset, so each table entry starts
        // without the graphs of earlier entries.
        form.pointsets.clear();
        tpointset& g = tpointset::Create(form.pointsets, 100, 100, form.graph_pen, true);
        g.formula = formula(q.notation, q.kind);
        // The offsets are set here rather than drawn at plot time, so both shadings dot the same
        // lattice.
        g.shade_dx = s.dx;
        g.shade_dy = s.dy;
        form.shading_spacing = s.spacing;
        return g;
    }

    struct Tdrawn {
        QImage picture;
        std::vector<std::string> calls;
    };

    // The shading (or its erasing over a picture of the shading) on canvas.
    Tdrawn shade(platform::Canvas& canvas, Tpapercanvas& paper, tpointset& g, bool erase,
                 const std::function<void(tpointset&, Tpapercanvas&, bool)>& shading)
    {
        // Each shading starts on an all-white canvas, so the two pictures differ only by what the
        // shading itself did.
        canvas.brush = platform::Brush{platform::clWhite, platform::bsSolid};
        canvas.fill_rect(0, 0, canvas.width(), canvas.height());
        // To test erasing, the reference first draws the dots, so both versions erase over the
        // same picture.
        if (erase)
            reference::inequality_shade(form, g, paper, false);
        Tdrawn d;
        // Recording covers only the shading call, so the white fill and the reference dots drawn
        // beforehand stay out of the list; it is cleared afterwards so the canvas keeps no pointer
        // to this local.
        canvas.record = &d.calls;
        shading(g, paper, erase);
        canvas.record = nullptr;
        // copy() detaches the pixels, so the next fill of the same canvas cannot change the stored
        // picture.
        d.picture = canvas.image().copy();
        return d;
    }

    // Runs the form's inequality_shade and then the reference on the same graph and canvas, each
    // from white, and requires equal pictures and equal call lists.
    void expect_same(platform::Canvas& canvas, Tpapercanvas& paper, tpointset& g, bool erase)
    {
        const Tdrawn now = shade(canvas, paper, g, erase, [this](tpointset& graph, Tpapercanvas& p, bool e) {
            form.inequality_shade(graph, p, e);
        });
        const Tdrawn before = shade(canvas, paper, g, erase, [this](tpointset& graph, Tpapercanvas& p, bool e) {
            reference::inequality_shade(form, graph, p, e);
        });
        EXPECT_TRUE(now.picture == before.picture) << "the pictures differ";
        EXPECT_EQ(now.calls.size(), before.calls.size());
        EXPECT_TRUE(now.calls == before.calls) << "the drawing calls differ";
        // Calls are summed over every comparison so the tests can require a minimum at the end.
        dots += static_cast<int>(now.calls.size());
    }

    int dots = 0;
};

TEST_F(ShadingIdentity, DotsOnTheScreenAsBefore)
{
    for (const Tview& v : views) {
        set_view(v.width, v.height, v.x_min, v.x_max, v.y_min, v.y_max);
        for (const Tshading& s : shadings) {
            // Every pixel a lattice point: in the smallest view only.
            if (s.spacing == 1 && v.width > 400)
                continue;
            for (const Tinequality& q : inequalities) {
                const bool polar = q.kind == formula_kind::polar_R || q.kind == formula_kind::polar_theta;
                for (const bool degrees : {false, true}) {
                    if (degrees && !polar)
                        continue;
                    for (const bool true_region : {false, true}) {
                        SCOPED_TRACE(std::string(q.notation) + " in " + std::to_string(v.width) + "x" +
                                     std::to_string(v.height) + " spacing " + std::to_string(s.spacing) + " at " +
                                     std::to_string(s.dx) + "," + std::to_string(s.dy) +
                                     (true_region ? " true region" : " false region") +
                                     (degrees ? " degrees" : " radians"));
                        form.angle_in_degrees = degrees;
                        form.shade_true_region = true_region;
                        tpointset& g = graph(q, s);
                        for (const bool erase : {false, true})
                            expect_same(form.canvas(), *form.screen_canvas, g, erase);
                    }
                }
            }
        }
    }
    EXPECT_GT(dots, 500000);
}

TEST_F(ShadingIdentity, DotsOnScaledPaperAsBefore)
{
    platform::Bitmap page(2100, 1600);
    Tpapercanvas paper(page.canvas(), false, 2.5L, 2.5L);
    for (const Tinequality& q : inequalities) {
        SCOPED_TRACE(q.notation);
        tpointset& g = graph(q, {10, 3, 4});
        expect_same(page.canvas(), paper, g, false);
    }
    EXPECT_GT(dots, 10000);
}

// The dotted pixels of row py of picture at the lattice columns, as runs of
// neighbouring lattice points, each from its first to its last dot.
std::vector<QRect> runs(const QImage& picture, platform::Colour colour, int width, int height, const Tshading& s)
{
    std::vector<QRect> found;
    width = std::min(width, picture.width());
    height = std::min(height, picture.height());
    for (int py = s.dy; py < height; py += s.spacing) {
        int first = -1, last = -1;
        for (int px = s.dx; px < width; px += s.spacing) {
            // Only the colour bits are compared, so the alpha byte cannot make a dot look
            // undotted.
            const bool dotted = (picture.pixel(px, py) & 0xFFFFFF) == (platform::to_rgb(colour) & 0xFFFFFF);
            if (dotted) {
                if (first < 0)
                    first = px;
                last = px;
            }
            // A run closes at an undotted lattice point or at the row's last lattice column: with
            // spacing 10, offset 4 and width 800 the columns are 4, 14 up to 794, and at 794 the
            // test 804 >= 800 closes a run that reaches the edge.
            if ((!dotted || px + s.spacing >= width) && first >= 0) {
                found.emplace_back(QPoint(first, py), QPoint(last, py));
                first = -1;
            }
        }
    }
    return found;
}

TEST_F(ShadingIdentity, EachRunOfDotsIsReportedOnceAsItsRow)
{
    form.graph_pen.colour = platform::clBlue;
    for (const Tshading& s : {Tshading{1, 0, 0}, Tshading{10, 4, 6}, Tshading{7, 0, 0}}) {
        for (const Tinequality& q : {inequalities[0], inequalities[2]}) {
            SCOPED_TRACE(std::string(q.notation) + " spacing " + std::to_string(s.spacing));
            tpointset& g = graph(q, s);
            form.canvas().brush = platform::Brush{platform::clWhite, platform::bsSolid};
            form.canvas().fill_rect(0, 0, form.canvas().width(), form.canvas().height());
            std::vector<QRect> reported;
            // The old handler is kept and called from the wrapper, then restored, so other
            // listeners still see each change and later tests find it unchanged.
            const auto forward = form.canvas().on_change;
            form.canvas().on_change = [&](const QRect& r) {
                reported.push_back(r);
                if (forward)
                    forward(r);
            };
            form.inequality_shade(g, *form.screen_canvas, false);
            form.canvas().on_change = forward;
            // Runs come out row by row, left to right, so the equality below also requires this
            // order and that no run is split, merged or repeated.
            const std::vector<QRect> expected =
                runs(form.canvas().image(), g.pen.colour, form.width(), form.height(), s);
            // At least 50 runs, so a shading that reports and draws nothing cannot match.
            EXPECT_GT(expected.size(), 50u);
            EXPECT_EQ(reported, expected);
        }
    }
}

} // namespace
