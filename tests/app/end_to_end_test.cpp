// The road of one request: the tool bar's new-equation button, y = sin(x)
// built with the entry window's own buttons and keys, Enter, and the curve on
// the main window's picture; then editing it into y = cos(x) and deleting it.
#include "app/main_window.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "main_window_fixture.h"
#include "support/recording_canvas.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Colour;

class EndToEnd : public support::MainWindowTest {
protected:
    Colour pixel(int x, int y) { return form->canvas().pixel(x, y); }
    int column(extended x)
    {
        int out = 0;
        return form->screenx(x, out);
    }
    int row(extended y)
    {
        int out = 0;
        return form->screeny(y, out);
    }

    // y = f(x) through the entry window: the y key, the "=" button, the
    // function's button, the x key and Enter.
    static support::ScriptedDialogs::WindowWork type_equation(std::function<QToolButton*(Tedit_form&)> function,
                                                              bool clear_first)
    {
        return [function, clear_first](QWidget& window) {
            auto& entry = static_cast<Tedit_form&>(window);
            if (clear_first)
                QTest::keyClick(&entry, Qt::Key_Backspace, Qt::ControlModifier);
            QTest::keyClick(&entry, Qt::Key_Y);
            QTest::mouseClick(entry.equals, Qt::LeftButton);
            QTest::mouseClick(function(entry), Qt::LeftButton);
            QTest::keyClick(&entry, Qt::Key_X);
            QTest::keyClick(&entry, Qt::Key_Return);
        };
    }

    // Pixels of the picture at stored samples of the graph lie in its pen's
    // colour, where no other drawing covers them.
    void expect_curve_at_samples(const tpointset& graph, const std::vector<int>& samples)
    {
        for (int i : samples) {
            SCOPED_TRACE("sample " + std::to_string(i));
            const extended x = (*graph.x_values)[i];
            const extended y = (*graph.y_values)[i];
            EXPECT_EQ(pixel(column(x), row(y)), graph.pen.colour)
                << support::pixel_map(form->image(), QRect(column(x) - 3, row(y) - 3, 7, 7));
        }
    }
};

TEST_F(EndToEnd, NewEquationFromTheToolBarIsPlotted)
{
    support::ScriptedDialogs script;
    script.expect_modal("Tedit_form", type_equation([](Tedit_form& e) { return e.sin; }, false));
    QTest::mouseClick(form->SpeedButton14, Qt::LeftButton);
    script.verify();
    idle_until_done();

    ASSERT_EQ(form->pointsets.count(), 1);
    tpointset& graph = form->pointsets[0];
    ASSERT_NE(graph.formula, nullptr);
    EXPECT_EQ(graph.formula->formula_kind, formula_kind::y_of_x);
    // One sample per pixel column of the 800-pixel-wide window, both edges included.
    ASSERT_EQ(form->client_width(), 800);
    ASSERT_EQ(graph.x_values->size, 801);
    for (int i : {0, 200, 400, 800})
        EXPECT_NEAR(static_cast<double>((*graph.y_values)[i]),
                    std::sin(static_cast<double>((*graph.x_values)[i])), 1e-12);

    // The label box: 5 pixels inside the outer width, 60 from the top.
    const Tbox& box = graph.formula->box;
    EXPECT_EQ(box.top, 60);
    EXPECT_EQ(box.left, form->frameGeometry().width() - box.width - 5);
    EXPECT_EQ(pixel(box.left, box.top), platform::clRed); // the fitting graph's frame
    EXPECT_GT(support::count_colour(form->image(), graph.pen.colour,
                                    QRect(box.left + 1, box.top + 1, box.width - 2, box.height - 2)),
              0);

    expect_curve_at_samples(graph, {60, 150, 333, 520, 700});
    // Off the curve the paper is plain.
    EXPECT_EQ(pixel(column(-3), row(2)), platform::clWhite);
    EXPECT_EQ(pixel(column(1.5L), row(-2)), platform::clWhite);
}

TEST_F(EndToEnd, EditingIntoCosineReplotsAndDeletingRemovesIt)
{
    {
        support::ScriptedDialogs script;
        script.expect_modal("Tedit_form", type_equation([](Tedit_form& e) { return e.sin; }, false));
        QTest::mouseClick(form->SpeedButton14, Qt::LeftButton);
    }
    idle_until_done();
    ASSERT_EQ(form->pointsets.count(), 1);
    const Tbox label = form->pointsets[0].formula->box;

    {
        support::ScriptedDialogs script;
        script.expect_modal("Tedit_form", type_equation([](Tedit_form& e) { return e.cos; }, true));
        form->popup_graph = 0;
        form->EditFormula1->trigger();
    }
    idle_until_done();
    ASSERT_EQ(form->pointsets.count(), 1);
    tpointset& graph = form->pointsets[0];
    EXPECT_EQ(graph.formula->formula_kind, formula_kind::y_of_x);
    ASSERT_EQ(graph.x_values->size, 801);
    for (int i : {0, 300, 800})
        EXPECT_NEAR(static_cast<double>((*graph.y_values)[i]),
                    std::cos(static_cast<double>((*graph.x_values)[i])), 1e-12);
    expect_curve_at_samples(graph, {60, 150, 333, 520, 700});
    // The old sine curve is gone: at x = -pi/2 sine is -1, cosine 0.
    EXPECT_EQ(pixel(column(-1.5707963267948966L), row(-1)), platform::clWhite);
    // The label stays where it was.
    EXPECT_EQ(graph.formula->box.left, label.left);
    EXPECT_EQ(graph.formula->box.top, label.top);

    form->popup_graph = 0;
    form->Delete1->trigger();
    idle_until_done();
    EXPECT_EQ(form->pointsets.count(), 0);
    EXPECT_EQ(form->fit_pointset, nullptr);
    EXPECT_EQ(pixel(label.left, label.top), platform::clWhite);
    EXPECT_EQ(support::count_colour(form->image(), form->graph_pen.colour), 0);
}

} // namespace
