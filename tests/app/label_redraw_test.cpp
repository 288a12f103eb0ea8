// Drawing every formula label again on the window leaves the picture that
// drawing each of them in full, in collection order, over the same picture
// gives, whatever was drawn on the window since the labels were last drawn.
#include "app/label_picture.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "main_window_fixture.h"
#include "plotwindow/papercanvas.h"
#include "support/glyph_notation.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Colour;

// The window's picture, read without counting as a write.
QImage picture_of(TForm2& form)
{
    return static_cast<const platform::Canvas&>(form.canvas()).image().copy();
}

// What the canvas is left with after drawing.
struct Canvas_state {
    platform::Pen pen;
    platform::Brush brush;
    platform::Font font;
    QPoint pen_pos;
    bool operator==(const Canvas_state&) const = default;
};

Canvas_state state_of(const platform::Canvas& c)
{
    return {c.pen, c.brush, c.font, c.pen_pos()};
}

// The first pixel where the two pictures differ, as text ("" when none).
std::string first_difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

class LabelRedraw : public support::MainWindowTest {
protected:
    tpointset& add_graph(const char* notation, int left, int top)
    {
        auto* formula = new Tformula(0, 0, form->formula_font_height, form, form, &form->variables, form,
                                     &form->next_tag);
        set_formula(*formula, notation);
        formula->formula_kind = formula_kind::y_of_x;
        tpointset& graph = tpointset::Create(form->pointsets, 16, 16, form->graph_pen, true);
        graph.formula = formula;
        formula->box.left = left;
        formula->box.top = top;
        formula->box.tag = form->next_tag++;
        return graph;
    }

    QRect box_of(const tpointset& graph) const
    {
        const Tbox& b = graph.formula->box;
        return QRect(b.left, b.top, b.width, b.height);
    }

    // The picture over which every label is drawn in full in collection
    // order, and the state the canvas is left with.
    QImage drawn_in_full(QImage picture, Canvas_state& left)
    {
        platform::Canvas canvas(picture);
        canvas.pen = form->canvas().pen;
        canvas.brush = form->canvas().brush;
        canvas.font = form->canvas().font;
        canvas.moveto(form->canvas().pen_pos().x(), form->canvas().pen_pos().y());
        Tpapercanvas surface(canvas, true, 1, 1);
        for (int i = 0; i < form->pointsets.count(); ++i) {
            tpointset& graph = form->pointsets[i];
            platform::Colour frame = platform::clYellow;
            if (form->lay_out_label(graph, frame))
                draw_label(*graph.formula, box_of(graph), frame, surface);
        }
        left = state_of(canvas);
        return picture;
    }

    // Every label drawn again on the window equals them drawn in full.
    void expect_labels_as_drawn_in_full(const std::string& what)
    {
        Canvas_state expected_state;
        const QImage expected = drawn_in_full(picture_of(*form), expected_state);
        form->draw_all_formula(*form->screen_canvas);
        EXPECT_EQ(first_difference(picture_of(*form), expected), "") << what;
        EXPECT_TRUE(state_of(form->canvas()) == expected_state) << what;
    }
};

// The labels overlap one another: b and c lie over a, and e lies wholly
// over d; f stands alone. Beside b, a shows in the columns 300 to 320: one
// column of the block of columns from 320 on.
struct Labels {
    tpointset *a, *b, *c, *d, *e, *f;
};

struct Disturbance {
    const char* what;
    std::function<void(TForm2&, Labels&)> draw;
};

TEST_F(LabelRedraw, EveryLabelDrawnAgainIsAsDrawnInFull)
{
    const std::vector<Disturbance> cases = {
        {"nothing drawn", [](TForm2&, Labels&) {}},
        // The first and the last column of a block of columns, and the
        // corners of where a shows.
        {"a pixel at the start of a block of columns", [](TForm2& f, Labels& l) {
             f.screen_canvas->pixel(320, l.a->formula->box.top + 3, platform::clRed);
         }},
        {"a pixel at the end of a block of columns", [](TForm2& f, Labels& l) {
             f.screen_canvas->pixel(319, l.a->formula->box.top + 3, platform::clRed);
         }},
        {"a pixel at the top left of a", [](TForm2& f, Labels& l) {
             f.screen_canvas->pixel(l.a->formula->box.left, l.a->formula->box.top, platform::clRed);
         }},
        {"a pixel where a shows beside b", [](TForm2& f, Labels& l) {
             f.screen_canvas->pixel(l.b->formula->box.left - 1, l.b->formula->box.top + 3, platform::clRed);
         }},
        {"a pixel at the bottom right of where a shows", [](TForm2& f, Labels& l) {
             const Tbox& a = l.a->formula->box;
             f.screen_canvas->pixel(l.b->formula->box.left - 1, a.top + a.height - 1, platform::clRed);
         }},
        {"a pixel at the bottom right of f", [](TForm2& f, Labels& l) {
             const Tbox& b = l.f->formula->box;
             f.screen_canvas->pixel(b.left + b.width - 1, b.top + b.height - 1, platform::clRed);
         }},
        {"a pixel just outside f", [](TForm2& f, Labels& l) {
             const Tbox& b = l.f->formula->box;
             f.screen_canvas->pixel(b.left + b.width, b.top + b.height, platform::clRed);
         }},
        {"a line across the labels", [](TForm2& f, Labels& l) {
             f.screen_canvas->set_pen(platform::clBlue, platform::pmCopy, platform::psSolid, 1);
             f.screen_canvas->moveto(0, l.a->formula->box.top + 6);
             f.screen_canvas->lineto(799, l.c->formula->box.top + 8);
         }},
        {"another fitting graph", [](TForm2& f, Labels& l) { f.fit_pointset = l.b; }},
        {"the labels painted in the other order", [](TForm2& f, Labels&) {
             for (int i = 0; i < f.pointsets.count(); ++i)
                 f.pointsets[i].formula->box.tag = 100 - i;
             f.repaint_now();
         }},
        {"a new label over the others", [](TForm2& f, Labels& l) {
             auto* formula = new Tformula(0, 0, f.formula_font_height, &f, &f, &f.variables, &f, &f.next_tag);
             set_formula(*formula, "y=x+1");
             formula->formula_kind = formula_kind::y_of_x;
             tpointset& graph = tpointset::Create(f.pointsets, 16, 16, f.graph_pen, true);
             graph.formula = formula;
             formula->box.left = l.b->formula->box.left + 4;
             formula->box.top = l.b->formula->box.top + 10;
             f.fit_pointset = &graph;
             f.draw_formula(graph, *f.screen_canvas);
         }},
        {"a label drawn at a new place", [](TForm2& f, Labels& l) {
             l.f->formula->box.left = l.a->formula->box.left + 10;
             l.f->formula->box.top = l.a->formula->box.top + 4;
             f.draw_formula(*l.f, *f.screen_canvas);
         }},
        {"a label drawn again under the others", [](TForm2& f, Labels& l) {
             f.draw_formula(*l.a, *f.screen_canvas);
         }},
        {"a graph freed", [](TForm2& f, Labels& l) { f.free_pointset(*l.b); }},
        {"the picture written past the canvas", [](TForm2& f, Labels& l) {
             f.image().setPixel(l.a->formula->box.left + 3, l.a->formula->box.top + 3, 0xFF0000FFu);
         }},
    };
    for (const Disturbance& c : cases) {
        while (form->pointsets.count() > 0)
            form->free_pointset(form->pointsets[form->pointsets.count() - 1]);
        form->de_pointset = form->fit_pointset = form->param_pointset = nullptr;
        Labels l;
        l.a = &add_graph("y=x^[2]-[1]/[x]", 300, 200);
        l.b = &add_graph("y={sin}x", 321, 212);
        l.c = &add_graph("y=[x]/[2]", 360, 225);
        l.d = &add_graph("y=x", 500, 400);
        l.e = &add_graph("y={cos}(x^[2]+1)", 490, 396);
        l.f = &add_graph("y={abs}[x]", 100, 100);
        form->fit_pointset = l.c;
        // Painted often enough that the labels are copied from their pictures.
        for (int i = 0; i < 4; ++i) {
            form->repaint_now();
            form->draw_all_formula(*form->screen_canvas);
        }
        ASSERT_TRUE(box_of(*l.a).intersects(box_of(*l.b)));
        ASSERT_TRUE(box_of(*l.b).intersects(box_of(*l.c)));
        ASSERT_TRUE(box_of(*l.e).contains(box_of(*l.d)));
        ASSERT_LE(box_of(*l.a).left(), 300);
        ASSERT_GT(box_of(*l.a).right(), 321);
        ASSERT_EQ(box_of(*l.b).left(), 321);
        c.draw(*form, l);
        expect_labels_as_drawn_in_full(c.what);
        // And once more with nothing drawn in between.
        expect_labels_as_drawn_in_full(std::string(c.what) + ", drawn again");
    }
}

// New equations entered through the command, with labels that overlap: the
// picture afterwards is the one that every label drawn again in full over it
// leaves unchanged.
TEST_F(LabelRedraw, NewEquationsLeaveEveryLabelAsDrawnInFull)
{
    const char* const equations[] = {
        "y={sin}x", "y=1/x", "y=x^2", "y={root}x", "y={cos}x", "y=x/3", "y={sin}x",
        "y=x^3]-x", "y=1/x", "y={sin}x", "y=x", "y={cos}x", "y={sin}x",
    };
    int overlapping = 0;
    for (const char* keys : equations) {
        new_equation(keys);
        Canvas_state state;
        const QImage after = picture_of(*form);
        EXPECT_EQ(first_difference(drawn_in_full(after, state), after), "") << keys;
        overlapping = 0;
        for (int i = 1; i < form->pointsets.count(); ++i)
            overlapping += box_of(form->pointsets[i]).intersects(box_of(form->pointsets[i - 1]));
        // A repaint now and then, as after deleting a graph.
        if (form->pointsets.count() % 4 == 0)
            form->repaint_now();
    }
    EXPECT_GT(overlapping, 0);
}

} // namespace
