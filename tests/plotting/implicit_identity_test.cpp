// The implicit tracer against a frozen copy of its earlier self: for a table
// of curves, views and scanning intervals both trace the same formula on the
// same window, and every stored point (to the last bit), status and link,
// every pixel drawn, the pen position and every message shown must agree.
#include "plot_fixture.h"
#include "plotting/reference_implicit_tracer.h"

#include "platform/canvas.h"

#include <QImage>
#include <QStringList>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;

const QString growth_question = "Array full - Do you wish to expand and continue";

// What one trace leaves behind.
struct Ttrace {
    std::vector<extended> x, y;
    std::vector<int> statuses, links;
    QImage picture;
    QPoint pen;
    QStringList messages;
};

bool same_bits(extended a, extended b)
{
    // The 80 bits of the value; the padding of the type is left out.
    return std::memcmp(&a, &b, 10) == 0;
}

// The first index where two traces' points differ, -1 when none does.
int first_difference(const std::vector<extended>& a, const std::vector<extended>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!same_bits(a[i], b[i]))
            return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

struct Tview {
    int width, height;
    extended x_min, x_max, y_min, y_max;
};

class ImplicitIdentity : public PlotFixture {
protected:
    void SetUp() override
    {
        PlotFixture::SetUp();
        script.allow_information_boxes();
    }

    // A graph of notation, traced by trace on a white window.
    Ttrace run(const std::string& notation, const std::function<void(tpointset&)>& trace, int capacity = 1600,
               bool grows = true)
    {
        form.pointsets.clear();
        tpointset& g = tpointset::Create(form.pointsets, capacity, 100, form.graph_pen, grows);
        g.formula = formula(notation, formula_kind::implicit);
        form.canvas().brush = platform::Brush{platform::clWhite, platform::bsSolid};
        form.canvas().fill_rect(0, 0, form.canvas().width(), form.canvas().height());
        form.canvas().moveto(0, 0);
        form.canvas().pen = g.pen;
        const int logged = static_cast<int>(script.log().size());
        trace(g);
        Ttrace t;
        for (int i = 0; i < g.x_values->size; ++i) {
            t.x.push_back((*g.x_values)[i]);
            t.y.push_back((*g.y_values)[i]);
            t.statuses.push_back((*g.pen_status)[i]);
            t.links.push_back((*g.links)[i]);
        }
        t.picture = form.canvas().image().copy();
        t.pen = form.canvas().pen_pos();
        t.messages = script.log().mid(logged);
        form.pointsets.clear();
        return t;
    }

    void expect_same(const std::string& notation, int capacity = 1600, bool grows = true)
    {
        const Ttrace now = run(notation, [this](tpointset& g) { form.xy(g); }, capacity, grows);
        const Ttrace before =
            run(notation, [this](tpointset& g) { reference::implicit_trace(form, g); }, capacity, grows);
        EXPECT_EQ(now.x.size(), before.x.size());
        EXPECT_EQ(first_difference(now.x, before.x), -1) << "x";
        EXPECT_EQ(first_difference(now.y, before.y), -1) << "y";
        EXPECT_EQ(now.statuses, before.statuses);
        EXPECT_EQ(now.links, before.links);
        EXPECT_TRUE(now.picture == before.picture) << "the pictures differ";
        EXPECT_EQ(now.pen, before.pen);
        EXPECT_EQ(now.messages, before.messages);
        traced_points += static_cast<int>(now.x.size());
    }

    int traced_points = 0;
};

const std::vector<std::string> curves = {
    "x^[2]+y^[2]=4",                               // circle
    "(x^[2]+y^[2])^[2]=2*(x^[2]-y^[2])",           // lemniscate
    "x^[3]+y^[3]=3*x*y",                           // folium
    "((x+2)^[2]+y^[2]-1)*((x-2)^[2]+y^[2]-1)=0",   // two circles
    "y^[2]=x^[3]-x",                               // an elliptic curve of two parts
    "x^[2]+y^[2]+1=0",                             // no real points
    "{root}[][x]+y^[2]=4",                         // fails left of x = 0
    "x*y=0",                                       // the axes, through corners
    "{sin}x+{sin}y=0.5",                           // sines of a column and of a line
    "x*x+y*y+x*y=4+{sin}x-0.5",                    // a sine of the column alone
    "{sum}[k=1][3](x^[2]/k)+y^[2]=4",              // a sum: corners in the earlier order
};

const std::vector<Tview> views = {
    {800, 600, -6, 6, -4, 4},          // the curves whole
    {640, 480, -2.5L, 2.5L, -1.9L, 1.9L}, // close up
    {500, 400, 0.3L, 4.3L, -0.7L, 2.5L},  // cut by the edges
    {512, 512, -4, 4, -4, 4},          // pixels of 1/64: corners fall on the axes and the circle
};

TEST_F(ImplicitIdentity, EveryCurveViewAndIntervalTracesAsBefore)
{
    for (const Tview& v : views)
        for (const int interval : {1, 2, 3, 10, 17}) {
            set_view(v.width, v.height, v.x_min, v.x_max, v.y_min, v.y_max);
            form.implicit_scan_interval = interval;
            for (const std::string& curve : curves) {
                SCOPED_TRACE(curve + " in " + std::to_string(v.width) + "x" + std::to_string(v.height) + " from " +
                             std::to_string(static_cast<double>(v.x_min)) + " interval " +
                             std::to_string(interval));
                expect_same(curve);
            }
        }
    // The table traces curves, not only empty views.
    EXPECT_GT(traced_points, 20000);
}

// A circle smaller than a cell round a cell corner: the one corner inside
// is the only one of its sign, so the first cell that meets the circle is
// crossed on two edges and the branch starts on the edge tried first.
struct Tblob {
    Tview view;
    int interval;
    std::string x, y; // the centre, on a corner of the cells
    std::string r2;   // the square of the radius, a third of a cell or less
    const char* where;
};

std::string blob_notation(const Tblob& b, bool negative_inside)
{
    const std::string distance = "(x-(" + b.x + "))^[2]+(y-(" + b.y + "))^[2]";
    return negative_inside ? distance + "=" + b.r2 : b.r2 + "=" + distance;
}

TEST_F(ImplicitIdentity, ACurveWithinACellStartsAsBefore)
{
    // Cells of 1/8 on pixels of 1/64, and cells of 3/128 in a view shifted
    // by a fraction of a cell.
    const Tview whole{512, 512, -4, 4, -4, 4};
    const Tview shifted{640, 480, -2.3L, 2.7L, -1.6L, 2.15L};
    const std::vector<Tblob> blobs = {
        {whole, 8, "-4", "4", "0.0009765625", "the top left corner of the view"},
        {whole, 8, "0", "4", "0.0009765625", "the top edge"},
        {whole, 8, "-4", "0", "0.0009765625", "the left edge"},
        {whole, 8, "1", "1", "0.0009765625", "inside"},
        {whole, 8, "0", "-4", "0.0009765625", "the bottom edge"},
        {whole, 8, "4", "0", "0.0009765625", "the right edge"},
        {whole, 8, "4", "-4", "0.0009765625", "the bottom right corner of the view"},
        {whole, 1, "-4", "4", "0.0000152587890625", "the top left corner of the view"},
        {whole, 1, "0.5", "-1", "0.0000152587890625", "inside"},
        {whole, 1, "-1", "-4", "0.0000152587890625", "the bottom edge"},
        {whole, 1, "4", "1.5", "0.0000152587890625", "the right edge"},
        {whole, 1, "4", "-4", "0.0000152587890625", "the bottom right corner of the view"},
        {shifted, 3, "-2.3", "2.15", "0.00006103515625", "the top left corner of the view"},
        {shifted, 3, "-1.3625", "2.15", "0.00006103515625", "the top edge"},
        {shifted, 3, "-2.3", "1.68125", "0.00006103515625", "the left edge"},
        {shifted, 3, "-1.3625", "1.68125", "0.00006103515625", "inside"},
        {shifted, 3, "-1.3625", "-1.6", "0.00006103515625", "the bottom edge"},
    };
    for (const Tblob& b : blobs) {
        set_view(b.view.width, b.view.height, b.view.x_min, b.view.x_max, b.view.y_min, b.view.y_max);
        form.implicit_scan_interval = b.interval;
        for (const bool negative_inside : {true, false}) {
            const std::string curve = blob_notation(b, negative_inside);
            SCOPED_TRACE(curve + " at " + b.where + " interval " + std::to_string(b.interval));
            const int before = traced_points;
            expect_same(curve);
            EXPECT_GT(traced_points, before) << "nothing traced";
        }
    }
}

TEST_F(ImplicitIdentity, StepLengthsAsBefore)
{
    for (const extended step : {0.5L, 1.0L, 5.0L}) {
        form.implicit_step_length = step;
        for (const std::string& curve : curves) {
            SCOPED_TRACE(curve + " step " + std::to_string(static_cast<double>(step)));
            expect_same(curve);
        }
    }
}

TEST_F(ImplicitIdentity, AStoppedScanStopsAsBefore)
{
    // Declining to grow ends the whole scan in the first branch, growing
    // goes on: both as before.
    script.expect_question(growth_question, platform::mrNo).expect_question(growth_question, platform::mrNo);
    expect_same("x*y=1", 100, false);
    script.verify();
    // Four growths in each trace.
    for (int i = 0; i < 8; ++i)
        script.expect_question(growth_question, platform::mrYes);
    expect_same("x*y=1", 300, false);
    script.verify();
}

} // namespace

namespace {

// Curves whose sums make many passes: plotted as the command plots them,
// within the wait, they trace whole and as before (the trace drawn again
// from its stored points in copy mode puts down the same pixels).
TEST_F(ImplicitIdentity, LongSumsWithinTheWaitTraceWholeAsBefore)
{
    struct Case {
        int width, height, interval;
    };
    const std::string circle = "x^[2]+y^[2]={sum}[k=1][2000](4/2000)";
    for (const Case c : {Case{800, 600, 10}, Case{400, 300, 2}}) {
        SCOPED_TRACE("interval " + std::to_string(c.interval));
        set_view(c.width, c.height, -6, 6, -4, 4);
        form.implicit_scan_interval = c.interval;
        const Ttrace now = run(circle, [this](tpointset& g) { form.general_plot(g, 0); });
        const Ttrace before = run(circle, [this](tpointset& g) { reference::implicit_trace(form, g); });
        ASSERT_GT(before.x.size(), 200u);
        EXPECT_EQ(now.x.size(), before.x.size());
        EXPECT_EQ(first_difference(now.x, before.x), -1) << "x";
        EXPECT_EQ(first_difference(now.y, before.y), -1) << "y";
        EXPECT_EQ(now.links, before.links);
        EXPECT_TRUE(now.picture == before.picture) << "the pictures differ";
    }
}

} // namespace

namespace {

// A number as the glyph notation writes it: fixed digits, no exponent.
std::string fixed(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

constexpr double degree = 3.14159265358979 / 180;

// An ellipse about (0.3, 0.2) with semi-axes a and b pixels of 1/64, its
// first axis turned by the angle from the x axis.
std::string ellipse_notation(double a, double b, double degrees)
{
    const double pixel = 1.0 / 64, c = std::cos(degrees * degree), s = std::sin(degrees * degree);
    const std::string along = "((x-0.3)*" + fixed(c, 12) + "+(y-0.2)*" + fixed(s, 12) + ")^[2]";
    const std::string across = "((y-0.2)*" + fixed(c, 12) + "-(x-0.3)*" + fixed(s, 12) + ")^[2]";
    return along + "*" + fixed(1 / (a * a * pixel * pixel), 6) + "+" + across + "*" +
           fixed(1 / (b * b * pixel * pixel), 6) + "=1";
}

// Loops a few steps round, under 2 px across: the pass comes back within
// reach of its start along the other side, where only the distance itself
// (not the larger of its components) tells whether it may close there.
TEST_F(ImplicitIdentity, ThinClosedEllipsesCloseAsBefore)
{
    set_view(512, 512, -4, 4, -4, 4);
    form.implicit_scan_interval = 1;
    struct Tellipse {
        double a, b, degrees; // pixels, from the x axis
    };
    const Tellipse ellipses[] = {
        {3, 1, 0}, {3.5, 1, 0}, {3, 1, 45}, {4, 1, 30}, {4, 1, 65}, {3, 0.8, 50}, {2.5, 0.6, 65},
    };
    for (const Tellipse& e : ellipses) {
        const std::string curve = ellipse_notation(e.a, e.b, e.degrees);
        SCOPED_TRACE(curve);
        const int before = traced_points;
        expect_same(curve);
        EXPECT_GT(traced_points, before) << "nothing traced";
    }
}

struct Tline_pair {
    Tview view;
    double degrees; // the lines' normal from the pixel x axis, towards the pixel y axis
    double gap;     // pixels from the first line to the second, along the normal
    const char* scales;
};

// Two parallel lines gap pixels apart: pixel (X, Y) lies on the first when
// X cos t + Y sin t = k and on the second at k + gap.
std::string line_pair_notation(const Tline_pair& p, double k)
{
    const Tview& v = p.view;
    const double pw = static_cast<double>(v.x_max - v.x_min) / v.width;
    const double ph = static_cast<double>(v.y_max - v.y_min) / v.height;
    const double t = p.degrees * degree;
    const std::string u = "(x-(" + fixed(static_cast<double>(v.x_min), 9) + "))*" + fixed(std::cos(t) / pw, 9) +
                          "+((" + fixed(static_cast<double>(v.y_max), 9) + ")-y)*" + fixed(std::sin(t) / ph, 9);
    return "(" + u + "-" + fixed(k, 6) + ")*(" + u + "-" + fixed(k + p.gap, 6) + ")=0";
}

// Roots on the second line whose pixel, truncated, comes within the limit
// of the first line are dropped and the others start its branch, whatever
// the scales; both lines are drawn from the top of the view to the bottom.
TEST_F(ImplicitIdentity, TwoLinesCloseTogetherAsBefore)
{
    const double k = 250.3;
    const Tline_pair pairs[] = {
        {{600, 400, -3, 3, -2, 2}, 10, 4.9, "equal scales"},
        {{600, 400, -3, 3, -0.02L, 0.02L}, 20, 4.9, "pixels 100 times as wide as high"},
        {{600, 400, -3, 3, -0.02L, 0.02L}, 30, 4.9, "pixels 100 times as wide as high"},
        {{600, 400, -3, 3, -0.02L, 0.02L}, 20, 4.6, "pixels 100 times as wide as high"},
    };
    for (const Tline_pair& p : pairs) {
        const Tview& v = p.view;
        set_view(v.width, v.height, v.x_min, v.x_max, v.y_min, v.y_max);
        form.implicit_scan_interval = 10;
        const std::string curve = line_pair_notation(p, k);
        SCOPED_TRACE(curve + " with " + p.scales);
        expect_same(curve);
        const Ttrace now = run(curve, [this](tpointset& g) { form.xy(g); });
        // Every row of pixels holds a drawn pixel within 2 of each line.
        const double t = p.degrees * degree;
        for (const double offset : {0.0, p.gap}) {
            int rows_missed = 0;
            for (int row = 1; row + 1 < v.height; ++row) {
                const double centre = (k + offset - (row + 0.5) * std::sin(t)) / std::cos(t);
                bool drawn = false;
                for (int column = static_cast<int>(centre) - 2; column <= static_cast<int>(centre) + 2; ++column)
                    drawn = drawn || (column >= 0 && column < v.width &&
                                      (now.picture.pixel(column, row) & 0xFFFFFF) != 0xFFFFFF);
                rows_missed += drawn ? 0 : 1;
            }
            EXPECT_EQ(rows_missed, 0) << "the line " << offset << " px along is not drawn whole";
        }
    }
}

} // namespace
