// A full recalculation draws each graph once where nothing can be seen in between: the
// window, the exported picture and the printed page are those of the drawing as it goes
// followed by the drawing of the stored points, pixel for pixel, for every kind of graph;
// and a question asked halfway through a trace sees the curve as far as it has come.
#include "app/main_window.h"
#include "app/main_window_fixture.h"
#include "app/pointset.h"
#include "files/picture_render.h"
#include "formula/formula.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "support/glyph_notation.h"
#include "support/recording_canvas.h"

#include <QImage>
#include <QPrinter>
#include <QRegion>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture for whole recalculations. Each test prints into print.pdf at 72 dots an inch with
// full-page printing, so the printed canvas can be compared pixel by pixel.
class RecalculationPicture : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform::Printer& p = platform::printer();
        p.set_output_file(home.filePath("print.pdf"));
        p.set_resolution(72);
        p.qprinter().setFullPage(true);
    }

    void TearDown() override
    {
        // Tests switch hold_allowed through recalculate or directly, so it is set back to true
        // before the base tear-down.
        form->canvas().hold_allowed = true;
        MainWindowTest::TearDown();
    }

    Tformula* formula(const std::string& notation, int kind)
    {
        auto* f = new Tformula(0, 0, 20, form, form, &form->variables, form);
        set_formula(*f, notation);
        // The kind is set before compile, and compile must report error 0 for each notation the
        // tests use.
        f->formula_kind = static_cast<std::uint8_t>(kind);
        int err = -1;
        f->compile(err);
        EXPECT_EQ(err, 0) << notation;
        return f;
    }

    tpointset& plot(const std::string& notation, int kind = formula_kind::y_of_x,
                    platform::Pen pen = platform::Pen{})
    {
        // A default-constructed pen stands for "no pen given" and is replaced by the form's graph
        // pen. A caller therefore cannot plot with a literally default pen.
        if (pen == platform::Pen{})
            pen = form->graph_pen;
        form->new_pointset(formula(notation, kind), nullptr, pen);
        return form->pointsets[form->pointsets.count() - 1];
    }

    tpointset& plot_pair(const std::string& x, const std::string& y, extended t_min, extended t_max)
    {
        tpointset& first = tpointset::Create(form->pointsets, form->array_initial_size, form->array_increment,
                                             form->graph_pen, true);
        first.formula = formula(x, formula_kind::parametric_x);
        first.t_min = t_min;
        first.t_max = t_max;
        tpointset& second = tpointset::CreatePartner(form->pointsets, form->graph_pen);
        second.formula = formula(y, formula_kind::parametric_y);
        // The two pointsets are linked both ways, x to its y partner and y back to its first,
        // before the pair is handed to new_parametric_pointset.
        first.partner = &second;
        second.first_of_pair = &first;
        form->new_parametric_pointset(first, false);
        return first;
    }

    // The current first-order equation with its direction field shown.
    tpointset& equation(const std::string& notation)
    {
        form->show_tangent_field = true;
        tpointset& g = plot(notation, formula_kind::first_order_de);
        // Making the new graph the form's de_pointset is what shows the direction field.
        form->de_pointset = &g;
        return g;
    }

    struct Pictures {
        QImage screen, exported, printed;
    };

    // A full recalculation, drawing as it goes or not, and the pictures it leaves.
    Pictures recalculate(bool hold_allowed)
    {
        // With hold_allowed false, the graphs are drawn as the recalculation goes. With it true,
        // drawing may be held until the plot ends.
        form->canvas().hold_allowed = hold_allowed;
        {
            support::ScriptedDialogs script;
            script.allow_information_boxes();
            // Any information boxes the recalculation raises are answered, so that the pictures
            // are taken afterwards.
            form->refresh_calc(false);
        }
        Pictures p;
        p.screen = form->canvas().image().copy();
        platform::Bitmap bitmap;
        render_picture(*form, bitmap);
        p.exported = bitmap.image().convertToFormat(QImage::Format_RGB32);
        {
            support::ScriptedDialogs script;
            script.allow_information_boxes();
            form->Print1->trigger();
            // The print must raise no information box; otherwise the printed picture would not be
            // a full page.
            EXPECT_TRUE(script.information_boxes().empty());
        }
        p.printed = platform::printer().canvas().image().convertToFormat(QImage::Format_RGB32);
        return p;
    }

    // The recalculation with held drawing against the one drawing as it goes.
    void expect_pictures_as_drawn_twice()
    {
        // The drawing-as-it-goes run comes first, and the held run must then match it on screen,
        // in the exported bitmap and on the printed page.
        const Pictures twice = recalculate(false);
        const Pictures once = recalculate(true);
        EXPECT_EQ(support::image_difference(once.screen, twice.screen), "") << "screen";
        EXPECT_EQ(support::image_difference(once.exported, twice.exported), "") << "export";
        EXPECT_EQ(support::image_difference(once.printed, twice.printed), "") << "print";
        // The pictures hold the graphs at all.
        EXPECT_GT(support::pixels_not(once.screen, platform::clWhite).size(), 0u);
        // Held drawing ends with the plot.
        EXPECT_FALSE(form->canvas().drop_drawing);
    }
};

// Forward declaration needed because Document's make function takes a RecalculationDocuments
// before the class is defined.
class RecalculationDocuments;

struct Document {
    const char* name;
    std::function<void(RecalculationDocuments&)> make;
};

// The using-declarations make the protected plot helpers public, and main() exposes the form, so
// the lambdas in documents, outside the class, can build each document.
class RecalculationDocuments : public RecalculationPicture, public ::testing::WithParamInterface<Document> {
public:
    using RecalculationPicture::equation;
    using RecalculationPicture::plot;
    using RecalculationPicture::plot_pair;
    TForm2& main() { return *form; }
};

TEST_P(RecalculationDocuments, PicturesAreThoseOfTheDrawingAsItGoesAndAgain)
{
    GetParam().make(*this);
    ASSERT_GT(form->pointsets.count(), 0);
    expect_pictures_as_drawn_twice();
}

platform::Pen pen_of(platform::Colour c, int width = 1, platform::PenStyle style = platform::psSolid,
                     platform::PenMode mode = platform::pmCopy)
{
    // Defaults give a solid pen of width 1 that copies its colour onto the canvas.
    return platform::Pen{c, width, style, mode};
}

using R = RecalculationDocuments;

// Each entry's name becomes the test name's suffix at instantiation. Names are letters and
// underscores only, as gtest requires.
const Document documents[] = {
    {"explicit", [](R& t) {
         t.plot("y={sin}x");
         t.plot("y=[1]/[x]", formula_kind::y_of_x, pen_of(platform::clRed, 3));
         t.plot("y={root}[][x^[2]-1]", formula_kind::y_of_x, pen_of(platform::clBlue, 1, platform::psDot));
         t.plot("x={sin}y", formula_kind::x_of_y, pen_of(platform::clGreen, 2));
         t.plot("x=[1]/[y]", formula_kind::x_of_y, pen_of(platform::clPurple, 1, platform::psDash));
     }},
    {"explicit_as_a_pupil_enters_them", [](R& t) {
         for (const char* notation : {"y={tan}x", "y={sin}([1]/[x])", "y={ln}x", "y=x^[3]-x", "y={abs}[x]",
                                      "y=[x]/[{abs}[x]]", "y={ln}(x-100)"})
             t.plot(notation);
     }},
    {"pens_that_change_with_the_pixel", [](R& t) {
         // These pens use xor, not-xor and not-copy modes, so each pixel they draw depends on what
         // was already there.
         t.plot("y=x^[2]-2", formula_kind::y_of_x, pen_of(platform::clRed, 1, platform::psSolid, platform::pmXor));
         t.plot("y={sin}x", formula_kind::y_of_x, pen_of(platform::clBlue, 2, platform::psSolid, platform::pmNotXor));
         t.plot("y=x", formula_kind::y_of_x, pen_of(platform::clGreen, 1, platform::psSolid, platform::pmNotCopy));
     }},
    {"parametric", [](R& t) {
         // check_loops is turned off so these graphs raise no closed-loop question. The last test
         // below turns it on to get that question.
         t.main().check_loops = false;
         t.plot_pair("x={cos}t", "y={sin}(2t)", -10, 10);
         t.plot_pair("x=t", "y=[1]/[t]", -5, 5);
     }},
    {"polar", [](R& t) {
         t.main().check_loops = false;
         t.plot("R=2+{sin}(5{q})", formula_kind::polar_R);
         t.plot("R=[1]/[{q}-1]", formula_kind::polar_R, pen_of(platform::clRed, 2));
         t.plot("{q}={asin}R", formula_kind::polar_theta, pen_of(platform::clBlue));
     }},
    {"implicit", [](R& t) {
         t.plot("x^[2]+y^[2]=4", formula_kind::implicit);
         t.plot("x*y=1", formula_kind::implicit, pen_of(platform::clRed, 2));
         t.plot("{sin}x+{sin}y=0.5", formula_kind::implicit, pen_of(platform::clBlue));
     }},
    {"shading", [](R& t) {
         t.plot("y<x", formula_kind::y_of_x, pen_of(platform::clGreen));
         t.plot("y>x^[2]-2", formula_kind::y_of_x, pen_of(platform::clRed, 2));
         t.plot("R<2", formula_kind::polar_R, pen_of(platform::clBlue));
     }},
    {"direction_field_with_a_solution", [](R& t) {
         tpointset& g = t.equation("{dydx}=x-y");
         t.main().new_first_diff_soln(g, false, 0, 1);
         tpointset& h = t.plot("{d2ydx2}=-y", formula_kind::second_order_de, pen_of(platform::clRed, 2));
         t.main().new_second_diff_soln(h, false, 0, 2, 0);
         tpointset& k = t.plot("{d2ydx2}=x-{dydx}", formula_kind::second_order_de, pen_of(platform::clBlue));
         t.main().new_second_diff_soln(k, false, 0.5L, -1, 0.7L);
     }},
    {"keep_old_graphs", [](R& t) {
         // With keep_old_graphs on, three solutions are added to the same equation's pointset,
         // taken from de_pointset.
         t.main().keep_old_graphs = true;
         t.equation("{dydx}=x");
         for (extended y0 : {0.0L, 1.0L, -2.0L})
             t.main().new_first_diff_soln(*t.main().de_pointset, false, 0, y0);
     }},
};

// On the screen a graph's joined points may go down as one polyline; a recording canvas
// takes every segment as a call of its own, so the recorded recalculation is the reference.
TEST_P(RecalculationDocuments, ScreenPictureIsThatOfTheGraphsDrawnSegmentBySegment)
{
    GetParam().make(*this);
    ASSERT_GT(form->pointsets.count(), 0);
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    std::vector<std::string> calls;
    // Recording is on for the first recalculation only. The second, unrecorded one must then give
    // the same picture.
    form->canvas().record = &calls;
    form->refresh_calc(false);
    form->canvas().record = nullptr;
    EXPECT_FALSE(calls.empty());
    const QImage by_segments = form->canvas().image().copy();
    form->refresh_calc(false);
    EXPECT_EQ(support::image_difference(form->canvas().image(), by_segments), "");

    // Every pixel a graph's drawing changes is in the screen update.
    form->flush();
    for (int i = 0; i < form->pointsets.count(); ++i) {
        tpointset& g = form->pointsets[i];
        const platform::Pen pen = g.pen;
        // Each graph is redrawn in fuchsia, which the document uses nowhere, so every pixel it
        // touches changes. Its own pen is restored afterwards.
        g.pen.colour = platform::clFuchsia;
        g.draw(*form, *form->screen_canvas);
        g.pen = pen;
    }
    QRegion shown;
    for (const QRect& r : form->pending_update())
        shown += r;
    const QImage after = form->canvas().image();
    int changed = 0, missed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != by_segments.pixel(x, y)) {
                ++changed;
                missed += !shown.contains(QPoint(x, y));
            }
    // changed must be above 0 so the redraws touched the canvas at all, and missed must be 0 so
    // every touched pixel lies in the update region.
    EXPECT_GT(changed, 0);
    EXPECT_EQ(missed, 0);
}

// The name generator returns each document's name, so a failure shows which kind of graph it was.
INSTANTIATE_TEST_SUITE_P(Kinds, RecalculationDocuments, ::testing::ValuesIn(documents),
                         [](const ::testing::TestParamInfo<Document>& info) { return std::string(info.param.name); });

// Answers every question and message, keeping the window's picture as it stood then.
class PictureAtQuestions final : public platform::DialogService {
public:
    // Installs itself as the dialog service and keeps the one it replaced. The destructor puts
    // that one back, so each scope in a test governs its own answers.
    explicit PictureAtQuestions(TForm2& form) : form_(form), previous_(platform::install_dialogs(this)) {}
    ~PictureAtQuestions() override { platform::install_dialogs(previous_); }

    std::vector<QImage> seen;
    // The answer given to every question, yes unless a test changes it.
    int answer = platform::mrYes;

    int show_modal(QWidget&) override { return keep(platform::mrOk); }
    bool end_modal(QWidget&, int) override { return false; }
    int question(const QString&, const QString&) override { return keep(answer); }
    void message(const QString&, const QString&) override { keep(0); }
    void error(const QString&) override { keep(0); }
    void fatal(const QString&) override { keep(0); }
    QString open_file(const platform::FileDialogRequest&) override { return {}; }
    QString save_file(const platform::FileDialogRequest&) override { return {}; }
    // File and printer dialogs are declined, and they store no picture.
    bool printer_setup(QPrinter&) override { return false; }

private:
    int keep(int result)
    {
        // Copies the window's canvas as it stands at the moment the dialog would appear, before
        // the answer lets the drawing go on.
        seen.push_back(form_.canvas().image().copy());
        return result;
    }
    TForm2& form_;
    platform::DialogService* previous_;
};

TEST_F(RecalculationPicture, QuestionHalfwayThroughATraceSeesTheCurveSoFar)
{
    // A circle traced twice round: the closed-loop question comes after the first round.
    form->check_loops = true;
    form->theta_min = 0;
    form->theta_max = 20;
    {
        // Answers any questions raised while the two graphs are added, so that only the
        // recalculations below are counted.
        PictureAtQuestions answers(*form);
        plot("R=2", formula_kind::polar_R);
        plot("y=x");
    }
    std::vector<QImage> at_question[2];
    QImage after[2];
    // Index 0 holds the drawing-as-it-goes run and index 1 the held run, because the bool indexes
    // the arrays.
    for (const bool hold : {false, true}) {
        form->canvas().hold_allowed = hold;
        PictureAtQuestions answers(*form);
        form->refresh_calc(false);
        at_question[hold] = answers.seen;
        after[hold] = form->canvas().image().copy();
    }
    ASSERT_EQ(at_question[0].size(), 1u);
    // Each run asks exactly one question, and the picture at that question must be the same in
    // both modes.
    ASSERT_EQ(at_question[1].size(), 1u);
    EXPECT_EQ(support::image_difference(at_question[1][0], at_question[0][0]), "");
    EXPECT_EQ(support::image_difference(after[1], after[0]), "");
    // The circle is on the window at the question.
    int out = 0;
    // (0, 2) is the top of the circle R = 2. A 41×7 box around it must hold the graph pen's colour
    // in the held run's snapshot, so the curve is already drawn when the question comes.
    const int cx = form->screenx(0, out), cy = form->screeny(2, out);
    EXPECT_GT(support::count_colour(at_question[1][0], form->graph_pen.colour, QRect(cx - 20, cy - 3, 41, 7)), 0);
}

} // namespace
