// The main window's mouse handlers: the right button's popups and editors,
// box drags with the left button, the status bar on every move, and the
// dispatch of a left press that hits no box to the current tool.
#include "app/main_window.h"

#include "app/box_var.h"
#include "app/graph_editor.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/number_format.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "plotwindow/papercanvas.h"
#include "shapes/transformation_window.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"
#include "tools/textbox.h"
#include "tools/textbox_editor.h"

#include <QToolButton>

namespace {

// Shown by guarded as the further information when a press or a release fails; FormMouseUp uses it
// too.
const QString press_more_info = QStringLiteral(
    "An unspecified error has occured after your last mouse click. Please re-attempt your last operation, or "
    "consult the help file.");
const QString move_more_info = QStringLiteral(
    "An unspecified error has occured after your last mouse move. Please re-attempt your last operation, or "
    "consult the help file.");

// A right click acts on a graph or line only this near, in pixels.
constexpr extended right_click_reach = 5;
// The move handler leaves panel 1 alone over a scatter point this near.
constexpr int scatter_reach = 5;

// True only for the two differential-equation formula kinds.
bool is_de_formula(int kind)
{
    return kind == formula_kind::first_order_de || kind == formula_kind::second_order_de;
}

// A graph whose formula is gone raises ERangeError, so the guarded handler stops instead of
// touching a box that does not exist.
tpointset& dragged_graph(TForm2& form, int index)
{
    tpointset& graph = form.pointsets[index];
    if (!graph.formula)
        throw ERangeError("Dragged label has no formula");
    return graph;
}

// The index is checked before it is used. The item is taken as a Tbox_var, and a variable without
// a value box raises ERangeError.
Tbox_var& dragged_variable(TForm2& form, int index)
{
    if (!form.variables.valid_index(index))
        throw ERangeError("Dragged value box is gone");
    auto& variable = static_cast<Tbox_var&>(form.variables[index]);
    if (!variable.box)
        throw ERangeError("Dragged variable has no value box");
    return variable;
}

// The box that drag kind and index name; nullptr for a kind without a box.
// An index that names no item (ERangeError) ends the handler.
Tbox* dragged_box(TForm2& form, int kind, int index)
{
    // Only drag kinds that move a box return one; chalk strokes, paper and none give nullptr.
    switch (kind) {
    case TForm2::drag::formula_label:
        return &dragged_graph(form, index).formula->box;
    case TForm2::drag::variable_value:
        return dragged_variable(form, index).box.get();
    case TForm2::drag::coordinate:
        return &form.coords[index].box;
    case TForm2::drag::area:
        return &form.areas[index].box;
    case TForm2::drag::angle:
        return &form.angles[index].box;
    case TForm2::drag::text_box:
        return &form.textboxes[index].box;
    default:
        return nullptr;
    }
}

// Only the text box kind is renumbered. Every other box kind is used unchanged as the drag kind,
// so the two numberings must agree for formula labels, variable values, coordinates, areas and
// angles.
int drag_kind_of_box(int box_kind)
{
    return box_kind == TForm2::box_kind::text_box ? int(TForm2::drag::text_box) : box_kind;
}

// Panel 1's text over a box of that kind.
QString box_kind_text(const TForm2& form, int kind, int index)
{
    // Any kind not listed, text boxes included, reads "Text box".
    switch (kind) {
    case TForm2::box_kind::formula_label:
        return QStringLiteral("Equation");
    case TForm2::box_kind::variable_value:
        return QStringLiteral("Dummy Variable");
    case TForm2::box_kind::coordinate:
        return form.coords[index].polar ? QStringLiteral("Coordinates (polar)")
                                        : QStringLiteral("Coordinates (Cartesian)");
    case TForm2::box_kind::area:
        return form.areas[index].is_length ? QStringLiteral("Length") : QStringLiteral("Area");
    case TForm2::box_kind::angle:
        return form.angles[index].degrees ? QStringLiteral("Angle (degrees)") : QStringLiteral("Angle (radians)");
    default:
        return QStringLiteral("Text box");
    }
}

// ---- right button ---------------------------------------------------------------

// The graph drawn black, then yellow, twice, then in its own pen again.
void flash_graph(TForm2& form, tpointset& graph)
{
    // The own pen is restored before a draw's exception goes on, so the graph is never left with
    // the black or yellow pen.
    const platform::Pen own = graph.pen;
    try {
        for (int i = 0; i < 2; ++i) {
            graph.pen = form.black_pen;
            graph.draw(form, *form.screen_canvas);
            graph.pen = form.yellow_pen;
            graph.draw(form, *form.screen_canvas);
        }
    } catch (...) {
        graph.pen = own;
        throw;
    }
    graph.pen = own;
    graph.draw(form, *form.screen_canvas);
}

void right_press(TForm2& form, int x, int y)
{
    // A box under the pointer takes priority. Otherwise the nearest graph and line decide, each
    // only within right_click_reach pixels.
    int kind = -1, index = -1;
    if (form.find_box(kind, index, x, y)) {
        const QPoint at = form.popup_point(x, y);
        switch (kind) {
        case TForm2::box_kind::formula_label:
            form.open_formula_popup(index, at.x(), at.y());
            break;
        case TForm2::box_kind::variable_value:
            form.open_value_panel(index);
            break;
        case TForm2::box_kind::coordinate:
        case TForm2::box_kind::area:
        case TForm2::box_kind::angle:
            form.open_label_popup(kind, index, at.x(), at.y());
            break;
        case TForm2::box_kind::text_box:
            // The text box editor may not exist; then a right click on a text box does nothing.
            if (textbox)
                textbox->open_on(form, form.textboxes[index]);
            break;
        default:
            break;
        }
        return;
    }

    form.find_close_lines(x, y);
    // find_close_lines has filled the near_* fields.
    if (form.near_graph_dist > right_click_reach && form.near_line_dist > right_click_reach)
        return;
    // A graph wins a tie. With a graph at 3 pixels and a line at 2, the line is chosen, and if
    // that line has no wire nothing opens at all.
    if (form.near_graph >= 0 && form.near_graph_dist <= form.near_line_dist) {
        flash_graph(form, form.pointsets[form.near_graph]);
        if (GraphColourForm)
            platform::show_modal(*GraphColourForm);
        // Repaints after the modal dialog closes, drawing over what the flash left.
        form.repaint_now();
    } else if (form.near_line >= 0 && form.tangents[form.near_line].wire) {
        if (Form12) {
            Form12->show();
            Form12->raise();
        }
    }
}

// ---- left button on a box -----------------------------------------------------------

// A pressed formula label makes its graph the current one of its kind.
void make_label_current(TForm2& form, tpointset& graph)
{
    // Only a change of the current DE graph reruns x0y0btnClick, which picks the DE cursor from
    // the formula's kind, ticks the button and repaints. A fit graph refreshes the R squared sum
    // only when it changes.
    const int kind = graph.formula->formula_kind;
    if (is_de_formula(kind)) {
        if (form.de_pointset != &graph) {
            form.de_pointset = &graph;
            form.x0y0btnClick();
            form.x0y0btn->setChecked(true);
            form.repaint_now();
        }
    } else if (kind == formula_kind::y_of_x || kind == formula_kind::x_of_y) {
        if (form.fit_pointset != &graph) {
            form.fit_pointset = &graph;
            form.show_sum_R_squared();
        }
    } else if (kind == formula_kind::parametric_x) {
        form.param_pointset = &graph;
    } else if (kind == formula_kind::parametric_y) {
        // For the y half of a parametric pair, param_pointset points at the x half when
        // first_of_pair is set.
        form.param_pointset = graph.first_of_pair ? graph.first_of_pair : &graph;
    }
    // Always redraws every formula, so the current graph's label shows its new state.
    form.draw_all_formula(*form.screen_canvas);
}

void box_press(TForm2& form, int kind, int index, int x, int y)
{
    // The zoom modes give way to the arrow when a box is pressed.
    if (form.tool_mode == 2 || form.tool_mode == 3)
        form.reset_arrow();
    if (kind == TForm2::box_kind::formula_label)
        make_label_current(form, form.pointsets[index]);

    const int drag_kind = drag_kind_of_box(kind);
    Tbox& box = *dragged_box(form, drag_kind, index);
    // Raises the pressed box to the top of the z-order. With next_tag 17, the box gets tag 17 and
    // next_tag becomes 18.
    box.tag = form.next_tag++;
    // This is the grip offset. The move handler places the outline at (x - drag_dx, y - drag_dy):
    // a box at left 100 pressed at x 130 gets drag_dx 30, and a move to x 200 puts it at left 170.
    form.drag_dx = x - box.left;
    form.drag_dy = y - box.top;
    form.drag_index = index;
    form.drag_kind = drag_kind;
    form.box_makedotty(box);
    // Keeps the box's rectangle before the drag; drop_box repaints it after the box moves.
    form.drag_left = box.left;
    form.drag_top = box.top;
    form.drag_width = box.width;
    form.drag_height = box.height;

    switch (drag_kind) {
    case TForm2::drag::variable_value:
        // Pressing the value box of a variable that is not assigned makes it the selected
        // variable.
        if (!form.assigned_var(index)) {
            form.selected_var = index;
            form.dummy_enabled(true);
            form.show_variable();
        }
        break;
    case TForm2::drag::coordinate:
        // The leader would point from the old place, so it is rubbed out in white at the press,
        // and drop_box draws it again.
        form.coords[index].draw_leader(form.white_pen, *form.screen_canvas);
        break;
    case TForm2::drag::angle:
        form.angles[index].draw_leader(form.white_pen, *form.screen_canvas);
        break;
    default:
        break;
    }
}

// ---- left button on the paper: the tools -----------------------------------------

// The mode a multi-click tool waits in for its first click, for the modes
// of its later clicks; -1 for every other mode.
int first_click_mode(int mode)
{
    // Each later-click mode maps to its tool's first-click mode: solve 21 to 6, angle 23 to 4,
    // length 25 to 27 to 24, area 11 to 10. tool_press sends each pair to the same handler.
    switch (mode) {
    case 21:
        return 6;
    case 23:
        return 4;
    case 25: case 26: case 27:
        return 24;
    case 11:
        return 10;
    default:
        return -1;
    }
}

bool holds_line_references(int mode)
{
    // First-click modes count too, so the first click stores the snapshot that later clicks
    // compare against.
    return mode == 6 || mode == 4 || mode == 24 || mode == 10 || first_click_mode(mode) != -1;
}

std::vector<const void*> graphs_and_lines(const TForm2& form)
{
    // Addresses of every graph, then a null entry, then every line. Because of the null entry, the
    // same addresses split differently between graphs and lines compare unequal.
    std::vector<const void*> objects;
    objects.reserve(std::size_t(form.pointsets.count() + form.tangents.count() + 1));
    for (int i = 0; i < form.pointsets.count(); ++i)
        objects.push_back(&form.pointsets[i]);
    objects.push_back(nullptr);
    for (int i = 0; i < form.tangents.count(); ++i)
        objects.push_back(&form.tangents[i]);
    return objects;
}

// A later click of a multi-click tool whose graphs or lines changed since
// the earlier clicks becomes the first click of a new sequence.
void restart_stale_sequence(TForm2& form)
{
    // In a first-click mode, first is -1, so the function only takes a snapshot. In a later-click
    // mode, any graph or line added, removed or moved changes the addresses, and the cursor goes
    // back to the first-click mode. tool_press then reads tool_mode again and handles the click as
    // a first click.
    if (!holds_line_references(form.tool_mode))
        return;
    std::vector<const void*> now = graphs_and_lines(form);
    const int first = first_click_mode(form.tool_mode);
    if (first != -1 && now != form.tool_sequence_objects)
        form.set_cursor(first);
    form.tool_sequence_objects = std::move(now);
}

void tool_press(TForm2& form, int x, int y)
{
    const int mode = form.tool_mode;
    // 1. Differential equations, without touching the button-held state.
    if ((mode == 7 || mode == 8 || mode == 9) && form.de_pointset) {
        form.de_press(x, y);
        return;
    }
    // 2.
    form.drag_index = -1;
    form.drag_kind = TForm2::drag::none;
    form.mouse_down = true;
    // 3. Tools that need no nearest graph or line.
    switch (mode) {
    case 2: case 3:
        form.zoom_press(x, y);
        return;
    case 15:
        form.shape_press(x, y);
        return;
    case 16: case 17: case 18: case 19: case 20:
        form.transform_press(x, y);
        return;
    case 12: case 13: case 14:
        form.scatter_press(x, y);
        return;
    case 31: case 32: case 33: case 34: case 35: case 36:
        form.chalk_edit_press(x, y);
        return;
    default:
        break;
    }
    // 4. Empty and duplicate shapes go after a change of the shapes; then
    // the nearest graph and line of the click's point, then the tool.
    if (form.wires_changed) {
        form.delete_empty_wires();
        form.delete_duplicate_wires();
    }
    restart_stale_sequence(form);
    // Cleared before extended_find_close_line fills it. With exact_mouse, key_getx and key_gety
    // use the exact point instead of the pixel's.
    form.near_fraction = 0;
    form.extended_find_close_line(form.near_fraction, form.key_getx(x), form.key_gety(y));
    // tool_mode is read again rather than mode, because restart_stale_sequence may have changed
    // it.
    switch (form.tool_mode) {
    case -2:
        form.select_press(x, y);
        break;
    case 4: case 23:
        form.angle_press(x, y);
        break;
    case 5:
        form.normal_click(x, y);
        break;
    case 6: case 21:
        form.solve_press(x, y);
        break;
    case 10: case 11:
        form.area_press(x, y);
        break;
    case 22:
        form.tangent_click(x, y);
        break;
    case 24: case 25: case 26: case 27:
        form.length_press(x, y);
        break;
    case 29:
        form.chalk_press(x, y);
        break;
    case 30:
        form.paper_press(x, y);
        break;
    default:
        break;
    }
}

void mouse_press(TForm2& form, platform::MouseButton button, int x, int y)
{
    // Only the right and left buttons act; any other button is ignored.
    if (button == platform::mbRight) {
        right_press(form, x, y);
        return;
    }
    if (button != platform::mbLeft)
        return;
    // Each left press starts with no drag, no scatter point and no chalk picked.
    form.drag_index = -1;
    form.drag_kind = TForm2::drag::none;
    form.moving_scatter = -1;
    // What the chalk move and copy tools picked belongs to the press that
    // picked it.
    form.moving_chalk = -1;
    form.copying_chalk = -1;
    int kind = -1, index = -1;
    // With exact_mouse, boxes are not hit-tested, so the press always goes to the tool.
    if (!form.exact_mouse && form.find_box(kind, index, x, y)) {
        box_press(form, kind, index, x, y);
        return;
    }
    tool_press(form, x, y);
}

// ---- move -------------------------------------------------------------------------

// The drag kinds that move a box.
bool drags_a_box(int kind)
{
    // Chalk strokes, paper and none move no box, so drags_a_box is false for them.
    switch (kind) {
    case TForm2::drag::formula_label:
    case TForm2::drag::variable_value:
    case TForm2::drag::coordinate:
    case TForm2::drag::area:
    case TForm2::drag::angle:
    case TForm2::drag::text_box:
        return true;
    default:
        return false;
    }
}

void mouse_move(TForm2& form, int x, int y)
{
    // Hit-testing runs on every move, so the pointer and panel 1 follow whatever lies under the
    // mouse.
    int kind = -1, index = -1;
    const bool over_box = form.find_box(kind, index, x, y);
    form.mouse_x = x;
    form.mouse_y = y;

    // The arrow over a box, else the tool's own pointer; the mode stays.
    QWidget* client = form.client();
    if (over_box) {
        // Over a box the cursor is set only when it is not already the arrow. Elsewhere the tool's
        // pointer is set on every move.
        if (client->cursor().shape() != Qt::ArrowCursor)
            client->setCursor(Qt::ArrowCursor);
    } else {
        client->setCursor(platform::cursor(form.tool_mode));
    }

    if (over_box) {
        form.set_status_text(1, box_kind_text(form, kind, index));
    } else if (form.close_scatter(x, y, scatter_reach) == -1) {
        form.set_status_text(1, QLatin1Char('(') + format_general_qs(form.zero(form.getx(x)), 4) + QLatin1Char(',')
                                    + format_general_qs(form.zero(form.gety(y)), 4) + QLatin1Char(')'));
    }
    // Panel 2 always shows the pixel position.
    form.set_status_text(2, QLatin1Char('(') + QString::number(x) + QLatin1Char(',') + QString::number(y)
                                + QLatin1Char(')'));

    switch (form.tool_mode) {
    case 2: case 3:
        form.zoom_move(x, y);
        break;
    case 9:
        form.de_move(x, y);
        break;
    case 14:
        form.scatter_move(x, y);
        break;
    case 17: case 19: case 20:
        form.transform_move(x, y);
        break;
    default:
        break;
    }

    // The dotted outline follows the grip offset stored at the press.
    if (drags_a_box(form.drag_kind))
        form.box_movedotty(x - form.drag_dx, y - form.drag_dy, *dragged_box(form, form.drag_kind, form.drag_index));
    else if (form.drag_kind == TForm2::drag::chalk_stroke)
        form.chalk_move(x, y);
}

// ---- release ----------------------------------------------------------------------

void drop_box(TForm2& form, int x, int y)
{
    // For each kind the order is: erase the dotted outline, repaint the old place, then draw at
    // the new place. Repainting after the draw would paint over the part that overlaps.
    Tpapercanvas& screen = *form.screen_canvas;
    const int index = form.drag_index;
    const auto repaint_old_place = [&form] {
        form.refresh_box(form.drag_left, form.drag_top, form.drag_width, form.drag_height);
    };
    switch (form.drag_kind) {
    case TForm2::drag::formula_label: {
        tpointset& graph = dragged_graph(form, index);
        Tformula& formula = *graph.formula;
        form.box_erasedotty(formula.box);
        // The formula's glyphs are moved to 2 pixels inside the dropped box before it is drawn.
        formula.move_range_top(formula.box.top + 2, 0, formula.hyglif_count - 1);
        formula.move_range_left(formula.box.left + 2, 0, formula.hyglif_count - 1);
        repaint_old_place();
        form.draw_formula(graph, screen);
        break;
    }
    case TForm2::drag::variable_value: {
        Tbox_var& variable = dragged_variable(form, index);
        form.box_erasedotty(*variable.box);
        repaint_old_place();
        variable.draw(form, screen);
        break;
    }
    case TForm2::drag::coordinate: {
        Tbox_coord& label = form.coords[index];
        form.box_erasedotty(label.box);
        repaint_old_place();
        label.draw(screen);
        // The staged repaint restores what the old leader crossed; the same holds for angle
        // labels.
        form.repaint_requested = true;
        break;
    }
    case TForm2::drag::area: {
        Tbox_area& label = form.areas[index];
        form.box_erasedotty(label.box);
        // An area label is drawn centred on its anchor, so the anchor becomes the world point at
        // the box's centre. A box at left 100 with width 40 gives an anchor pixel x of 120.
        label.x = form.getx(label.box.left + label.box.width / 2);
        label.y = form.gety(label.box.top + label.box.height / 2);
        repaint_old_place();
        label.draw(screen);
        break;
    }
    case TForm2::drag::angle: {
        Tbox_angle& label = form.angles[index];
        form.box_erasedotty(label.box);
        repaint_old_place();
        label.draw(screen, false);
        form.repaint_requested = true;
        break;
    }
    case TForm2::drag::text_box: {
        Tbox_textbox& text = form.textboxes[index];
        form.box_erasedotty(text.box);
        const int f = text.frame_width;
        // The repainted rectangle is widened for the frame. With frame_width 2 it starts 4 pixels
        // left of and above the old place and is 10 pixels wider and taller.
        form.refresh_box(form.drag_left - 2 * f, form.drag_top - 2 * f, form.drag_width + 5 * f,
                         form.drag_height + 5 * f);
        form.draw_label_box({TForm2::box_kind::text_box, index, &text.box}, screen);
        break;
    }
    case TForm2::drag::chalk_stroke:
        form.chalk_release(x, y);
        break;
    default:
        break;
    }
    // Every path ends the drag.
    form.drag_kind = TForm2::drag::none;
}

// A path drawn by the last press survives that press's own release.
void erase_armed_green(TForm2& form)
{
    // Every release arms the flag, so a green path still showing at the next release is rubbed out
    // then.
    if (form.green_shown && form.green_rubout_armed)
        form.rubout_green();
    form.green_rubout_armed = true;
}

void mouse_release(TForm2& form, platform::MouseButton button, int x, int y)
{
    // A box is put down before the path goes: the erasing repaint draws every
    // box at its own place, and an outline still showing would stay behind.
    if (button == platform::mbLeft && drags_a_box(form.drag_kind)) {
        // Cleared before drop_box, and the release handling below is skipped.
        form.mouse_down = false;
        drop_box(form, x, y);
        erase_armed_green(form);
        return;
    }
    // Runs for any button, before the non-left buttons return.
    erase_armed_green(form);
    if (button != platform::mbLeft)
        return;
    form.mouse_down = false;

    const int mode = form.tool_mode;
    // Chalk move and copy finish only when their press picked a stroke; mouse_press clears both at
    // every left press.
    if (mode == 32 && form.moving_chalk != -1)
        form.chalk_edit_release(x, y);
    if (mode == 33 && form.copying_chalk != -1)
        form.chalk_edit_release(x, y);
    if (mode == 14)
        form.scatter_release(x, y);
    // Paper and zoom releases end here, without drop_box.
    if (mode == 30 && form.drag_kind == TForm2::drag::paper) {
        form.paper_release(x, y);
        return;
    }
    if (mode == 2 || mode == 3) {
        form.zoom_release(x, y);
        return;
    }
    // Any other drag still set, such as a chalk stroke, is finished by drop_box.
    if (form.drag_kind == TForm2::drag::none)
        return;
    drop_box(form, x, y);
}

} // namespace

void TForm2::FormMouseDown(platform::MouseButton button, platform::ShiftState, int x, int y)
{
    guarded(
        118, press_more_info, QStringLiteral("General error"), [&] { mouse_press(*this, button, x, y); },
        [this] {
            // A failed press returns to the arrow and repaints, so no half-drawn tool state stays
            // on the screen.
            reset_arrow();
            repaint_now();
        });
}

void TForm2::FormMouseMove(platform::ShiftState, int x, int y)
{
    guarded(
        120, move_more_info, QStringLiteral("Error occured in Formmousemove routine"),
        [&] { mouse_move(*this, x, y); }, [this] { reset_arrow(); });
}

void TForm2::FormMouseUp(platform::MouseButton button, platform::ShiftState, int x, int y)
{
    // A failed release only reports the error.
    guarded(119, press_more_info, QStringLiteral("General error"), [&] { mouse_release(*this, button, x, y); });
}

extended TForm2::key_getx(std::int32_t px) const { return exact_mouse ? exact_x : getx(px); }

extended TForm2::key_gety(std::int32_t py) const { return exact_mouse ? exact_y : gety(py); }

void TForm2::x0y0btnClick()
{
    // The green path is rubbed out outside the guard, before the DE cursor is set.
    if (green_shown)
        rubout_green();
    guarded(139, QStringLiteral("-"), QStringLiteral("An error has occured setting the differential equation cursor"),
            [this] { set_de_cursor(); });
}

void TForm2::restart_tool()
{
    // DE modes go back to their cursor and transform modes to the arrow. A later click goes back
    // to its tool's first click. First-click modes and all other modes stay as they are.
    switch (tool_mode) {
    case 7: case 8: case 9:
        set_de_cursor();
        return;
    case 16: case 17: case 18: case 19: case 20:
        reset_arrow();
        return;
    default:
        if (const int first = first_click_mode(tool_mode); first != -1)
            set_cursor(first);
        return;
    }
}

void TForm2::set_de_cursor()
{
    // kind is -1 without a DE graph or its formula, which gives the arrow.
    const int kind = de_pointset && de_pointset->formula ? de_pointset->formula->formula_kind : -1;
    if (kind == formula_kind::first_order_de)
        set_cursor(7);
    else if (kind == formula_kind::second_order_de)
        set_cursor(8);
    else
        reset_arrow();
}

QPoint TForm2::popup_point(int x, int y) const
{
    // The client point is shifted 5 and 30 pixels from the window frame's corner and mapped back
    // into client coordinates. open_label_popup maps the result to global when it opens the menu.
    const QRect frame = frameGeometry();
    return client()->mapFromGlobal(QPoint(frame.left() + x + 5, frame.top() + y + 30));
}

