#include "tools/tangent.h"

#include "app/main_window.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The default view in a client area of 800 x 600: x -6 .. 6 over columns
// 10 .. 790, y 4 .. -4 over rows 64 .. 571; (0, 0) is pixel (400, 317).
class LineClipping : public ::testing::Test {
protected:
    LineClipping()
    {
        qputenv("HOME", home.path().toUtf8());
        form.create();
        form.set_client_size(800, 600);
        form.compute_plot_size();
    }
    QTemporaryDir home;
    TForm2 form;
};

TEST_F(LineClipping, ScreenEndsOfSegments)
{
    struct Case {
        const char* name;
        extended x1, y1, x2, y2;
        bool visible;
        int sx1, sy1, sx2, sy2;
    };
    const Case cases[] = {
        {"inside", 0, 0, 1, 1, true, 400, 317, 465, 254},
        {"end 1 left of the view", -10, 0, 0, 0, true, 10, 317, 400, 317},
        {"end 2 right of the view", 0, 0, 10, 0, true, 400, 317, 790, 317},
        {"across the view", -10, 0, 10, 0, true, 10, 317, 790, 317},
        {"across, reversed", 10, 0, -10, 0, true, 790, 317, 10, 317},
        {"diagonal across", -10, -10, 10, 10, true, 140, 571, 660, 64},
        {"beside the view", 7, 0, 10, 0, false, 0, 0, 0, 0},
        {"line missing the view", -10, 10, 10, 10, false, 0, 0, 0, 0},
        {"vertical, upwards out of the top", 0, 0, 0, 10, true, 400, 317, 400, 64},
        {"vertical, from above", 0, 10, 0, 0, true, 400, 64, 400, 317},
        {"vertical across", 0, -10, 0, 10, true, 400, 571, 400, 64},
        {"vertical above the view", 0, 5, 0, 10, false, 0, 0, 0, 0},
        {"a point outside", 10, 10, 10, 10, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto leg = Ttangent::make_edge(nullptr, c.x1, c.y1, c.x2, c.y2, form.black_pen, form);
        int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
        ASSERT_EQ(leg->screen_ends(sx1, sy1, sx2, sy2), c.visible);
        if (c.visible) {
            EXPECT_EQ(sx1, c.sx1);
            EXPECT_EQ(sy1, c.sy1);
            EXPECT_EQ(sx2, c.sx2);
            EXPECT_EQ(sy2, c.sy2);
        }
    }
}

TEST_F(LineClipping, EdgesAndAxisLinesJoinTheirCollection)
{
    Tcollection<Ttangent> lines;
    Ttangent& axis = Ttangent::CreateAxis(lines, 0, 0, 1, 1, form.aqua_pen, form);
    EXPECT_EQ(form.maths_error, 0);
    // y = x clipped to the view: (-4, -4) .. (4, 4).
    EXPECT_EQ(std::min(axis.x1, axis.x2), -4);
    EXPECT_EQ(std::max(axis.y1, axis.y2), 4);
    Ttangent::CreateAxis(lines, 0, 10, 1, 10, form.aqua_pen, form);
    EXPECT_EQ(form.maths_error, 1);  // y = 10 misses the view
    Ttangent& edge = Ttangent::CreateEdge(lines, nullptr, 1, 2, 3, 2, form.shape_pen, form);
    EXPECT_EQ(edge.x1, 1);
    EXPECT_EQ(edge.x2, 3);
    EXPECT_EQ(edge.line_error, 0);
    EXPECT_EQ(edge.pen, form.shape_pen);
    EXPECT_EQ(lines.count(), 3);
    EXPECT_EQ(edge.index(), 2);
    Ttangent& point = Ttangent::CreateEdge(lines, nullptr, 1, 2, 1, 2, form.shape_pen, form);
    EXPECT_EQ(point.line_error, 1);
}

} // namespace
