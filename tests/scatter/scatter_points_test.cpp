// The scatter layer in its four styles, Fit Screen to Points, Flip, and the
// Scatter menu and buttons of the main window.
#include "app/main_window_fixture.h"
#include "app/startup.h"
#include "plotwindow/papercanvas.h"
#include "scatter/frequency_bars.h"
#include "scatter/scatter_window.h"
#include "support/recording_canvas.h"

#include <QAction>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using support::RecordingCanvas;

class ScatterPoints : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Every test starts with this view unless it calls view again.
        view(800, 600, 0, 100, 0, 100);
    }

    // The plot covers the whole client area, no margin: x * 8, 600 - 6 y.
    void view(int width, int height, extended x_min, extended x_max, extended y_min, extended y_max)
    {
        form->set_client_size(width, height);
        form->setup_axes(0, 0, x_min, x_max, y_min, y_max, 0, 0, 0, form->axes_flags);
    }

    void points(const std::vector<std::pair<extended, extended>>& list)
    {
        // Replaces all scatter points. Both arrays are cleared and filled together, so index i is
        // one point.
        form->scatter_x->clear();
        form->scatter_y->clear();
        for (const auto& [x, y] : list) {
            form->scatter_x->add(x);
            form->scatter_y->add(y);
        }
    }

    std::vector<std::pair<extended, extended>> stored_points() const
    {
        std::vector<std::pair<extended, extended>> list;
        for (int i = 0; i < form->scatter_count(); ++i)
            list.emplace_back((*form->scatter_x)[i], (*form->scatter_y)[i]);
        return list;
    }

    // The layer drawn on a recording canvas; each call without its pen and brush.
    std::vector<std::string> draw()
    {
        // RecordingCanvas keeps each drawing call as text. The full text goes to last_calls for
        // the pen and brush checks.
        RecordingCanvas paper(form->client_width(), form->client_height());
        Tpapercanvas surface{paper.canvas(), true, 1, 1};
        form->draw_all_scatter_points(surface);
        last_calls = paper.calls;
        std::vector<std::string> out;
        for (const std::string& call : paper.calls)
            out.push_back(call.substr(0, std::min({call.find(" pen="), call.find(" brush="), call.find(" font=")})));
        return out;
    }

    int px(extended x) const
    {
        int out = 0;
        // The flag screenx writes into out is ignored; only the pixel is returned.
        return form->screenx(x, out);
    }
    int py(extended y) const
    {
        int out = 0;
        return form->screeny(y, out);
    }
    std::string at(const char* call, extended x, extended y) const
    {
        // Builds the text of a call from its name and the pixel x and y, the form the recorded
        // moveto and lineto calls take.
        return std::string(call) + " " + std::to_string(px(x)) + " " + std::to_string(py(y));
    }

    // Blue pixels in the window's picture.
    int blue_pixels() const { return support::count_colour(form->image(), platform::clBlue); }

    // The full text of the calls from the last draw, including pen, brush and font.
    std::vector<std::string> last_calls;
};

TEST_F(ScatterPoints, APointIsACircleWithItsCentrePixelOrACross)
{
    points({{10, 20}});
    const int x = px(10), y = py(20);
    const std::vector<std::string> circle = draw();
    ASSERT_EQ(circle.size(), 2u);
    // The circle's box runs from 3 pixels left of and above the centre to 4 right of and below it.
    // It is drawn with the pen colour FF0000 and a clear brush.
    EXPECT_EQ(circle[0], "ellipse " + std::to_string(x - 3) + " " + std::to_string(y - 3) + " " +
                             std::to_string(x + 4) + " " + std::to_string(y + 4));
    EXPECT_NE(last_calls[0].find("pen=FF0000,1,solid"), std::string::npos) << last_calls[0];
    EXPECT_NE(last_calls[0].find(",clear"), std::string::npos) << last_calls[0];
    // The centre pixel is set in the same colour as the pen.
    EXPECT_EQ(circle[1], "set_pixel " + std::to_string(x) + " " + std::to_string(y) + " FF0000");

    // With scatter_cross the marker becomes two diagonals over the same box; the second runs from
    // lower left to upper right.
    form->scatter_cross = true;
    const auto n = [](int v) { return std::to_string(v); };
    EXPECT_EQ(draw(), (std::vector<std::string>{
                          "moveto " + n(x - 3) + " " + n(y - 3), "lineto " + n(x + 4) + " " + n(y + 4),
                          "moveto " + n(x - 3) + " " + n(y + 3), "lineto " + n(x + 4) + " " + n(y - 4)}));
}

TEST_F(ScatterPoints, AnOffRangePointDrawsNoMarkerAndBreaksTheLineStyles)
{
    points({{10, 10}, {20, 20}, {500, 30}, {40, 40}, {50, -1}, {60, 60}, {70, 70}});
    // (500, 30) lies right of 0..100 and (50, -1) lies below it, so only five markers are drawn.
    EXPECT_EQ(draw().size(), 2u * 5u) << "five markers of two calls each";

    form->scatter_style = 2;
    // In style 2 an off-range point also breaks the line: the next point starts with moveto, so 40
    // stands alone and 60 starts a new segment.
    EXPECT_EQ(draw(), (std::vector<std::string>{at("moveto", 10, 10), at("lineto", 20, 20), at("moveto", 40, 40),
                                                at("moveto", 60, 60), at("lineto", 70, 70)}));
}

TEST_F(ScatterPoints, TheCumulativeStyleAddsUpYInTheOrderEntered)
{
    points({{30, 1}, {10, 2}, {20, 3}});
    form->scatter_style = 3;
    // Style 3 plots each x against the running total of y in the order entered: 1, then 1 + 2 = 3,
    // then 3 + 3 = 6.
    EXPECT_EQ(draw(), (std::vector<std::string>{at("moveto", 30, 1), at("lineto", 10, 3), at("lineto", 20, 6)}));
    EXPECT_EQ(form->cum_max, 6);
    // The final sum, not the largest one; a full draw starts it again.
    points({{10, 5}, {20, -3}});
    draw();
    // 5 + (-3) = 2, although the first total, 5, was larger.
    EXPECT_EQ(form->cum_max, 2);
}

// Inputs to make_bar_bins and what it must give: the bin count, the origin and the width. Each
// sample x comes with the index bar_bin must return, where -1 means no bin.
struct BinCase {
    const char* name;
    int spacing, plot_width;
    extended x_min, x_max, x_left;
    std::size_t bins;
    extended origin, width;
    std::vector<std::pair<extended, int>> points; // x and its bin (-1 none)
};

TEST(FrequencyBins, TheBinsAndWhereEachPointFalls)
{
    // In the first case, 600 pixels at spacing 10 over 0..60 give 62 bins of width 1, so 61.6
    // still has a bin while 62.6, -0.1 and 1e4000L do not. A spacing of 0 or less acts as 1, the
    // count is capped at 2049, and a left edge of -6.3 moves down to the grid line -7.
    const std::vector<BinCase> cases = {
        {"spacing 10 on 600 pixels", 10, 600, 0, 60, 0, 62, 0, 1,
         {{0.5, 0}, {1.0, 0}, {2.0, 2}, {1.7, 1}, {61.6, 61}, {62.6, -1}, {-0.1, -1}, {1e4000L, -1}}},
        {"spacing 0 counts as 1", 0, 600, 0, 600, 0, 602, 0, 1, {{601.4, 601}, {602.6, -1}}},
        {"a negative spacing counts as 1", -4, 600, 0, 600, 0, 602, 0, 1, {}},
        {"at most 2049 bins", 1, 3000, 0, 3000, 0, 2049, 0, 1, {{2048.6, 2048}, {2049.6, -1}}},
        {"a left edge left of 0 and off the grid", 10, 600, 0, 60, -6.3L, 62, -7, 1, {{-6.2L, 0}, {-7.2L, -1}}},
        {"a left edge on the grid", 10, 600, 0, 60, -6, 62, -6, 1, {{-5.5L, 0}, {-4.5L, 1}}},
        {"no plot width", 10, 0, 0, 60, 0, 2, 0, 0.1L, {{0.1L, 0}}},
    };
    for (const BinCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Tbar_bins bins = make_bar_bins(c.spacing, c.plot_width, c.x_min, c.x_max, c.x_left);
        EXPECT_EQ(bins.counts.size(), c.bins);
        EXPECT_EQ(bins.origin, c.origin);
        EXPECT_NEAR(static_cast<double>(bins.width), static_cast<double>(c.width), 1e-15);
        for (const auto& [x, bin] : c.points)
            EXPECT_EQ(bar_bin(bins, x), bin) << static_cast<double>(x);
    }
}

TEST_F(ScatterPoints, FrequencyBarsCountThePointsAndDrawEveryBinInView)
{
    // 600 pixels for 0 .. 60: 62 bins of width 1 from 0, 60 of them in view.
    view(600, 600, 0, 60, 0, 10);
    // 0.5 and 0.9 share bin 0 and 3.2 falls in bin 3. 61.6 has a bin out of view, and 62.6 and -3
    // fall in none. Only the counts matter, not the y values, so bar_max is 2.
    points({{0.5, 7}, {0.9, 7}, {3.2, 1}, {61.6, 0}, {62.6, 0}, {-3, 0}});
    form->scatter_style = 1;
    const std::vector<std::string> calls = draw();
    EXPECT_EQ(form->bar_max, 2);
    // One rectangle is drawn for each of the 60 bins in view, empty bins included.
    ASSERT_EQ(calls.size(), 60u);
    const auto rectangle = [this](extended left, extended count) {
        return "rectangle " + std::to_string(px(left)) + " " + std::to_string(py(count)) + " " +
               std::to_string(px(left + 1)) + " " + std::to_string(py(0));
    };
    EXPECT_EQ(calls[0], rectangle(0, 2));
    EXPECT_EQ(calls[1], rectangle(1, 0)) << "an empty bin is flat";
    EXPECT_EQ(calls[3], rectangle(3, 1));
    // Bars are filled in the pen colour with a solid brush.
    EXPECT_NE(last_calls[0].find("pen=FF0000,1,solid,copy brush=FF0000,solid"), std::string::npos)
        << last_calls[0];

    // A bar taller than the view is not drawn; the others are.
    points({{0.5, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0},
            {0.5, 0}, {0.5, 0}, {5.5, 0}});
    // Eleven points in bin 0 make a bar of 11, above the view's top of 10. So 59 of the 60
    // rectangles are drawn, yet bar_max still counts the tall bar.
    EXPECT_EQ(draw().size(), 59u);
    EXPECT_EQ(form->bar_max, 11);
}

struct FitCase {
    const char* name;
    int style;
    std::vector<std::pair<extended, extended>> points;
    extended x_min, x_max, y_min, y_max;
};

TEST_F(ScatterPoints, FitScreenToPointsTakesTheRangesFromThePoints)
{
    // For positive points each range starts at 0 rather than at the smallest value, so x 1..5
    // gives 0..5. Frequency bars take y from 0 to the tallest bar: three points at x = 1 give 3.
    // In the fourth case the running totals are 5, 2 and 6, and the y range is -3..6.
    const std::vector<FitCase> cases = {
        {"positive points from 0, no margin", 0, {{1, 2}, {5, 9}, {3, 4}}, 0, 5, 0, 9},
        {"negative minima kept", 0, {{-2, -1}, {4, 3}}, -2, 4, -1, 3},
        {"frequency bars up to the tallest bar", 1, {{1, 50}, {1, 60}, {1, 70}, {4, 1}}, 0, 4, 0, 3},
        {"the cumulative total", 3, {{1, 5}, {2, -3}, {3, 4}}, 0, 3, -3, 6},
        {"a total below the lowest point", 3, {{1, -5}, {2, -6}}, 0, 2, -11, -6},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        view(800, 600, -10, 10, -10, 10);
        points(c.points);
        form->set_scatter_style(c.style); // draws the layer, as the paint does
        form->ScatterScaleButtonClick();
        EXPECT_EQ(form->x_min, c.x_min);
        EXPECT_EQ(form->x_max, c.x_max);
        EXPECT_EQ(form->y_min, c.y_min);
        EXPECT_EQ(form->y_max, c.y_max);
        // x_left must follow the new x_min.
        EXPECT_EQ(form->x_left, form->x_min) << "outer bounds recomputed";
    }
}

TEST_F(ScatterPoints, TheTallestBarFallsWithItsPointsAndFitScreenFollows)
{
    // Bars of 3, 2 and 1 point; the tallest loses its points one by one and
    // each paint finds the tallest bar anew.
    struct Step {
        const char* what;
        std::vector<std::pair<extended, extended>> points;
        std::int32_t tallest;
    };
    const Step steps[] = {
        {"three at x = 1.5", {{1.5L, 0}, {1.5L, 0}, {1.5L, 0}, {5.5L, 0}, {5.5L, 0}, {8.5L, 0}}, 3},
        {"one left at x = 1.5", {{1.5L, 0}, {5.5L, 0}, {5.5L, 0}, {8.5L, 0}}, 2},
        {"one a bar", {{1.5L, 0}, {5.5L, 0}, {8.5L, 0}}, 1},
    };
    form->set_scatter_style(1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        view(800, 600, 0, 10, 0, 10);
        points(step.points);
        // repaint_now recomputes bar_max before Fit Screen reads it.
        form->repaint_now();
        EXPECT_EQ(form->bar_max, step.tallest);
        form->FitScreentoPoints1->trigger();
        EXPECT_EQ(form->y_min, 0);
        EXPECT_EQ(form->y_max, step.tallest);
        // x_max is the largest x, 8.5, at every step.
        EXPECT_EQ(form->x_max, 8.5L);
    }
}

TEST_F(ScatterPoints, FitScreenDoesNothingForOnePointAndLeavesADrawableViewForOneX)
{
    points({{50, 50}});
    // A single point leaves the 0..100 view untouched.
    form->ScatterScaleButtonClick();
    EXPECT_EQ(form->x_min, 0);
    EXPECT_EQ(form->x_max, 100);

    points({{-3, 1}, {-3, 5}, {-3, 2}});
    // All three points share x = -3, so the x range is widened around -3 rather than left empty.
    form->ScatterScaleButtonClick();
    EXPECT_LT(form->x_min, -3);
    EXPECT_GT(form->x_max, -3);
    EXPECT_EQ(form->y_min, 0);
    EXPECT_EQ(form->y_max, 5);
    // out starts at 1, so reading 0 afterwards shows that screenx found -3 inside the view.
    int out = 1;
    const int x = form->screenx(-3, out);
    EXPECT_EQ(out, 0);
    EXPECT_GT(x, 0);
    EXPECT_LT(x, form->client_width());
    // Every point is drawn.
    form->scatter_style = 0;
    // Three markers of two calls each.
    EXPECT_EQ(draw().size(), 6u);
}

TEST_F(ScatterPoints, FlipSwapsXAndYAndTwiceGivesThePointsBack)
{
    const std::vector<std::pair<extended, extended>> before = {{1, 2}, {-3.5L, 4e100L}, {0, 0}};
    points(before);
    form->Flip_x_y_btn->click();
    EXPECT_EQ(stored_points(), (std::vector<std::pair<extended, extended>>{{2, 1}, {4e100L, -3.5L}, {0, 0}}));
    form->Flipxandy1->trigger();
    // Flipping twice gives back the exact values, 4e100 included.
    EXPECT_EQ(stored_points(), before);
}

TEST_F(ScatterPoints, AStyleFromTheMenuOrItsButtonPutsItsButtonDownAndRepaints)
{
    points({{10, 10}, {20, 20}, {30, 30}, {40, 40}});
    form->repaint_now();
    struct StyleCase {
        std::function<void()> choose;
        int style;
        QToolButton* button;
    };
    const std::vector<StyleCase> cases = {
        {[this] { form->FrequencyBars1->trigger(); }, 1, form->Freq_Button},
        {[this] { form->LineGraph1->trigger(); }, 2, form->Line_button},
        {[this] { form->CumulativeyLineGraph1->trigger(); }, 3, form->CumLine_Button},
        {[this] { form->ScatterGraph1->trigger(); }, 0, form->Scatter_button},
        {[this] { form->CumLine_Button->click(); }, 3, form->CumLine_Button},
        {[this] { form->Freq_Button->click(); }, 1, form->Freq_Button},
        {[this] { form->Line_button->click(); }, 2, form->Line_button},
        {[this] { form->Scatter_button->click(); }, 0, form->Scatter_button},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        // The image is filled first, so any blue pixels afterwards can only come from the repaint
        // the command causes.
        form->canvas().fill_rect(form->image().rect());
        c.choose();
        EXPECT_EQ(form->scatter_style, c.style);
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_GT(blue_pixels(), 0) << "the window was repainted";
    }
}

TEST_F(ScatterPoints, TheToolCommandsSetTheirModesAndEraseAShownAreaPath)
{
    struct ToolCase {
        std::function<void()> choose;
        int mode;
        QToolButton* button;
    };
    const std::vector<ToolCase> cases = {
        {[this] { form->EnterPoints1->trigger(); }, 12, form->SpeedButton17},
        {[this] { form->DeletePoints1->trigger(); }, 13, form->SpeedButton39},
        {[this] { form->MovePoints1->trigger(); }, 14, form->SpeedButton40},
        {[this] { form->SpeedButton17->click(); }, 12, form->SpeedButton17},
        {[this] { form->SpeedButton39->click(); }, 13, form->SpeedButton39},
        {[this] { form->SpeedButton40->click(); }, 14, form->SpeedButton40},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // green_shown is set before each command to check that choosing a tool clears it.
        form->reset_arrow();
        form->green_shown = true;
        c.choose();
        EXPECT_EQ(form->tool_mode, c.mode);
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_FALSE(form->green_shown);
    }
}

// Unlike the tool commands, each of these commands leaves green_shown set.
TEST_F(ScatterPoints, StylesFitScreenAndFlipLeaveAShownAreaPath)
{
    points({{10, 10}, {20, 20}});
    const std::vector<std::function<void()>> commands = {
        [this] { form->FrequencyBars1->trigger(); }, [this] { form->Scatter_button->click(); },
        [this] { form->FitScreentoPoints1->trigger(); }, [this] { form->ScatterScaleButton->click(); },
        [this] { form->Flipxandy1->trigger(); },
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        form->green_shown = true;
        commands[i]();
        EXPECT_TRUE(form->green_shown);
    }
    // green_shown is cleared at the end, since the loop left it set.
    form->green_shown = false;
}

TEST_F(ScatterPoints, TheShowButtonAndMenuItemShowTheScatterWindow)
{
    for (const auto& show : std::vector<std::function<void()>>{[this] { form->SpeedButton41->click(); },
                                                             [this] { form->Loadfromclipboard1->trigger(); }}) {
        // The window is hidden before each way of showing it, so its visibility afterwards comes
        // from the command. Both commands clear green_shown as the tool commands do.
        Scatter2Form->hide();
        form->green_shown = true;
        show();
        EXPECT_TRUE(Scatter2Form->isVisible());
        EXPECT_FALSE(form->green_shown);
    }
    Scatter2Form->hide();
}

TEST_F(ScatterPoints, ThePaintDrawsTheLayerOnTheWindow)
{
    points({{50, 50}});
    form->repaint_now();
    // The pixel at the point's centre, masked to its colour bits, must be 0x0000FF.
    EXPECT_EQ(form->image().pixel(px(50), py(50)) & 0xFFFFFF, 0x0000FFu);
    // Erasing the marker leaves the square around it white.
    form->rubout_scatter_point(0);
    EXPECT_EQ(support::count_colour(form->image(), platform::clBlue,
                                    QRect(px(50) - 4, py(50) - 4, 8, 8)),
              0);
}

} // namespace
