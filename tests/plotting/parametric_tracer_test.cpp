#include "plot_fixture.h"

#include <QToolButton>

#include <cmath>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;

constexpr extended pi = 3.14159265358979323846L;
const QString loop_question = "Closed loop : Do you wish to stop here";

class ParametricTracer : public PlotFixture {
protected:
    // A parametric pair as the formula commands make it, traced through
    // new_parametric_pointset.
    tpointset& plot_pair(const std::string& x, const std::string& y, extended t_min, extended t_max)
    {
        tpointset& first = tpointset::Create(form.pointsets, form.array_initial_size, form.array_increment,
                                             form.graph_pen, true);
        first.formula = formula(x, formula_kind::parametric_x);
        first.t_min = t_min;
        first.t_max = t_max;
        tpointset& second = tpointset::CreatePartner(form.pointsets, form.graph_pen);
        second.formula = formula(y, formula_kind::parametric_y);
        first.partner = &second;
        second.first_of_pair = &first;
        form.new_parametric_pointset(first, false);
        return first;
    }

    tpointset& plot_circle(extended t_min = -10, extended t_max = 10)
    {
        return plot_pair("x={cos}t", "y={sin}t", t_min, t_max);
    }
};

TEST_F(ParametricTracer, CircleOverTwentyUnitsOfTAsksAtEveryPassOverItsStart)
{
    for (int i = 0; i < 3; ++i)
        script.expect_information_question(loop_question, platform::mrNo);
    tpointset& g = plot_circle();
    script.verify();

    const extended step = 20.0L / 1580;
    EXPECT_EQ(g.param_start, -10);
    EXPECT_EQ(g.param_step, step);
    EXPECT_NEAR(static_cast<double>(g.param_step), 0.0126582, 1e-7);
    ASSERT_EQ(g.x_values->size, 1582);
    ASSERT_EQ(g.t_values->size, 1582);
    extended t = -10;
    for (int i = 0; i < 1582; ++i) {
        ASSERT_EQ((*g.t_values)[i], t) << i; // accumulated from t_min
        ASSERT_NEAR(static_cast<double>((*g.x_values)[i]), std::cos(static_cast<double>(t)), 1e-15) << i;
        ASSERT_NEAR(static_cast<double>((*g.y_values)[i]), std::sin(static_cast<double>(t)), 1e-15) << i;
        t += step;
    }
    std::vector<int> expected_links(1582, -1);
    expected_links.front() = -2;
    expected_links.back() = -3;
    EXPECT_EQ(links(g), expected_links);
    std::vector<int> expected_status(1582, 1);
    expected_status.front() = 6;
    EXPECT_EQ(statuses(g), expected_status);
    EXPECT_FALSE(script.information_box_shown(189));
    EXPECT_FALSE(script.information_box_shown(190));
}

TEST_F(ParametricTracer, YesClosesTheLoopAtThatPass)
{
    // The passes over the start: the sample just after t = -10 + 2 pi k.
    struct Case {
        int passes_declined;
        int points;
        double t_last;
    };
    for (const Case& c : {Case{0, 498, -3.7088608}, Case{1, 994, 2.5696203}, Case{2, 1491, 8.8607595}}) {
        SCOPED_TRACE(c.passes_declined);
        for (int i = 0; i < c.passes_declined; ++i)
            script.expect_information_question(loop_question, platform::mrNo);
        script.expect_information_question(loop_question, platform::mrYes);
        tpointset& g = plot_circle();
        script.verify();
        ASSERT_EQ(g.x_values->size, c.points);
        ASSERT_EQ(g.t_values->size, c.points);
        const int last = c.points - 1;
        EXPECT_NEAR(static_cast<double>((*g.t_values)[last]), c.t_last, 1e-6);
        EXPECT_EQ((*g.links)[last], 0);
        EXPECT_EQ((*g.links)[0], last);
        for (int i = 1; i < last; ++i)
            ASSERT_EQ((*g.links)[i], -1) << i;
        form.pointsets.clear();
    }
}

TEST_F(ParametricTracer, WithoutTheLoopCheckTheCurveIsRetracedOverTheWholeRange)
{
    form.check_loops = false;
    tpointset& g = plot_circle();
    ASSERT_EQ(g.x_values->size, 1582);
    EXPECT_NEAR(static_cast<double>((*g.t_values)[1581]), 10 + 20.0 / 1580, 1e-12);
    EXPECT_EQ((*g.links)[0], -2);
    EXPECT_EQ((*g.links)[1581], -3);
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
}

TEST_F(ParametricTracer, LoopWithinTheLastFiveStepsClosesWithoutAQuestion)
{
    tpointset& g = plot_circle(0, 2 * pi);
    const int n = g.x_values->size;
    ASSERT_GE(n, 1580);
    EXPECT_GE((*g.t_values)[n - 1] + 5 * g.param_step, 2 * pi);
    EXPECT_EQ((*g.links)[n - 1], 0);
    EXPECT_EQ((*g.links)[0], n - 1);
}

TEST_F(ParametricTracer, ALoopNeedsTheCurveToRunAlongItsFirstStep)
{
    // The figure eight x = sin t, y = sin 2t crosses its start at t = pi in
    // another direction (the cosine test refuses it) and comes back along
    // its first step at t = 2 pi.
    script.expect_information_question(loop_question, platform::mrYes);
    tpointset& g = plot_pair("x={sin}t", "y={sin}(2t)", 0, 10);
    script.verify();
    const int n = g.x_values->size;
    ASSERT_GT(n, 2);
    EXPECT_GT((*g.t_values)[n - 1], 2 * pi);
    EXPECT_LE((*g.t_values)[n - 1], 2 * pi + g.param_step);
    EXPECT_EQ((*g.links)[n - 1], 0);
    EXPECT_EQ((*g.links)[0], n - 1);
}

TEST_F(ParametricTracer, StartDirectionProjection)
{
    struct Case {
        extended x1, y1, x2, y2, x, y, expected;
    };
    for (const Case& c : {
             Case{0, 0, 2, 0, 1.5L, 7, 1.5L},    // along the x axis
             Case{0, 0, 3, 4, 3, 4, 5},          // the end itself
             Case{1, 1, 1, 3, 5, -1, -2},        // behind the start
             Case{0, 0, -1, -1, 1, 0, -std::sqrt(0.5L)},
             Case{2, 2, 2, 2, 5, 5, 0},          // no direction
         }) {
        EXPECT_NEAR(static_cast<double>(TForm2::start_direction_projection(c.x1, c.y1, c.x2, c.y2, c.x, c.y)),
                    static_cast<double>(c.expected), 1e-15);
    }
}

TEST_F(ParametricTracer, JumpsKeepTheParameterWithEveryPoint)
{
    // y = 1/t has a pole between two samples; the jump stores three points
    // in place of the sample after it, each with the t it was computed at.
    set_view(800, 600, -6, 6, -300, 300);
    tpointset& g = plot_pair("x=t", "y=[1]/[t]", -9.7L, 10.3L);
    const int n = g.x_values->size;
    EXPECT_EQ(n, 1582 + 2);
    ASSERT_EQ(g.t_values->size, n);
    for (int i = 0; i < n; ++i) {
        ASSERT_NEAR(static_cast<double>((*g.x_values)[i]), static_cast<double>((*g.t_values)[i]), 1e-15) << i;
        if (i > 0) {
            ASSERT_LE((*g.t_values)[i - 1], (*g.t_values)[i]) << i;
        }
    }
    // Around the pole: the sides lie beyond the view and are not joined.
    int i = 0;
    while (i + 1 < n && !((*g.t_values)[i] < 0 && (*g.t_values)[i + 1] > 0))
        ++i;
    ASSERT_LT(i + 1, n);
    EXPECT_GT(std::fabs((*g.y_values)[i]), 300);
    EXPECT_GT(std::fabs((*g.y_values)[i + 1]), 300);
    EXPECT_NE((*g.pen_status)[i + 1], 1);
}

TEST_F(ParametricTracer, FailedSamplesAreSkippedAndBreakThePen)
{
    // x = sqrt t fails for t < 0; y = ln(t - 2) fails for t <= 2.
    tpointset& g = plot_pair("x={root}[][t]", "y={ln}(t-2)", -3, 5);
    const int n = g.x_values->size;
    ASSERT_GT(n, 0);
    EXPECT_GT((*g.t_values)[0], 2);
    EXPECT_LT((*g.t_values)[0], 2 + g.param_step * 1.0001L);
    EXPECT_EQ((*g.pen_status)[0], 6); // the first point is always pen up
    EXPECT_EQ(g.t_values->size, n);

    // y = t, written to fail for |t| < 1: one gap, after which the pen is
    // lifted (the curve keeps its direction across it: no jump test).
    form.pointsets.clear();
    tpointset& h = plot_pair("x=t", "y=t+{root}[][t^[2]-1]-{root}[][t^[2]-1]", -3, 3);
    const std::vector<int> s = statuses(h);
    int breaks = 0;
    for (int k = 0; k < static_cast<int>(s.size()); ++k)
        if (s[static_cast<std::size_t>(k)] == 8) {
            ++breaks;
            EXPECT_GT((*h.t_values)[k], 1);
            EXPECT_GE((*h.t_values)[k] - (*h.t_values)[k - 1], 2);
        }
    EXPECT_EQ(breaks, 1);
}

TEST_F(ParametricTracer, DegenerateRangesEndAfterTheirSamples)
{
    script.allow_information_boxes();
    struct Case {
        extended t_min, t_max;
    };
    for (const Case& c : {Case{1, 1}, Case{1e6L, 1e6L + 1e-12L}}) {
        SCOPED_TRACE(static_cast<double>(c.t_min));
        tpointset& g = plot_pair("x={cos}t", "y={sin}t", c.t_min, c.t_max);
        EXPECT_EQ(g.x_values->size, 1582);
        EXPECT_EQ(g.t_values->size, 1582);
        form.pointsets.clear();
    }
}

TEST_F(ParametricTracer, ReversedRangeTracesNothingAndSaysSo)
{
    script.expect_information_box(189);
    tpointset& g = plot_circle(2, 1);
    EXPECT_EQ(g.x_values->size, 0);
    EXPECT_EQ(g.links->size, 0);
}

TEST_F(ParametricTracer, SmallArraySizesCountAsTwentyOne)
{
    form.check_loops = false;
    for (int size : {20, 5, 0, -3}) {
        SCOPED_TRACE(size);
        form.array_initial_size = size;
        tpointset& g = plot_pair("x=t", "y=0", 0, 1);
        // One step of the whole range, and the sample one step beyond.
        ASSERT_EQ(g.x_values->size, 3);
        EXPECT_EQ((*g.t_values)[0], 0);
        EXPECT_EQ((*g.t_values)[1], 1);
        EXPECT_EQ((*g.t_values)[2], 2);
        form.pointsets.clear();
    }
}

TEST_F(ParametricTracer, PairThatNeverEvaluatesReportsNoPoints)
{
    script.expect_information_box(189);
    tpointset& g = plot_pair("x={ln}(-1-t^[2])", "y=t", -10, 10);
    script.verify();
    EXPECT_EQ(g.x_values->size, 0);
    EXPECT_EQ(g.t_values->size, 0);
    EXPECT_EQ(g.links->size, 0);
    const support::InformationBoxRecord& box = script.information_boxes().at(0);
    EXPECT_EQ(box.message, "No points plotted for parametric equations");
    EXPECT_EQ(box.more_info, "You may need to change the parameter range for the parametric equations.");
    EXPECT_TRUE(box.check_visible);
    EXPECT_EQ(box.check_caption, "Do not show this message again");
    EXPECT_TRUE(form.show_param_no_points);
}

TEST_F(ParametricTracer, CurveMostlyOffScreenNamesTheVisibleRange)
{
    // x = 10 t is inside -6 .. 6 for |t| <= 0.6: from the sample at
    // t = -10 + 743 step up to the first one outside, at -10 + 838 step.
    script.expect_information_box(190);
    tpointset& g = plot_pair("x=10t", "y=0", -10, 10);
    script.verify();
    EXPECT_EQ(g.x_values->size, 1582);
    const support::InformationBoxRecord& box = script.information_boxes().at(0);
    EXPECT_EQ(box.message, "Most of parametric equation graph is off screen area");
    EXPECT_EQ(box.more_info, "It may help to change the paramter range for the parametric equations. The range "
                             "currently displayed is from t= -0.594937 to t= 0.607595");
    EXPECT_EQ(box.check_caption, "Do not display this message again");

    // A curve that shows a quarter of its range or more is not reported.
    form.pointsets.clear();
    plot_pair("x=t", "y=0", -10, 10);
    EXPECT_EQ(script.information_boxes().size(), 1u);
}

TEST_F(ParametricTracer, TickingTheBoxSilencesThatMessageOfParametricGraphsOnly)
{
    script.expect_information_box(190, true);
    plot_pair("x=10t", "y=0", -10, 10);
    script.verify();
    EXPECT_FALSE(form.show_param_off_screen);
    EXPECT_TRUE(form.show_param_no_points);

    form.pointsets.clear();
    plot_pair("x=10t", "y=0", -10, 10); // no box now
    script.verify();

    // The other message of pairs and the polar one still come.
    script.expect_information_box(189).expect_information_box(190);
    plot_pair("x={ln}(-1-t^[2])", "y=t", -10, 10);
    plot("R=10{q}", formula_kind::polar_R);
    script.verify();
    EXPECT_EQ(script.information_boxes().back().message, "Most of polar coordinate graph is off screen area");
}

TEST_F(ParametricTracer, TracedLiveInItsPenAndMadeTheCurrentParametricGraph)
{
    form.graph_pen.colour = platform::clBlue;
    form.SpeedButton31->setEnabled(false);
    script.expect_information_question(loop_question, platform::mrYes);
    tpointset& g = plot_pair("x=3{cos}t", "y=3{sin}t", -10, 10);
    EXPECT_EQ(form.param_pointset, &g);
    EXPECT_TRUE(form.SpeedButton31->isEnabled());
    // general_plot draws nothing after the tracer: the circle on the
    // canvas is the live drawing.
    for (extended a : {0.0L, 1.0L, 2.5L, 4.0L, 5.5L}) {
        const int cx = px(3 * std::cos(a)), cy = py(3 * std::sin(a));
        EXPECT_GT(graph_pixels(cx - 1, cx + 1, cy - 1, cy + 1, platform::clBlue), 0) << static_cast<double>(a);
    }
    EXPECT_EQ(graph_pixels(px(-0.5L), px(0.5L), py(0.5L), py(-0.5L), platform::clBlue), 0);
}

// Answers the loop question with No after moving the window's pen away and
// changing its colour, as a repaint behind the dialog may.
class RepaintBehindQuestion final : public platform::DialogService {
public:
    RepaintBehindQuestion(TForm2& form) : form_(form), previous_(platform::install_dialogs(this)) {}
    ~RepaintBehindQuestion() override { platform::install_dialogs(previous_); }
    RepaintBehindQuestion(const RepaintBehindQuestion&) = delete;
    RepaintBehindQuestion& operator=(const RepaintBehindQuestion&) = delete;

    int questions = 0;

    int question(const QString&, const QString&) override
    {
        ++questions;
        form_.canvas().pen.colour = platform::clGreen;
        form_.canvas().moveto(0, 0);
        return platform::mrNo;
    }
    int show_modal(QWidget& w) override { return previous_->show_modal(w); }
    bool end_modal(QWidget& w, int r) override { return previous_->end_modal(w, r); }
    void message(const QString& t, const QString& c) override { previous_->message(t, c); }
    void error(const QString& t) override { previous_->error(t); }
    void fatal(const QString& t) override { previous_->fatal(t); }
    QString open_file(const platform::FileDialogRequest& r) override { return previous_->open_file(r); }
    QString save_file(const platform::FileDialogRequest& r) override { return previous_->save_file(r); }
    bool printer_setup(QPrinter& p) override { return previous_->printer_setup(p); }

private:
    TForm2& form_;
    platform::DialogService* previous_;
};

TEST_F(ParametricTracer, AfterTheQuestionThePenIsSetAgain)
{
    form.graph_pen.colour = platform::clBlue;
    RepaintBehindQuestion dialogs(form);
    plot_pair("x=3{cos}t", "y=3{sin}t", -10, 10);
    EXPECT_EQ(dialogs.questions, 3);
    EXPECT_FALSE(form.pen_reset_needed);
    // Nothing in the foreign colour, no line from the corner the pen was
    // moved to.
    EXPECT_EQ(graph_pixels(0, 799, 0, 599, platform::clGreen), 0);
    EXPECT_EQ(graph_pixels(0, px(-3.2L), 0, py(3.2L), platform::clBlue), 0);
    EXPECT_EQ(form.canvas().pen.colour, platform::clBlue);
}

TEST_F(ParametricTracer, RecalculationTracesThePairAgain)
{
    form.check_loops = false;
    tpointset& g = plot_circle();
    ASSERT_EQ(g.x_values->size, 1582);
    g.x_values->clear();
    g.y_values->clear();
    g.t_values->clear();
    g.pen_status->clear();
    g.links->clear();
    form.param_pointset = nullptr;
    form.Recalc1Click();
    EXPECT_EQ(g.x_values->size, 1582);
    EXPECT_EQ(g.t_values->size, 1582);
    EXPECT_EQ(form.param_pointset, &g);
    // The y half holds no points of its own.
    EXPECT_FALSE(g.partner->x_values);
}

} // namespace
