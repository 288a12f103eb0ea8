// The mouse sequences of the view tools (zoom rectangle, paper drag) and the
// point tools (initial conditions of differential equations, scatter points).
#include "app/main_window.h"

#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/maths95.h"
#include "plotwindow/papercanvas.h"

#include <QToolButton>

#include <cmath>

// ---- zoom rectangle (modes 2, 3) ---------------------------------------------------

void TForm2::zoom_press(int x, int y)
{
    // The anchor and the band's moving corner both start at the pressed pixel, so the band is
    // drawn at zero size until zoom_move changes the corner.
    drag_dx = band_x = mouse_x = x;
    drag_dy = band_y = mouse_y = y;
}

void TForm2::zoom_move(int x, int y)
{
    if (!mouse_down)
        return;
    // The band is toggled at its old corner to erase it, then toggled at the new corner to draw
    // it; width and height are corner minus anchor and go negative when dragging up or left.
    toggledottyrect(drag_dx, drag_dy, band_x - drag_dx, band_y - drag_dy);
    band_x = x;
    band_y = y;
    toggledottyrect(drag_dx, drag_dy, band_x - drag_dx, band_y - drag_dy);
}

void TForm2::zoom_release(int, int)
{
    // The rectangle runs from the press anchor to the last corner zoom_move stored; the release
    // pixel is ignored.
    zoom_rectangle(tool_mode, drag_dx, drag_dy, band_x, band_y);
    refresh_calc(false);
    // The tool of the button that is down; the zoom commands put Select down.
    if (SpeedButton6->isChecked())
        set_cursor(22);
    else if (SpeedButton7->isChecked())
        set_cursor(5);
    else if (SpeedButton8->isChecked())
        set_cursor(-2);
    else if (SpeedButton12->isChecked())
        set_cursor(6);
    else if (SpeedButton18->isChecked())
        set_cursor(4);
    else if (SpeedButton19->isChecked())
        set_cursor(24);
    else if (x0y0btn->isChecked())
        set_de_cursor();
}

// ---- paper drag (mode 30) ------------------------------------------------------------

void TForm2::paper_press(int x, int y)
{
    drag_dx = band_x = mouse_x = x;
    drag_dy = band_y = mouse_y = y;
    // Marks the drag as a paper drag.
    drag_kind = drag::paper;
}

void TForm2::paper_release(int x, int y)
{
    // The paper moves by the offset from the press pixel to the release pixel.
    drag_paper(drag_dx, drag_dy, x, y);
}

// ---- initial conditions of differential equations (modes 7, 8, 9) ---------------------

namespace {

// Half the slope stroke's length in pixels.
constexpr extended stroke_half_length = 20;
// A scatter point is picked this near, in pixels.
constexpr int scatter_pick_radius = 5;

} // namespace

void TForm2::grad_point()
{
    int out = 0;
    // The stroke is centred on the stored point's pixel; out is filled by screenx and screeny but
    // not read here.
    const int cx = screenx(de_point_x, out);
    const int cy = screeny(de_point_y, out);
    // The half-stroke is the direction that de_move stored, scaled by 20 and truncated: a
    // direction of (0.6, 0.8) gives 12 and 16, so the stroke runs from (cx-12, cy-16) to (cx+12,
    // cy+16).
    const int ex = static_cast<int>(std::trunc(stroke_half_length * dir_x));
    const int ey = static_cast<int>(std::trunc(stroke_half_length * dir_y));
    platform::Canvas& c = canvas();
    // The stroke is drawn with a white XOR pen, so drawing it a second time erases it; the
    // caller's pen is put back afterwards.
    const platform::Pen keep = c.pen;
    c.pen.colour = platform::clWhite;
    c.pen.mode = platform::pmXor;
    c.moveto(cx - ex, cy - ey);
    c.lineto(cx + ex, cy + ey);
    c.pen = keep;
}

void TForm2::de_press(int x, int y)
{
    if (!de_pointset)
        return;
    const extended wx = key_getx(x);
    const extended wy = key_gety(y);
    switch (tool_mode) {
    case 7:
        // Mode 7 makes a first-order solution through the clicked point.
        new_first_diff_soln(*de_pointset, false, wx, wy);
        break;
    case 8:
        set_cursor(9);
        // Mode 8 keeps the first point and draws its stroke, which mode 9's click completes.
        de_point_x = wx;
        de_point_y = wy;
        grad_point();
        break;
    case 9: {
        const extended dx = wx - de_point_x;
        const extended dy = wy - de_point_y;
        // A click within one pixel of the first point is ignored.
        if (std::hypot(dx, dy) <= pixel_size())
            return;  // on the first point
        // Points less than a pixel apart horizontally would make dy/dx unbounded, so the click is
        // refused with information box 184.
        if (std::fabs(dx) < pixel_width()) {
            information_box(184,
                            QStringLiteral("The points you use to define the initial conditions of a differential "
                                           "equation must be at least one pixel width apart horizontally."),
                            QStringLiteral("Invalid initial gradient definition"));
            return;
        }
        set_cursor(8);
        // Erases the XOR stroke before the solution is drawn.
        grad_point();
        // The gradient is dy/dx: a first point (1, 2) and a click at (3, 6) give 2.
        de_gradient = safe_divide(maths_error, dy, dx);
        new_second_diff_soln(*de_pointset, false, de_point_x, de_point_y, de_gradient);
        break;
    }
    default:
        break;
    }
}

void TForm2::de_move(int x, int y)
{
    if (!de_pointset)
        return;
    // Erases the stroke, takes the direction from the point's pixel to the mouse, and draws the
    // stroke again.
    grad_point();
    int out = 0;
    extended dx = extended(x) - screenx(de_point_x, out);
    extended dy = extended(y) - screeny(de_point_y, out);
    normalise(dx, dy);
    dir_x = dx;
    dir_y = dy;
    grad_point();
}

// ---- scatter points (modes 12, 13, 14) ------------------------------------------------

bool TForm2::add_scatter_point(extended x, extended y)
{
    if (!scatter_x->add(x))
        return false;
    // If y cannot be added, the x just added is removed so both lists keep the same length.
    if (!scatter_y->add(y)) {
        scatter_x->delete_at(scatter_x->size - 1);
        return false;
    }
    return true;
}

namespace {

// The moved point erased, put on the world point of the pixel and drawn.
void move_scatter_point(TForm2& form, int x, int y)
{
    const int i = form.moving_scatter;
    // The point is drawn with the white pen to erase it before it moves.
    form.draw_scatter_point(i, form.white_pen, *form.screen_canvas);
    (*form.scatter_x)[i] = form.getx(x);
    (*form.scatter_y)[i] = form.gety(y);
    form.draw_scatter_point(i, form.scatter_pen, *form.screen_canvas);
}

} // namespace

void TForm2::scatter_press(int x, int y)
{
    switch (tool_mode) {
    case 12:
        if (!add_scatter_point(key_getx(x), key_gety(y)))
            return;
        draw_scatter_point(scatter_count() - 1, scatter_pen, *screen_canvas);
        break;
    case 13: {
        const int i = close_scatter(x, y, scatter_pick_radius);
        if (i < 0)
            return;
        // The point is rubbed out while index i still names it, then removed from both lists.
        rubout_scatter_point(i);
        scatter_x->delete_at(i);
        scatter_y->delete_at(i);
        break;
    }
    case 14:
        // moving_scatter stays set for scatter_move and scatter_release; this case returns before
        // the fit update.
        moving_scatter = close_scatter(x, y, scatter_pick_radius);
        if (moving_scatter < 0)
            return;
        move_scatter_point(*this, x, y);
        return;
    default:
        return;
    }
    // A shown fit's sum of squares is updated after each add or delete.
    if (fit_pointset)
        show_sum_R_squared();
}

void TForm2::scatter_move(int x, int y)
{
    // The point follows the mouse only while the button is held.
    if (mouse_down && moving_scatter >= 0)
        move_scatter_point(*this, x, y);
}

void TForm2::scatter_release(int x, int y)
{
    if (moving_scatter < 0)
        return;
    move_scatter_point(*this, x, y);
    if (fit_pointset)
        show_sum_R_squared();
    // A repaint is requested after the final move.
    repaint_requested = true;
}
