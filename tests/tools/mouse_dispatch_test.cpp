// Presses, moves and releases on the real main window: box drags in z-order,
// the right button's popups and editors, the status bar, the tool frame and
// the failures of the three handlers.

#include "app/box_var.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "shapes/transformation_window.h"
#include "shapes/wire.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"
#include "tools/textbox.h"

#include "../app/main_window_fixture.h"
#include "app/startup.h"
#include "mathlib/errors.h"
#include "support/fake_metrics.h"
#include "support/mouse.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

using support::mouse_click;
using support::mouse_drag;
using support::mouse_move;
using support::mouse_press;
using support::mouse_release;

// This more-info text is shown by both the press and the release failure boxes; the move failure
// has its own text.
const QString press_more_info =
    "An unspecified error has occured after your last mouse click. Please re-attempt your last operation, or "
    "consult the help file.";

// Pixel at the middle of a box, with integer division rounding down; the tests press and hover
// boxes at this point.
QPoint centre(const Tbox& box) { return QPoint(box.left + box.width / 2, box.top + box.height / 2); }

// The helpers create labels with tags drawn from form->next_tag, so each new label has a higher
// tag than the ones before it.
class MouseDispatch : public support::MainWindowTest {
protected:
    // Waiting for the idle work leaves the picture and the boxes up to date before a test reads
    // pixels or presses boxes.
    void paint()
    {
        form->repaint_now();
        idle_until_done();
    }
    Tbox_coord& coord(extended x, extended y, int left, int top)
    {
        // The box is moved after Create, so the test picks the pixel place whatever world point
        // the label names.
        Tbox_coord& c = Tbox_coord::Create(form->coords, x, y, *form, form->next_tag);
        c.box.left = left;
        c.box.top = top;
        return c;
    }
    Tbox_area& area(extended value, extended x, extended y, bool length = false)
    {
        return length ? Tbox_area::CreateLength(form->areas, value, x, y, *form, form->next_tag)
                      : Tbox_area::Create(form->areas, value, x, y, *form, form->next_tag);
    }
    Tbox_angle& angle(bool degrees)
    {
        // The vertex is at (0, 0), and the box is then moved 40 pixels right and 60 up from where
        // Create put it.
        Tbox_angle& g = Tbox_angle::Create(form->angles, 1, 0, 1, 0, 0, *form, form->next_tag);
        g.degrees = degrees;
        g.box.left += 40;
        g.box.top -= 60;
        return g;
    }
    Tbox_textbox& text_box(int left, int top, int width, int height, int frame_width = 1)
    {
        Ttextbox_style style;
        style.frame_width = frame_width;
        Tbox_textbox& t = Tbox_textbox::Create(form->textboxes, left, top, {"text"}, style, *form, form->next_tag);
        t.box.width = width;
        t.box.height = height;
        return t;
    }
    // Returns the index of the named variable in form->variables, or -1 if there is none.
    // value_box uses the index directly, so callers pass names that exist.
    int variable(const std::string& name) const
    {
        for (int k = 0; k < form->variables.count(); ++k)
            if (form->variables[k].name == name)
                return k;
        return -1;
    }
    Tbox& value_box(const std::string& name)
    {
        // Variables here are treated as Tbox_var, whose box pointer is the drawn value box.
        return *static_cast<Tbox_var&>(form->variables[variable(name)]).box;
    }
    Tbox& label_box(int graph) { return form->pointsets[graph].formula->box; }
    QPoint pixel_of(extended x, extended y)
    {
        int out = 0;
        return QPoint(form->screenx(x, out), form->screeny(y, out));
    }
    platform::Colour pixel(int x, int y) { return form->canvas().pixel(x, y); }
    // Hides every popup, so each right click's popup is checked on its own.
    void close_popups()
    {
        for (QMenu* m : {form->PopupMenu1, form->PopupMenu2, form->PopupMenu3, form->PopupMenu4, form->PopupMenu5})
            m->hide();
    }

    support::FakeMetrics metrics;
};

// ---- boxes under the left button ------------------------------------------------------

TEST_F(MouseDispatch, OverlappingBoxesTheFrontOneIsPressedAndStaysInFront)
{
    Tbox_coord& back = coord(1, 1, 100, 100);
    Tbox_coord& front = coord(2, 2, 110, 105);
    paint();
    // The box created later has the higher tag, and the higher tag is the one in front.
    ASSERT_GT(front.box.tag, back.box.tag);
    const QPoint overlap(112, 107);
    ASSERT_TRUE(back.box.contains(overlap.x(), overlap.y()));
    ASSERT_TRUE(front.box.contains(overlap.x(), overlap.y()));

    // Pressing gives the pressed box the next tag, which brings it to the front, and advances the
    // counter by exactly one.
    const int next = form->next_tag;
    mouse_press(*form, overlap);
    EXPECT_EQ(form->drag_kind, TForm2::drag::coordinate);
    EXPECT_EQ(form->drag_index, 1);
    EXPECT_EQ(front.box.tag, next);
    EXPECT_EQ(form->next_tag, next + 1);
    // The drag keeps the press's offset from the box's top-left corner, so the box moves with the
    // pointer without jumping.
    EXPECT_EQ(form->drag_dx, overlap.x() - front.box.left);
    EXPECT_EQ(form->drag_dy, overlap.y() - front.box.top);
    mouse_release(*form, overlap);
    EXPECT_EQ(form->drag_kind, TForm2::drag::none);

    // Pressing the back one brings it to the front.
    mouse_click(*form, QPoint(back.box.left + 2, back.box.top + 2));
    EXPECT_GT(back.box.tag, front.box.tag);
    int kind = -1, index = -1;
    // After the click at its own corner, the back box is the one find_box reports at the overlap.
    ASSERT_TRUE(form->find_box(kind, index, overlap.x(), overlap.y()));
    EXPECT_EQ(index, 0);
}

TEST_F(MouseDispatch, ALabelPressedInZoomModeIsDraggedInSelectMode)
{
    new_equation("y=x");
    for (int mode : {2, 3}) {
        form->set_cursor(mode);
        form->SpeedButton6->setChecked(true);
        const Tbox before = label_box(0);
        const QPoint at = centre(before);
        // In each of the two modes the press first switches the tool mode to -2 with SpeedButton8
        // checked. The same press then starts the drag, so the move and release shift the label by
        // (-30, 40).
        mouse_press(*form, at);
        EXPECT_EQ(form->tool_mode, -2) << mode;
        EXPECT_TRUE(form->SpeedButton8->isChecked());
        EXPECT_EQ(form->drag_kind, TForm2::drag::formula_label);
        mouse_move(*form, at + QPoint(-30, 40), Qt::LeftButton);
        mouse_release(*form, at + QPoint(-30, 40));
        EXPECT_EQ(label_box(0).left, before.left - 30);
        EXPECT_EQ(label_box(0).top, before.top + 40);
        EXPECT_EQ(form->drag_kind, TForm2::drag::none);
    }
}

TEST_F(MouseDispatch, ADroppedFormulaLabelMovesItsGlyphsAndRepaintsItsOldPlace)
{
    new_equation("y=2x");
    paint();
    Tformula& formula = *form->pointsets[0].formula;
    const Tbox old = formula.box;
    const QPoint from = centre(old);
    const QPoint to = from + QPoint(-200, 150);
    mouse_drag(*form, from, to);
    EXPECT_EQ(formula.box.left, old.left - 200);
    EXPECT_EQ(formula.box.top, old.top + 150);
    // The formula's glyph origin follows its box with a 2-pixel inset on both axes.
    EXPECT_EQ(formula.left, formula.box.left + 2);
    EXPECT_EQ(formula.top, formula.box.top + 2);
    // The old frame is gone, the new one is drawn.
    EXPECT_EQ(pixel(old.left, old.top), platform::clWhite);
    EXPECT_NE(pixel(formula.box.left, formula.box.top), platform::clWhite);
}

TEST_F(MouseDispatch, AnOutlineDrawnAndErasedLeavesThePictureUnchanged)
{
    Tbox_area& label = area(2.5L, 1, 1);
    paint();
    const QImage before = form->image().copy();
    const QPoint at = centre(label.box);
    mouse_press(*form, at);
    // The press draws the dotted outline, so the picture changes, and each move redraws it.
    // Erasing the last outline must restore every pixel, so drawing and erasing an outline cancel
    // out.
    EXPECT_NE(form->image(), before);
    mouse_move(*form, at + QPoint(17, -9), Qt::LeftButton);
    mouse_move(*form, at + QPoint(-23, 31), Qt::LeftButton);
    mouse_move(*form, at, Qt::LeftButton);
    form->box_erasedotty(label.box);
    EXPECT_EQ(form->image(), before);
}

TEST_F(MouseDispatch, AnAreaLabelsAnchorFollowsItsDrop)
{
    Tbox_area& label = area(2.5L, 1, 1);
    paint();
    const QPoint from = centre(label.box);
    const QPoint to = from + QPoint(60, 45);
    mouse_drag(*form, from, to);
    const QPoint dropped = centre(label.box);
    // The drop puts the box's centre at the release point, and the label's world anchor is then
    // read from that pixel through getx and gety.
    EXPECT_EQ(dropped, to);
    EXPECT_EQ(label.x, form->getx(dropped.x()));
    EXPECT_EQ(label.y, form->gety(dropped.y()));

    // A later paint keeps it where it was dropped, also in another view.
    paint();
    EXPECT_EQ(centre(label.box), dropped);
    // After the x range is shifted by one unit and recomputed, the box must still be centred on
    // the anchor's new pixel.
    form->x_min -= 1;
    form->x_max -= 1;
    form->refresh_calc(false);
    idle_until_done();
    EXPECT_EQ(pixel_of(label.x, label.y), centre(label.box));
}

TEST_F(MouseDispatch, DropsRepaintTheOldRectangle)
{
    // The text box's rectangle grows by its frame width: left and top by 2f,
    // width and height by 5f.
    struct Case {
        const char* what;
        int frame_width;
        int grow_before, grow_after;
    };
    // For frame 3 with the box at left 300 and width 60, the repainted columns run from 294 to 300
    // + 60 + 9 - 1 = 368.
    for (const Case c : {Case{"frame 1", 1, 2, 3}, Case{"frame 3", 3, 6, 9}}) {
        SCOPED_TRACE(c.what);
        // Cleared first, so the second case does not start with the first case's box.
        form->textboxes.clear();
        paint();
        Tbox_textbox& box = text_box(300, 200, 60, 30, c.frame_width);
        const Tbox old = box.box;
        // Marks just inside and just outside the rectangle to be repainted.
        const int left = old.left - c.grow_before, top = old.top - c.grow_before;
        const int right = old.left + old.width + c.grow_after - 1, bottom = old.top + old.height + c.grow_after - 1;
        platform::Canvas& canvas = form->canvas();
        // Red marks go on the first and last pixels of the rectangle and one pixel beyond each of
        // those corners. The drop must whiten the inner marks and leave the outer ones red.
        for (QPoint p : {QPoint(left, top), QPoint(right, bottom), QPoint(left - 1, top - 1),
                         QPoint(right + 1, bottom + 1)})
            canvas.set_pixel(p.x(), p.y(), platform::clRed);
        mouse_drag(*form, centre(old), centre(old) + QPoint(200, 150));
        EXPECT_EQ(box.box.left, old.left + 200);
        EXPECT_EQ(pixel(left, top), platform::clWhite);
        EXPECT_EQ(pixel(right, bottom), platform::clWhite);
        EXPECT_EQ(pixel(left - 1, top - 1), platform::clRed);
        EXPECT_EQ(pixel(right + 1, bottom + 1), platform::clRed);
    }
}

TEST_F(MouseDispatch, CoordinateAndAngleLabelsRequestAStagedRepaintAtTheirDrop)
{
    coord(1, 1, 200, 150);
    angle(true);
    paint();
    for (const Tbox* box : {&form->coords[0].box, &form->angles[0].box}) {
        // Idle work carries out each request before the next label is dragged, so every drop must
        // raise the request again.
        ASSERT_FALSE(form->repaint_requested);
        mouse_drag(*form, centre(*box), centre(*box) + QPoint(20, 20));
        EXPECT_TRUE(form->repaint_requested);
        idle_until_done();
    }
}

TEST_F(MouseDispatch, PressingAValueBoxSelectsItsVariableUnlessAnAssignmentDefinesIt)
{
    new_equation("y=abx");
    new_equation("b=a+1");
    paint();
    // Nothing is selected yet, so the add button starts disabled.
    ASSERT_FALSE(form->addbutton->isEnabled());
    const int a = variable("a"), b = variable("b");

    // Assigned: dragged, not selected.
    const Tbox before = value_box("b");
    // b is defined by b=a+1, so pressing its value box only moves it.
    mouse_drag(*form, centre(before), centre(before) + QPoint(0, 50));
    EXPECT_EQ(form->selected_var, -1);
    EXPECT_FALSE(form->addbutton->isEnabled());
    EXPECT_EQ(value_box("b").top, before.top + 50);

    // Free: selected, and the tool buttons work on it.
    mouse_click(*form, centre(value_box("a")));
    EXPECT_EQ(form->selected_var, a);
    EXPECT_TRUE(form->addbutton->isEnabled());
    EXPECT_NE(form->Label1->text().indexOf('a'), -1);
    // After one click a reads 2, and b, assigned as a+1, follows to 3.
    form->addbutton->click();
    EXPECT_EQ(form->variables[a].get_value(), 2);
    EXPECT_EQ(form->variables[b].get_value(), 3);
}

TEST_F(MouseDispatch, PressingADifferentialEquationsLabelArmsTheInitialConditionsToolOnce)
{
    new_equation("{dydx}=x");
    new_equation("y=x");
    tpointset& de = form->pointsets[0];
    // The pointer is cleared and the arrow reset, so it is the first press that arms the tool.
    form->de_pointset = nullptr;
    form->reset_arrow();

    mouse_click(*form, centre(label_box(0)));
    EXPECT_EQ(form->de_pointset, &de);
    // Mode 7 with x0y0btn checked is the tool for a first-order equation; the next test shows a
    // second-order equation gives 8.
    EXPECT_EQ(form->tool_mode, 7);
    EXPECT_TRUE(form->x0y0btn->isChecked());

    // Already current: the press drags without arming again.
    form->reset_arrow();
    mouse_click(*form, centre(label_box(0)));
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_EQ(form->de_pointset, &de);

    // Pressing the y = f(x) label makes it the graph of the fit.
    mouse_click(*form, centre(label_box(1)));
    EXPECT_EQ(form->fit_pointset, &form->pointsets[1]);
}

TEST_F(MouseDispatch, InitialConditionsButtonFollowsTheOrderOfTheCurrentEquation)
{
    new_equation("{dydx}=x");
    new_equation("{d2ydx2}=x");
    struct Case {
        tpointset* de;
        int mode;
    };
    // A first-order equation gives mode 7 and a second-order one gives 8. With no current equation
    // the mode falls back to -2, with SpeedButton8 checked at the end.
    for (const Case c : {Case{&form->pointsets[0], 7}, Case{&form->pointsets[1], 8}, Case{nullptr, -2}}) {
        form->set_cursor(22);
        form->de_pointset = c.de;
        form->x0y0btnClick();
        EXPECT_EQ(form->tool_mode, c.mode);
    }
    EXPECT_TRUE(form->SpeedButton8->isChecked());
}

// ---- the right button ------------------------------------------------------------------

TEST_F(MouseDispatch, RightPressOnALabelOpensItsPopupWithItsStates)
{
    new_equation("y=x");
    Tbox_coord& polar = coord(1, 1, 100, 300);
    polar.polar = true;
    area(1, 2, -2, true);
    angle(true);
    paint();

    // The equation label opens PopupMenu5 for graph 0, with its edit item enabled and the hide
    // item offering to hide the shown equation.
    mouse_click(*form, centre(label_box(0)), Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu5->isVisible());
    EXPECT_EQ(form->popup_graph, 0);
    EXPECT_TRUE(form->EditFormula1->isEnabled());
    EXPECT_EQ(form->HideEquation1->text(), "Hide Equation");
    close_popups();

    mouse_click(*form, centre(polar.box), Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    EXPECT_TRUE(form->Polar2->isChecked());
    EXPECT_FALSE(form->Cartesian2->isChecked());
    close_popups();

    // The length label made above opens PopupMenu4 and not PopupMenu2.
    mouse_click(*form, centre(form->areas[0].box), Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu4->isVisible());
    EXPECT_FALSE(form->PopupMenu2->isVisible());
    close_popups();

    mouse_click(*form, centre(form->angles[0].box), Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu3->isVisible());
    EXPECT_TRUE(form->degrees1->isChecked());
    EXPECT_FALSE(form->radians1->isChecked());
    close_popups();

    // Right presses drag nothing.
    EXPECT_EQ(form->drag_kind, TForm2::drag::none);
}

TEST_F(MouseDispatch, PopupsOpenBesideThePointer)
{
    // For pointer (100, 200) the returned point is in client coordinates; mapped to the screen, it
    // lies 105 right of and 230 below the frame's top-left corner.
    const QPoint at = form->popup_point(100, 200);
    const QRect frame = form->frameGeometry();
    EXPECT_EQ(form->client()->mapToGlobal(at), QPoint(frame.left() + 105, frame.top() + 230));
}

TEST_F(MouseDispatch, RightPressOnAValueBoxOpensTheValuePanel)
{
    new_equation("y=ax");
    paint();
    const Tbox box = value_box("a");
    mouse_click(*form, centre(box), Qt::RightButton);
    EXPECT_TRUE(form->Panel4->isVisible());
    EXPECT_EQ(form->selected_var, variable("a"));
    // The panel opens at the box's top-left corner and moves left only as far as it must to stay
    // within the window's width.
    EXPECT_EQ(form->Panel4->pos(), QPoint(std::min(form->width() - form->Panel4->width(), box.left), box.top));
    EXPECT_TRUE(form->Label4->text().endsWith('='));
    // The edit shows the variable's current value, which is 1 for a fresh a.
    EXPECT_EQ(form->Edit1->text(), "1");
}

TEST_F(MouseDispatch, RightPressOnATextBoxOpensTheTextBoxEditor)
{
    Tbox_textbox& box = text_box(300, 200, 60, 30);
    support::ScriptedDialogs script;
    // The script expects the text box editor's modal and answers it with Cancel.
    script.expect_modal("Ttextbox", platform::mrCancel);
    mouse_click(*form, centre(box.box), Qt::RightButton);
}

// A graph y = 1 and a horizontal line below it, or on it; right clicks at
// rows below the graph.
class RightPressNearCurves : public MouseDispatch {
protected:
    void SetUp() override
    {
        MouseDispatch::SetUp();
        new_equation("y=1");
        paint();
        // graph_row is the pixel row of y = 1, and column is 150 pixels right of the y axis, where
        // both the graph and any line are horizontal.
        graph_row = pixel_of(0, 1).y();
        column = pixel_of(0, 0).x() + 150;
    }
    // offset rows below the graph's pixel row.
    Ttangent& line_below(int offset, bool edge)
    {
        if (edge)
            shape = &Twire::Create(form->wires, *form);
        // The line spans the whole client width at the world y of the row offset pixels below the
        // graph; with edge set it belongs to a newly created shape.
        const extended y = form->gety(graph_row + offset);
        return Ttangent::CreateEdge(form->tangents, edge ? shape : nullptr, form->getx(0), y,
                                    form->getx(form->client_width() - 1), y, form->tangent_pen, *form);
    }
    int graph_row = 0, column = 0;
    Twire* shape = nullptr;
};

TEST_F(RightPressNearCurves, TheNearestWithinFivePixelsDecides)
{
    enum Nearer { graph, line, equal };
    struct Case {
        const char* what;
        int line_offset;  // rows below the graph
        bool edge;
        int click_offset; // rows below the graph
        Nearer nearer;
        bool graph_editor, transformation_window;
    };
    const Case cases[] = {
        {"graph 4, shape edge 3", 7, true, 4, line, false, true},
        {"graph 4, plain line 3", 7, false, 4, line, false, false},
        {"graph 3, shape edge 4", 7, true, 3, graph, true, false},
        {"equal distances", 0, true, 3, equal, true, false},
        {"graph 5, no line near", 40, true, 5, graph, true, false},
        {"beyond 5 from both", 14, true, 7, line, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hidden first, so the visibility check reflects this click only.
        Form12->hide();
        Ttangent& line_item = line_below(c.line_offset, c.edge);
        const QPoint at(column, graph_row + c.click_offset);
        if (c.nearer == equal) {
            // The graph's points on the line's pixel row.
            Trealdata& ys = *form->pointsets[0].y_values;
            for (std::int32_t i = 0; i < ys.size; ++i)
                ys[i] = form->gety(graph_row);
        }
        // find_close_lines sets near_graph_dist and near_line_dist for the click, and the asserts
        // pin that geometry before the press itself is checked.
        form->find_close_lines(at.x(), at.y());
        ASSERT_NEAR(double(form->near_graph_dist), c.click_offset, 0.5);
        ASSERT_NEAR(double(form->near_line_dist), std::abs(c.line_offset - c.click_offset), 0.5);
        if (c.nearer == equal)
            ASSERT_EQ(form->near_graph_dist, form->near_line_dist);
        else
            ASSERT_EQ(form->near_graph_dist < form->near_line_dist, c.nearer == graph);
        {
            support::ScriptedDialogs script;
            if (c.graph_editor)
                script.expect_modal("TGraphColourForm", platform::mrOk);
            const platform::Pen pen = form->pointsets[0].pen;
            mouse_click(*form, at, Qt::RightButton);
            // The editor is answered OK, and the graph's pen must still be unchanged.
            EXPECT_EQ(form->pointsets[0].pen, pen);
        }
        EXPECT_EQ(Form12->isVisible(), c.transformation_window);
        // The line and its shape are freed, so every case starts with the graph alone.
        form->tangents.free(line_item);
        if (shape)
            form->wires.free(*shape);
        shape = nullptr;
    }
}

// ---- moves and the status bar --------------------------------------------------------

TEST_F(MouseDispatch, AMoveShowsTheWorldAndPixelCoordinates)
{
    // Panel 1 shows the world point of the pixel and panel 2 the pixel itself, and the move also
    // records mouse_x and mouse_y.
    mouse_move(*form, QPoint(400, 317));
    EXPECT_EQ(form->status_text(1), "(0,0.00789)");
    EXPECT_EQ(form->status_text(2), "(400,317)");
    EXPECT_EQ(form->mouse_x, 400);
    EXPECT_EQ(form->mouse_y, 317);
}

TEST_F(MouseDispatch, OverABoxPanelOneNamesItsKind)
{
    new_equation("y=ax");
    Tbox_coord& cartesian = coord(1, 1, 100, 300);
    Tbox_coord& polar = coord(1, 1, 100, 340);
    polar.polar = true;
    area(1, 3, -2);
    area(1, -3, -2, true);
    angle(true);
    Tbox_angle& radians = angle(false);
    radians.vertex_x = radians.vertex_y = -3;
    paint();
    // The text box is added after the paint, and its box still answers at its centre.
    text_box(600, 500, 50, 20);

    struct Case {
        const Tbox* box;
        const char* text;
    };
    const Case cases[] = {
        {&label_box(0), "Equation"},
        {&value_box("a"), "Dummy Variable"},
        {&cartesian.box, "Coordinates (Cartesian)"},
        {&polar.box, "Coordinates (polar)"},
        {&form->areas[0].box, "Area"},
        {&form->areas[1].box, "Length"},
        {&form->angles[0].box, "Angle (degrees)"},
        {&form->angles[1].box, "Angle (radians)"},
        {&form->textboxes[0].box, "Text box"},
    };
    for (const Case& c : cases) {
        const QPoint at = centre(*c.box);
        mouse_move(*form, at);
        EXPECT_EQ(form->status_text(1), c.text);
        EXPECT_EQ(form->status_text(2), QString("(%1,%2)").arg(at.x()).arg(at.y()));
        // Over every kind of box the cursor stays the arrow.
        EXPECT_EQ(form->client()->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(MouseDispatch, OverAScatterPointPanelOneKeepsItsText)
{
    const QPoint point(250, 250);
    form->scatter_x->add(form->getx(point.x()));
    form->scatter_y->add(form->gety(point.y()));
    form->set_status_text(1, "before");
    // At 3 and 4 pixels from the point, panel 1 is left alone; at 4 and 4 it is rewritten.
    mouse_move(*form, point + QPoint(3, 4));
    EXPECT_EQ(form->status_text(1), "before");
    EXPECT_EQ(form->status_text(2), "(253,254)");
    mouse_move(*form, point + QPoint(4, 4));
    EXPECT_NE(form->status_text(1), "before");
}

// ---- the tool frame ----------------------------------------------------------------------

TEST_F(MouseDispatch, ATypedPressNeverHitsABox)
{
    Tbox_coord& label = coord(1, 1, 0, 0);
    paint();
    ASSERT_TRUE(label.box.contains(0, 0));
    const int tag = label.box.tag;
    form->set_cursor(22);
    // With exact_mouse set, the press works at the typed point: key_getx and key_gety return
    // exact_x and exact_y whatever pixel they are given. The box under pixel (0, 0) is neither
    // dragged nor raised.
    form->exact_mouse = true;
    form->exact_x = 1;
    form->exact_y = 1;
    form->FormMouseDown(platform::mbLeft, 0, 0, 0);
    EXPECT_EQ(form->drag_kind, TForm2::drag::none);
    EXPECT_EQ(label.box.tag, tag);
    EXPECT_TRUE(form->mouse_down);
    EXPECT_EQ(form->key_getx(0), 1);
    EXPECT_EQ(form->key_gety(0), 1);
    // With exact_mouse off, key_getx is plain getx.
    form->exact_mouse = false;
    EXPECT_EQ(form->key_getx(123), form->getx(123));
}

TEST_F(MouseDispatch, TheMiddleButtonDoesNothingAndAnyReleaseErasesAnArmedPath)
{
    Tbox_coord& label = coord(1, 1, 100, 100);
    paint();
    const int tag = label.box.tag;
    // A path is shown and its erasing is not yet armed.
    form->green_shown = true;
    form->green_rubout_armed = false;
    // The middle press neither raises the box, starts a drag nor holds the button.
    mouse_press(*form, centre(label.box), Qt::MiddleButton);
    EXPECT_EQ(label.box.tag, tag);
    EXPECT_EQ(form->drag_kind, TForm2::drag::none);
    EXPECT_FALSE(form->mouse_down);
    // The path survives the release of the press that drew it and is
    // erased at the next one, whatever the button.
    mouse_release(*form, centre(label.box), Qt::MiddleButton);
    EXPECT_TRUE(form->green_rubout_armed);
    mouse_click(*form, QPoint(300, 300), Qt::RightButton);
    EXPECT_TRUE(form->green_rubout_armed);
}

TEST_F(MouseDispatch, ALeftPressOnThePaperHoldsTheButtonUntilTheRelease)
{
    form->set_cursor(22);
    // This drag kind is stale. A press on empty paper must clear it and reset the drag index.
    form->drag_kind = TForm2::drag::coordinate;
    mouse_press(*form, QPoint(300, 300));
    EXPECT_TRUE(form->mouse_down);
    EXPECT_EQ(form->drag_kind, TForm2::drag::none);
    EXPECT_EQ(form->drag_index, -1);
    mouse_release(*form, QPoint(300, 300));
    EXPECT_FALSE(form->mouse_down);
}

TEST_F(MouseDispatch, DifferentialEquationModesWithoutAnEquationGoThroughTheFrameOnly)
{
    new_equation("{dydx}=x");
    for (int mode : {7, 8, 9}) {
        for (bool with_equation : {true, false}) {
            SCOPED_TRACE(mode);
            form->de_pointset = with_equation ? &form->pointsets[0] : nullptr;
            form->set_cursor(mode);
            mouse_press(*form, QPoint(300, 300));
            // An armed tool takes the press without holding the button;
            // without an equation the mode stays.
            EXPECT_EQ(form->mouse_down, !with_equation);
            if (!with_equation) {
                EXPECT_EQ(form->tool_mode, mode);
            }
            mouse_release(*form, QPoint(300, 300));
        }
    }
}

TEST_F(MouseDispatch, EveryLeftPressForgetsWhatTheChalkAndScatterToolsPicked)
{
    Tbox_coord& label = coord(1, 1, 100, 100);
    paint();
    for (int mode : {32, 33, 14}) {
        for (QPoint at : {centre(label.box), QPoint(300, 300)}) {
            form->set_cursor(mode);
            // The picks are set before every press, on a box and on empty paper in each of the
            // three modes, and every one must read -1 after the press.
            form->moving_chalk = 3;
            form->copying_chalk = 2;
            form->moving_scatter = 1;
            mouse_press(*form, at);
            EXPECT_EQ(form->moving_chalk, -1);
            EXPECT_EQ(form->copying_chalk, -1);
            EXPECT_EQ(form->moving_scatter, -1);
            mouse_release(*form, at);
        }
    }
}

TEST_F(MouseDispatch, AToolSequenceStartsAgainWhenAGraphOrLineChangedBeforeItEnded)
{
    // The solve tool stands for every multi-click tool: a stale second click
    // is taken as a first click, so the solver does not run and the tool
    // waits for the second click again.
    new_equation("y=x");
    const QPoint at(300, 300);
    const auto second_click = [&](bool solver_runs) {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        mouse_click(*form, at);
        EXPECT_EQ(!script.information_boxes().empty(), solver_runs);
        // A run of the solver shows up as information boxes and a return to mode -2. A restarted
        // sequence stays at 21 and waits for the second click.
        EXPECT_EQ(form->tool_mode, solver_runs ? -2 : 21);
    };

    // Unchanged: the sequence goes on (the same place twice fails).
    form->set_cursor(6);
    // Mode 6 is set, and the first click moves it to 21.
    mouse_click(*form, at);
    ASSERT_EQ(form->tool_mode, 21);
    second_click(true);

    // A line added between the clicks.
    form->set_cursor(6);
    mouse_click(*form, at);
    Ttangent& line = Ttangent::CreateEdge(form->tangents, nullptr, 0, 0, 1, 1, form->tangent_pen, *form);
    second_click(false);

    // A line deleted between the clicks.
    form->tangents.free(line);
    // The tool is still at 21 from the restarted sequence, so this click is again a second click,
    // and it finds the line count changed.
    second_click(false);

    // A graph deleted and another added: same count, other objects.
    new_equation("y=2x");
    form->free_pointset(form->pointsets[0]);
    second_click(false);
}

// ---- failures --------------------------------------------------------------------------

TEST_F(MouseDispatch, APressThatFailsReportsBox118AndReturnsToSelectMode)
{
    new_equation("y=x");
    paint();
    form->set_cursor(22);
    form->SpeedButton6->setChecked(true);
    // Saved before the press, to show that the flash is painted over afterwards.
    const QImage before = form->image().copy();
    {
        // A failure inside the window a right press opens.
        support::ScriptedDialogs script;
        // The graph editor that the right press opens throws ERangeError, and the handler turns it
        // into information box 118 with the general message.
        script.expect_modal("TGraphColourForm", [](QWidget&) { throw ERangeError("graph editor"); })
            .expect_information_box(118);
        mouse_click(*form, pixel_of(2, 2), Qt::RightButton);
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "General error");
        EXPECT_EQ(script.information_boxes()[0].more_info, press_more_info);
    }
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_TRUE(form->SpeedButton8->isChecked());
    // The flash's yellow is painted over again.
    EXPECT_EQ(form->image(), before);
}

TEST_F(MouseDispatch, AMoveThatFailsReportsBox120AndReturnsToSelectMode)
{
    form->set_cursor(22);
    form->drag_kind = TForm2::drag::variable_value;
    form->drag_index = 9999;  // the dragged item is gone
    support::ScriptedDialogs script;
    // A failing move shows box 120 with the move handler's own message and more-info text.
    script.expect_information_box(120);
    mouse_move(*form, QPoint(300, 300), Qt::LeftButton);
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Error occured in Formmousemove routine");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "An unspecified error has occured after your last mouse move. Please re-attempt your last "
              "operation, or consult the help file.");
    EXPECT_EQ(form->tool_mode, -2);
    // The status bar was written before the failure.
    EXPECT_EQ(form->status_text(2), "(300,300)");
}

TEST_F(MouseDispatch, AReleaseThatFailsReportsBox119AndResetsNothing)
{
    form->set_cursor(22);
    // A formula-label drag whose index names no graph makes the release fail.
    form->drag_kind = TForm2::drag::formula_label;
    form->drag_index = 9999;
    support::ScriptedDialogs script;
    script.expect_information_box(119);
    mouse_release(*form, QPoint(300, 300));
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "General error");
    EXPECT_EQ(script.information_boxes()[0].more_info, press_more_info);
    // Unlike the failing press and move, the failing release leaves the tool mode as it was.
    EXPECT_EQ(form->tool_mode, 22);
}

} // namespace
