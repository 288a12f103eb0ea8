/*
 * Tests of the main window's picture: the paper and axes after start-up, the order in which a
 * repaint draws paper, axes, graphs and label boxes, the renumbering of label boxes by their
 * z-order tags, frame colours by graph state, and label drawings that reuse a kept picture. The
 * Picture fixture builds graphs straight into form->pointsets with add_graph, then calls
 * draw_formula, draw_all_boxes, repaint_now or a menu command. Results are read either as pixels
 * of the screen canvas or as text lines the canvas appends while canvas().record points at a
 * vector. Several tests check a label drawn by draw_formula against draw_label run on the same
 * noise ground, pixel for pixel.
 */
#include "app/box_var.h"
#include "app/label_picture.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "main_window_fixture.h"
#include "plotwindow/papercanvas.h"
#include "support/glyph_notation.h"
#include "support/recording_canvas.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Colour;

// Helpers for the tests below; every graph made here lives in form->pointsets and is freed with
// it.
class Picture : public support::MainWindowTest {
protected:
    // A graph holding a formula of the notation with the given kind; its
    // label box at (left, top) with the z-order number tag.
    tpointset& add_graph(const char* notation, int kind, int left = 300, int top = 200, int tag = -1)
    {
        // The formula is made with new and handed to the graph, which frees it with itself while
        // owns_formula stays true.
        auto* formula = new Tformula(0, 0, form->formula_font_height, form, form, &form->variables, form,
                                     &form->next_tag);
        set_formula(*formula, notation);
        formula->formula_kind = static_cast<std::uint8_t>(kind);
        // The graph is made in form->pointsets, so repaints, draw_all_boxes and refresh_calc all
        // see it.
        tpointset& graph = tpointset::Create(form->pointsets, 16, 16, form->graph_pen, true);
        graph.formula = formula;
        formula->box.left = left;
        formula->box.top = top;
        // A negative tag keeps the number the formula drew from form->next_tag when it was made.
        if (tag >= 0)
            formula->box.tag = tag;
        return graph;
    }

    Colour pixel(int x, int y) { return form->canvas().pixel(x, y); }
    // A one-letter name for v, not taken, with which the formula is laid out
    // as it is now.
    std::string name_as_wide(Tformula& formula, Tvariable& v)
    {
        // Eight numbers per glyph after a fresh layout, so two results are equal only if every
        // glyph's place, size and box are the same.
        const auto geometry = [&] {
            formula.layout();
            std::vector<int> g;
            for (int i = 0; i < formula.hyglif_count; ++i) {
                const Thyglif& h = formula.hyglif_at(i);
                g.insert(g.end(), {h.x, h.y, h.width, h.height, h.box_x, h.box_y, h.box_width, h.box_height});
            }
            return g;
        };
        const std::string old = v.name;
        const std::vector<int> before = geometry();
        // Candidates are tried in order; a name another variable already holds is skipped, and v
        // gets its old name back before returning, so the caller sets the found name itself.
        for (const char c : std::string("bcdeghknopqsuvzABCDEFGHKNOPRSUVXYZ")) {
            const std::string name(1, c);
            if (form->variables.index_of(name) >= 0)
                continue;
            v.set_name(name);
            if (geometry() == before) {
                v.set_name(old);
                return name;
            }
        }
        v.set_name(old);
        ADD_FAILURE() << "no name as wide as " << old;
        return old;
    }
    // Whether a recorded call draws the formula's label: its frame, or its
    // picture drawn again as one copy.
    static bool draws_label(const std::string& call, const Tformula& formula)
    {
        // A recorded call begins with its operation and then its coordinates; a box at (300, 200)
        // matches "rectangle 300 200 ..." or "copy_rect 300 200 ...".
        const std::string at = std::to_string(formula.box.left) + " " + std::to_string(formula.box.top) + " ";
        return call.rfind("rectangle " + at, 0) == 0 || call.rfind("copy_rect " + at, 0) == 0;
    }
    int world_column(extended x)
    {
        // The second argument of screenx and screeny is an out parameter these tests do not read.
        int out = 0;
        return form->screenx(x, out);
    }
    int world_row(extended y)
    {
        int out = 0;
        return form->screeny(y, out);
    }
};

TEST_F(Picture, StartUpShowsTheAxesOnPlainPaper)
{
    // The x axis lies on the row of world y = 0, the y axis on the column of world x = 0.
    const int axis_row = world_row(0);
    const int axis_column = world_column(0);
    // Away from the ticks (every 1 unit at this scale: 800 / 12 pixels).
    const int between_ticks = world_column(2.5L);
    EXPECT_EQ(pixel(between_ticks, axis_row), form->axes_pen.colour);
    EXPECT_EQ(pixel(axis_column, world_row(-2.5L)), form->axes_pen.colour);
    // Points away from both axes, and a few pixels off each axis between ticks, must still be
    // paper white.
    EXPECT_EQ(pixel(between_ticks, world_row(-2.5L)), platform::clWhite);
    EXPECT_EQ(pixel(between_ticks, axis_row + 5), platform::clWhite);
    EXPECT_EQ(pixel(axis_column + 5 + 20, world_row(-1.5L)), platform::clWhite);
}

TEST_F(Picture, PaintPutsThePenBackWhereItWas)
{
    add_graph("y=1", formula_kind::y_of_x);
    // The pen is moved first so that the repaint has a position to put back.
    form->canvas().moveto(123, 45);
    form->repaint_now();
    EXPECT_EQ(form->canvas().pen_pos(), QPoint(123, 45));
}

TEST_F(Picture, PaintDrawsBoxesBeforePaperAndAxes)
{
    tpointset& graph = add_graph("y=1", formula_kind::y_of_x);
    std::vector<std::string> calls;
    // The canvas logs one text line per call only while record is set, and it is cleared before
    // the vector goes out of scope.
    form->canvas().record = &calls;
    form->repaint_now();
    form->canvas().record = nullptr;
    // The label box's frame comes before the axes lines.
    int frame = -1, first_axis = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        if (frame < 0 && draws_label(calls[i], *graph.formula))
            frame = i;
        // Axes lines are taken to be lineto calls with the red pen; the first one marks where the
        // axes start.
        if (first_axis < 0 && calls[i].rfind("lineto", 0) == 0 && calls[i].find("pen=FF0000") != std::string::npos)
            first_axis = i;
    }
    ASSERT_GE(frame, 0);
    ASSERT_GE(first_axis, 0);
    EXPECT_LT(frame, first_axis);
}

TEST_F(Picture, AxesOnlyPaintDrawsNoLayer)
{
    tpointset& graph = add_graph("y=1", formula_kind::y_of_x);
    const Tbox box = graph.formula->box;
    // With axes_only_paint set the repaint leaves out the label layer; it is cleared again so the
    // next repaint draws the yellow frame.
    form->axes_only_paint = true;
    form->repaint_now();
    form->axes_only_paint = false;
    EXPECT_EQ(pixel(box.left, box.top), platform::clWhite);
    form->repaint_now();
    EXPECT_EQ(pixel(graph.formula->box.left, graph.formula->box.top), platform::clYellow);
}

// Boxes are painted from the back (lowest number) to the front and then
// numbered 1, 2, 3 ... in painting order; the front box shows on top.
TEST_F(Picture, FullBoxPaintRenumbersInPaintingOrder)
{
    tpointset& back = add_graph("y=1", formula_kind::y_of_x, 300, 200, 3);
    tpointset& middle = add_graph("y=2", formula_kind::y_of_x, 300, 200, 3);
    tpointset& front = add_graph("y=3", formula_kind::y_of_x, 300, 200, 7);
    tpointset& hidden = add_graph("y=4", formula_kind::y_of_x, 500, 300, 0);
    form->fit_pointset = &back;
    form->de_pointset = &front;

    form->draw_all_boxes(*form->screen_canvas);
    EXPECT_EQ(back.formula->box.tag, 1);
    EXPECT_EQ(middle.formula->box.tag, 2);
    EXPECT_EQ(front.formula->box.tag, 3);
    EXPECT_EQ(pixel(300, 200), platform::clGreen);
    // A box numbered 0 takes no part.
    EXPECT_EQ(hidden.formula->box.tag, 0);
    EXPECT_EQ(pixel(500, 300), platform::clWhite);

    // Pressing a box gives it the counter's value: it comes to the front.
    back.formula->box.tag = form->next_tag++;
    form->draw_all_boxes(*form->screen_canvas);
    EXPECT_EQ(middle.formula->box.tag, 1);
    EXPECT_EQ(front.formula->box.tag, 2);
    EXPECT_EQ(back.formula->box.tag, 3);
    EXPECT_EQ(pixel(300, 200), platform::clRed);
}

TEST_F(Picture, EqualNumbersPaintInScanningOrder)
{
    // The graph's box and the box of variable a both have tag 5; the graph's formula is met first
    // in scanning and so gets 1.
    tpointset& graph = add_graph("y=a", formula_kind::y_of_x, 300, 200, 5);
    auto& a = static_cast<Tbox_var&>(form->variables[variable_index::first_dummy]);
    ASSERT_EQ(a.name, "a");
    ASSERT_TRUE(a.in_use(form->pointsets));
    a.box->tag = 5;
    form->draw_all_boxes(*form->screen_canvas);
    EXPECT_EQ(graph.formula->box.tag, 1);
    EXPECT_EQ(a.box->tag, 2);
    // A variable no graph uses has no box in the picture.
    auto& b = static_cast<Tbox_var&>(form->variables[variable_index::first_dummy + 1]);
    // Variable b's tag is kept as it was, and the inside of its box stays white, since no graph
    // uses b.
    const int b_tag = b.box->tag;
    form->draw_all_boxes(*form->screen_canvas);
    EXPECT_EQ(b.box->tag, b_tag);
    EXPECT_EQ(pixel(b.box->left + 1, b.box->top + 1), platform::clWhite);
}

TEST_F(Picture, BoxNumberedAsAnExistingOneIsStillPainted)
{
    // Two boxes both tagged 1 are numbered 1 and 2, and each still gets its yellow frame.
    tpointset& first = add_graph("y=1", formula_kind::y_of_x, 300, 200, 1);
    tpointset& second = add_graph("y=2", formula_kind::y_of_x, 500, 300, 1);
    form->draw_all_boxes(*form->screen_canvas);
    EXPECT_EQ(first.formula->box.tag, 1);
    EXPECT_EQ(second.formula->box.tag, 2);
    EXPECT_EQ(pixel(300, 200), platform::clYellow);
    EXPECT_EQ(pixel(500, 300), platform::clYellow);
}

// The frame of a label box shows the state of its graph.
TEST_F(Picture, FrameColourByState)
{
    // Bit flags, so one case can combine states, e.g. fit | param = 6.
    enum Current { none = 0, de = 1, fit = 2, param = 4 };
    struct Case {
        const char* what;
        int state;
        bool y_half; // the box drawn is the y half of the pair whose first graph has the state
        Colour frame;
    };
    // From the table: blue (parametric) wins over red (fitting), red wins over green (differential
    // equation), and a y half takes blue from the pair but not red.
    const std::vector<Case> cases = {
        {"plain", none, false, platform::clYellow},
        {"differential equation", de, false, platform::clGreen},
        {"fitting graph", fit, false, platform::clRed},
        {"parametric graph", param, false, platform::clBlue},
        {"y half of the parametric graph", param, true, platform::clBlue},
        {"fitting and parametric", fit | param, false, platform::clBlue},
        {"differential equation and fitting", de | fit, false, platform::clRed},
        {"y half of a fitting graph", fit, true, platform::clYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty list and no current graphs, so only this pair and this
        // state count.
        form->pointsets.clear();
        form->de_pointset = form->fit_pointset = form->param_pointset = nullptr;
        tpointset& first = add_graph("x=t", formula_kind::parametric_x, 100, 100);
        first.pen.colour = platform::clPurple;
        // The partner's teal pen must not show: the y half's formula is drawn in the purple of the
        // pair's first graph.
        tpointset& half = tpointset::CreatePartner(form->pointsets, platform::Pen{platform::clTeal});
        auto* y_formula = new Tformula(0, 0, form->formula_font_height, form, form, &form->variables, form,
                                       &form->next_tag);
        set_formula(*y_formula, "y=t");
        y_formula->formula_kind = formula_kind::parametric_y;
        y_formula->box.left = 300;
        y_formula->box.top = 100;
        half.formula = y_formula;
        first.partner = &half;
        // The pair is linked both ways, from first to half and back, before the state is set.
        half.first_of_pair = &first;
        if (c.state & de)
            form->de_pointset = &first;
        if (c.state & fit)
            form->fit_pointset = &first;
        if (c.state & param)
            form->param_pointset = &first;
        tpointset& drawn = c.y_half ? half : first;
        form->draw_formula(drawn, *form->screen_canvas);
        const Tbox& box = drawn.formula->box;
        EXPECT_EQ(pixel(box.left, box.top), c.frame);
        // Both the top-left and the bottom-right corner of the frame are checked.
        EXPECT_EQ(pixel(box.left + box.width - 1, box.top + box.height - 1), c.frame);
        // The formula in the pen colour of the pair's first graph.
        const QRect inside(box.left + 1, box.top + 1, box.width - 2, box.height - 2);
        EXPECT_GT(support::count_colour(form->image(), platform::clPurple, inside), 0);
        EXPECT_EQ(support::count_colour(form->image(), platform::clTeal, inside), 0);
    }
}

TEST_F(Picture, LabelBoxFitsItsFormula)
{
    tpointset& graph = add_graph("y=1", formula_kind::y_of_x, 300, 200);
    form->draw_formula(graph, *form->screen_canvas);
    const Tformula& formula = *graph.formula;
    // The formula is placed 2 pixels inside the box corner, (300, 200) becoming (302, 202), and
    // the box is then sized to the glyphs' extent with a 2-pixel margin on every side, so it is 4
    // wider and 4 taller.
    EXPECT_EQ(formula.left, 302);
    EXPECT_EQ(formula.top, 202);
    int left = 0, top = 0, height = 0, width = 0;
    formula.range_extent(0, formula.hyglif_count - 1, left, top, height, width);
    EXPECT_EQ(formula.box.left, left - 2);
    EXPECT_EQ(formula.box.top, top - 2);
    EXPECT_EQ(formula.box.width, width + 4);
    EXPECT_EQ(formula.box.height, height + 4);
}

TEST_F(Picture, NoLabelForKeptSolutionOrCopy)
{
    // A kept solution, and a graph that does not own its formula, get no label: both corners stay
    // white.
    tpointset& kept = add_graph("{dydx}=x", formula_kind::first_order_de, 300, 200);
    kept.is_kept_solution = true;
    tpointset& copy = add_graph("y=1", formula_kind::y_of_x, 500, 300);
    copy.owns_formula = false;
    form->draw_formula(kept, *form->screen_canvas);
    form->draw_formula(copy, *form->screen_canvas);
    EXPECT_EQ(pixel(300, 200), platform::clWhite);
    EXPECT_EQ(pixel(500, 300), platform::clWhite);
    copy.owns_formula = true; // it frees the formula with the graph
}

// A label drawn again from its kept picture is the label drawn in full, on
// whatever lies under it, and leaves the canvas as drawing in full leaves it.
TEST_F(Picture, LabelDrawnAgainIsTheLabelDrawnInFull)
{
    // The variable a that the formulas name (the first of that name).
    const int a_index = form->variables.index_of("a");
    // Variable a is made if the list has none, so every formula below can name it.
    Tvariable& a = a_index >= 0 ? form->variables[a_index] : Tvariable::Create(form->variables, "a", false, 1);
    const char* const formulas[] = {
        "y=a{sin}x", "y=[1]/[x+{root}[][x]]", "y=(x+1)^[2]-{abs}[x]", "y={asin}x+{pi}",
        "{dydx}=ax", "{q}=a{sum}[x=1][10]x",
    };
    for (const char* notation : formulas) {
        SCOPED_TRACE(notation);
        // The name and the Greek flag are put back for each formula, since the steps below change
        // them.
        a.set_name("a");
        a.greek = false;
        tpointset& graph = add_graph(notation, formula_kind::y_of_x, 300, 200);
        Tformula& formula = *graph.formula;
        // Each step changes what the label depends on, then draws it on
        // different grounds: in full, then from its picture.
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"first drawing", [] {}},
            {"pen colour", [&] { graph.pen.colour = platform::clPurple; }},
            {"frame of the fitted graph", [&] { form->fit_pointset = &graph; }},
            {"hidden", [&] { formula.shown = false; }},
            {"shown again", [&] { formula.shown = true; }},
            {"box dragged", [&] { formula.box.left += 37, formula.box.top -= 11; }},
            {"variable renamed, as wide as before", [&] { a.set_name(name_as_wide(formula, a)); }},
            {"variable renamed", [&] { a.set_name("ab"); }},
            {"variable Greek", [&] { a.greek = true; }},
            {"larger", [&] { formula.base_size += 9; }},
        };
        // The seed goes up with each drawing, so no two drawings share a noise ground.
        unsigned seed = 1;
        for (const auto& [name, change] : steps) {
            change();
            // Four drawings per step: the later ones are drawn from the kept picture, so both the
            // full and the copied drawing are compared.
            for (const char* drawing : {"after the change", "again", "a third time", "a fourth time"}) {
                SCOPED_TRACE(std::string(name) + ", " + drawing);
                platform::Canvas& canvas = form->canvas();
                canvas.image() = support::noise_image(canvas.width(), canvas.height(), ++seed);
                const QImage ground = canvas.image().copy();
                form->draw_formula(graph, *form->screen_canvas);
                const QImage drawn = canvas.image().copy();
                // The canvas state after draw_formula is kept, to check that draw_label leaves
                // pen, brush, font and pen position the same.
                const platform::Pen pen = canvas.pen;
                const platform::Brush brush = canvas.brush;
                const platform::Font font = canvas.font;
                const QPoint pen_pos = canvas.pen_pos();

                canvas.image() = ground;
                const Tbox& box = formula.box;
                // draw_label on the same ground is the full drawing, with the frame colour
                // draw_formula would pick: red for the fitted graph, else yellow.
                draw_label(formula, QRect(box.left, box.top, box.width, box.height),
                           &graph == form->fit_pointset ? platform::clRed : platform::clYellow,
                           *form->screen_canvas);
                // image_difference gives an empty string when the two images match.
                EXPECT_EQ(support::image_difference(drawn, canvas.image()), "");
                EXPECT_EQ(pen, canvas.pen);
                EXPECT_EQ(brush, canvas.brush);
                EXPECT_EQ(font, canvas.font);
                EXPECT_EQ(pen_pos, canvas.pen_pos());
            }
        }
        // The fitted graph is cleared and this graph freed, so the next formula is alone in the
        // list.
        form->fit_pointset = nullptr;
        form->pointsets.free(form->pointsets.count() - 1);
    }
}

// A label drawn a third time as it was is drawn as one copy of its picture,
// shaping no text, and so again after each change.
TEST_F(Picture, UnchangedLabelIsDrawnAsOneCopy)
{
    // After each change the first two drawings are drawn in full; only the third is recorded.
    tpointset& graph = add_graph("y={sin}x+[1]/[x]", formula_kind::y_of_x, 300, 200);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"first drawing", [] {}},
        {"pen colour", [&] { graph.pen.colour = platform::clPurple; }},
        {"box dragged", [&] { graph.formula->box.left += 23; }},
        {"pen colour again", [&] { graph.pen.colour = platform::clGreen; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        form->draw_formula(graph, *form->screen_canvas);
        form->draw_formula(graph, *form->screen_canvas);
        std::vector<std::string> calls;
        form->canvas().record = &calls;
        form->draw_formula(graph, *form->screen_canvas);
        form->canvas().record = nullptr;
        ASSERT_FALSE(calls.empty());
        // The first recorded call must be the copy of the picture, and no text or frame may be
        // drawn anew.
        EXPECT_EQ(calls.front().rfind("copy_rect ", 0), 0u) << calls.front();
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& c) {
                                    return c.rfind("textout", 0) == 0 || c.rfind("rectangle", 0) == 0;
                                }),
                  0);
    }
}

// Records where the repaint rectangle is shown.
class ShownPlaces : public QObject {
public:
    std::vector<QRect> places;
    // Returning false lets each Show event go on to Shape1.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            places.push_back(static_cast<QWidget*>(watched)->geometry());
        return false;
    }
};

TEST_F(Picture, CleanRepaintsInTilesRowByRow)
{
    // A 250 by 190 client needs 3 columns (0, 100, 200) and 2 rows (0, 100) of 100-pixel tiles;
    // the last column runs past the edge to 300.
    form->set_client_size(250, 190);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->client_width(), 250);
    ASSERT_EQ(form->client_height(), 190);
    ASSERT_NE(form->Shape1, nullptr);
    ShownPlaces shown;
    form->Shape1->installEventFilter(&shown);
    form->Clean1->trigger();
    form->Shape1->removeEventFilter(&shown);
    const std::vector<QRect> expected = {
        QRect(0, 0, 100, 100),   QRect(100, 0, 100, 100),   QRect(200, 0, 100, 100),
        QRect(0, 100, 100, 100), QRect(100, 100, 100, 100), QRect(200, 100, 100, 100),
    };
    EXPECT_EQ(shown.places, expected);
    // Shape1 is hidden again once the last tile is done.
    EXPECT_FALSE(form->Shape1->isVisible());
}

TEST_F(Picture, RefreshBoxRepaintsOnlyItsRectangle)
{
    platform::Canvas& c = form->canvas();
    c.brush = platform::Brush{platform::clBlack, platform::bsSolid};
    // A black square from 400 to 500; refreshing 30 by 30 at 420 makes columns and rows 420 to 449
    // white, so 419 and 450 stay black.
    c.fill_rect(400, 400, 500, 500);
    form->refresh_box(420, 420, 30, 30);
    EXPECT_EQ(pixel(430, 430), platform::clWhite);
    EXPECT_EQ(pixel(419, 430), platform::clBlack);
    EXPECT_EQ(pixel(450, 430), platform::clBlack);
    EXPECT_EQ(pixel(430, 450), platform::clBlack);
    EXPECT_EQ(pixel(449, 449), platform::clWhite);
}

TEST_F(Picture, RefreshMenuRepaintsTheWindow)
{
    tpointset& graph = add_graph("y=1", formula_kind::y_of_x, 300, 200);
    platform::Canvas& c = form->canvas();
    c.brush = platform::Brush{platform::clBlack, platform::bsSolid};
    c.fill_rect(600, 400, 610, 410);
    // The menu's refresh repaints the whole window: the black patch goes white and the label frame
    // is drawn again.
    form->Refresh2->trigger();
    EXPECT_EQ(pixel(605, 405), platform::clWhite);
    EXPECT_EQ(pixel(graph.formula->box.left, graph.formula->box.top), platform::clYellow);
}

TEST_F(Picture, RecalculationPaintsPaperAndAxesFirst)
{
    auto* formula = new Tformula(0, 0, form->formula_font_height, form, form, &form->variables, form,
                                 &form->next_tag);
    set_formula(*formula, "y=1");
    formula->formula_kind = formula_kind::y_of_x;
    int err = 0;
    // The formula is compiled so that new_pointset can trace it; the traced values are then
    // cleared to see refresh_calc trace them again.
    formula->compile(err);
    ASSERT_EQ(err, 0);
    form->new_pointset(formula, nullptr, form->graph_pen);
    ASSERT_EQ(form->pointsets.count(), 1);
    tpointset& graph = form->pointsets[0];
    graph.x_values->clear();
    graph.y_values->clear();
    graph.pen_status->clear();
    graph.links->clear();

    std::vector<std::string> calls;
    form->canvas().record = &calls;
    form->refresh_calc(false);
    form->canvas().record = nullptr;
    EXPECT_FALSE(form->axes_only_paint);
    // Traced again from its formula.
    EXPECT_EQ(graph.x_values->size, 801);
    ASSERT_FALSE(calls.empty());
    // The first call fills the whole client with white paper.
    EXPECT_EQ(calls.front().rfind("fill_rect 0 0 " + std::to_string(client_width) + " " +
                                      std::to_string(client_height) + " brush=FFFFFF",
                                  0),
              0u);
    int last_axis = -1, first_graph = -1, frame = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        const std::string& c = calls[i];
        // last_axis takes the last red lineto and first_graph the first blue one, while frame
        // takes the last call that draws the label.
        if (c.rfind("lineto", 0) == 0 && c.find("pen=FF0000") != std::string::npos)
            last_axis = i;
        if (first_graph < 0 && c.rfind("lineto", 0) == 0 && c.find("pen=0000FF") != std::string::npos)
            first_graph = i;
        if (draws_label(c, *graph.formula))
            frame = i;
    }
    ASSERT_GE(last_axis, 0);
    ASSERT_GE(first_graph, 0);
    EXPECT_LT(last_axis, first_graph);
    // The boxes over the graphs.
    EXPECT_GT(frame, first_graph);
}

// A derivative's bar runs a pixel or a few past its glyph's width, so that a
// label ending in one reaches out of its box at some sizes: drawn again, it
// is drawn in full, the bar's last column with it.
TEST_F(Picture, LabelEndingInADerivativeIsDrawnWhole)
{
    // Counted over every notation and size; at least one must reach out, or the test would not
    // cover the bar.
    int one_column_out = 0; // labels whose drawing reaches one column out of the box
    for (const char* notation : {"y={dydx}", "y=a{dydx}", "{dydx}=x{dydx}"}) {
        for (int size = 8; size <= 40; ++size) {
            SCOPED_TRACE(std::string(notation) + " at size " + std::to_string(size));
            // A fresh graph each time, freed at the end of the loop body, so one label is in the
            // list at a time.
            tpointset& graph = add_graph(notation, formula_kind::y_of_x, 300, 200);
            Tformula& formula = *graph.formula;
            formula.base_size = size;
            platform::Canvas& canvas = form->canvas();
            // Drawn twice alike, the label is drawn from its picture after.
            form->draw_formula(graph, *form->screen_canvas);
            form->draw_formula(graph, *form->screen_canvas);
            // The seed starts from the size, so each size is drawn on its own noise.
            unsigned seed = static_cast<unsigned>(size);
            for (const char* drawing : {"third", "fourth"}) {
                SCOPED_TRACE(std::string(drawing) + " drawing");
                canvas.image() = support::noise_image(canvas.width(), canvas.height(), ++seed);
                const QImage ground = canvas.image().copy();
                form->draw_formula(graph, *form->screen_canvas);
                const QImage drawn = canvas.image().copy();

                canvas.image() = ground;
                const Tbox& box = formula.box;
                draw_label(formula, QRect(box.left, box.top, box.width, box.height), platform::clYellow,
                           *form->screen_canvas);
                EXPECT_EQ(support::image_difference(drawn, canvas.image()), "");
            }
            // Whether the full drawing reaches right of the box, on white.
            canvas.brush = platform::Brush{platform::clWhite, platform::bsSolid};
            canvas.fill_rect(0, 0, canvas.width(), canvas.height());
            const Tbox& box = formula.box;
            draw_label(formula, QRect(box.left, box.top, box.width, box.height), platform::clYellow,
                       *form->screen_canvas);
            const auto inked = [&](int column) {
                return support::count_colour(canvas.image(), platform::clWhite,
                                             QRect(column, box.top, 1, box.height)) < box.height;
            };
            // right is the first column past the box; a label counts when it inks that column and
            // not the one after.
            const int right = box.left + box.width;
            one_column_out += inked(right) && !inked(right + 1) ? 1 : 0;
            form->pointsets.free(form->pointsets.count() - 1);
        }
    }
    // The table holds labels that reach just one column out of their boxes.
    EXPECT_GT(one_column_out, 0);
}

} // namespace
