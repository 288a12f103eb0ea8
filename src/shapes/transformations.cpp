// The transformations of the selected shapes, the reflection in a mirror
// line, and the centre and invariant-line markers.
#include "app/main_window.h"

#include "app/startup.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "plotwindow/lines.h"
#include "plotwindow/papercanvas.h"
#include "shapes/transformation_window.h"
#include "shapes/transformations.h"
#include "shapes/wire.h"
#include "tools/tangent.h"

#include <QImage>
#include <QLineEdit>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The rectangle that rubout_centre repaints, from the centre's pixel.
constexpr int centre_box_width = 42, centre_box_height = 12;

// The pixels of the segment from a to b as a full paint shows them; every
// other pixel of the window stays as it is.
void repaint_segment(TForm2& form, QPoint a, QPoint b)
{
    const QRect box = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                            QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                          .intersected(form.image().rect());
    if (box.isEmpty())
        return;
    // The segment's pixels: the line as the canvas draws it, on a sheet of
    // the box's size.
    QImage sheet(box.size(), QImage::Format_RGB32);
    sheet.fill(0xFFFFFFFFu);
    {
        platform::Canvas marks(sheet);
        marks.pen = platform::Pen{platform::clBlack, 1, platform::psSolid, platform::pmCopy};
        marks.moveto(a.x() - box.left(), a.y() - box.top());
        marks.lineto(b.x() - box.left(), b.y() - box.top());
    }
    const QImage before = form.image().copy(box);
    form.repaint_clipped(box);
    QImage& picture = form.image();
    for (int y = 0; y < box.height(); ++y) {
        const auto* mark = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        const auto* kept = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(box.top() + y)) + box.left();
        for (int x = 0; x < box.width(); ++x)
            if ((mark[x] & 0xFFFFFFu) != 0)
                to[x] = kept[x];
    }
}

using point_map = std::function<void(extended& x, extended& y)>;

// The edge moved to the image of its base edge. The map runs first, so an
// edge whose map fails stays where it was.
void move_edge(TForm2& form, Ttangent& edge, const point_map& map)
{
    const Ttangent& base = *edge.base_line;
    extended x1 = base.x1, y1 = base.y1, x2 = base.x2, y2 = base.y2;
    map(x1, y1);
    map(x2, y2);
    move_edge_to(form, edge, x1, y1, x2, y2);
}

// Every selected shape edge that has a base edge; an edge without one (a
// vertex added to an image) is left where it is.
void move_selected_edges(TForm2& form, const point_map& map)
{
    for (int i = 0; i < form.tangents.count(); ++i) {
        Ttangent& edge = form.tangents[i];
        if (edge.wire && edge.selected && edge.base_line)
            move_edge(form, edge, map);
    }
}

// F, the foot of the perpendicular from P onto the line P1P2.
void foot_on_line(const TForm2& form, extended px, extended py, extended& fx, extended& fy)
{
    const extended dx = form.invariant_x2 - form.invariant_x1, dy = form.invariant_y2 - form.invariant_y1;
    const extended t =
        foot_parameter(form.invariant_x1, form.invariant_y1, form.invariant_x2, form.invariant_y2, px, py);
    // Coinciding P1 and P2 give no direction: the foot is P1.
    if (dx == 0 && dy == 0) {
        fx = form.invariant_x1;
        fy = form.invariant_y1;
        return;
    }
    fx = form.invariant_x1 + t * dx;
    fy = form.invariant_y1 + t * dy;
}

extended vector_entry(QLineEdit* edit)
{
    if (!edit)
        throw EConvertError("No translation vector");
    return edit_to_real(edit->text());
}

} // namespace

void move_edge_to(TForm2& form, Ttangent& edge, extended x1, extended y1, extended x2, extended y2)
{
    Tpapercanvas& screen = *form.screen_canvas;
    edge.erase(screen);
    edge.hide_handles();
    if (edge.base_line)
        edge.base_line->draw(screen);
    edge.x1 = x1;
    edge.y1 = y1;
    edge.x2 = x2;
    edge.y2 = y2;
    int err = 0;
    edge.line = Tymxc(false, x1, y1, x1, y1, x2, y2, err);
    edge.line_error = err;
    edge.draw(screen);
    edge.show_handles();
}

void TForm2::SpeedButton24Click()
{
    set_cursor(16);
    transform_type = 1;
}

void TForm2::SpeedButton25Click()
{
    set_cursor(17);
    transform_type = 2;
}

void TForm2::SpeedButton26Click()
{
    set_cursor(18);
    transform_type = 4;
}

void TForm2::SpeedButton27Click()
{
    set_cursor(19);
    transform_type = 5;
}

void TForm2::SpeedButton28Click()
{
    set_cursor(20);
    transform_type = 7;
}

void TForm2::update_transform(extended x)
{
    if (green_shown)
        rubout_green();
    delete_empty_wires();
    wires_changed = true;
    repaint_requested = true;
    check_base_wires();

    switch (transform_type) {
    case 1: {
        // Clockwise for a positive angle, y pointing up.
        const extended theta = x * extended_pi / 180;
        const extended c = std::cos(theta), s = std::sin(theta);
        const extended cx = rotate_centre_x, cy = rotate_centre_y;
        move_selected_edges(*this, [=](extended& px, extended& py) {
            const extended dx = px - cx, dy = py - cy;
            px = cx + dx * c + dy * s;
            py = cy - dx * s + dy * c;
        });
        break;
    }
    case 4: {
        const extended ex = enlarge_centre_x, ey = enlarge_centre_y;
        move_selected_edges(*this, [=](extended& px, extended& py) {
            px = ex + x * (px - ex);
            py = ey + x * (py - ey);
        });
        break;
    }
    case 6:
        move_selected_edges(*this, [this, x](extended& px, extended& py) {
            extended fx = 0, fy = 0;
            foot_on_line(*this, px, py, fx, fy);
            px = fx + x * (px - fx);
            py = fy + x * (py - fy);
        });
        break;
    case 8: {
        extended ux = invariant_x2 - invariant_x1, uy = invariant_y2 - invariant_y1;
        normalise(ux, uy);
        move_selected_edges(*this, [this, x, ux, uy](extended& px, extended& py) {
            extended fx = 0, fy = 0;
            foot_on_line(*this, px, py, fx, fy);
            // u x (P - F): the side of the line times the distance from it.
            const extended side_distance = ux * (py - fy) - uy * (px - fx);
            px += x * side_distance * ux;
            py += x * side_distance * uy;
        });
        break;
    }
    case 10:
        move_selected_edges(*this, [x](extended& px, extended& py) {
            const extended a = vector_entry(Form12 ? Form12->Edit6 : nullptr);
            const extended b = vector_entry(Form12 ? Form12->Edit7 : nullptr);
            px += x * a;
            py += x * b;
        });
        break;
    default:
        break;
    }
}

void TForm2::reflect_wires()
{
    int err = 0;
    const Tymxc mirror(false, invariant_x1, invariant_y1, invariant_x1, invariant_y1, invariant_x2, invariant_y2,
                       err);
    status_ymxc(mirror, QStringLiteral("Mirror Line: "));
    setup_new_wires();
    set_invariant_shown();
    reset_arrow();
    repaint_requested = true;
    move_selected_edges(*this, [this](extended& px, extended& py) {
        extended fx = 0, fy = 0;
        foot_on_line(*this, px, py, fx, fy);
        px = 2 * fx - px;
        py = 2 * fy - py;
    });
}

void TForm2::label_centre(Tpapercanvas& canvas, extended x, extended y)
{
    int out = 0;
    const int cx = screenx(x, out), cy = screeny(y, out);
    canvas.set_pen(black_pen.colour, platform::pmCopy, platform::psSolid, black_pen.width);
    // The word without its cell: on white paper the same, and an axis or a
    // grid line under it stays whole.
    canvas.set_brush(platform::clWhite, platform::bsClear);
    canvas.moveto(cx, cy);
    canvas.lineto(cx + 5, cy);
    canvas.moveto(cx, cy);
    canvas.lineto(cx, cy + 5);
    canvas.moveto(cx, cy);
    canvas.lineto(cx + 7, cy + 7);
    canvas.lineto(cx + 12, cy + 7);
    canvas.set_font(times_font.name, times_font.height, times_font.style, times_font.colour);
    canvas.textout(cx + 14, cy, QStringLiteral("centre"));
}

void TForm2::rubout_centre()
{
    if (!centre_shown)
        return;
    // Cleared first: the repaint draws the markers that are shown.
    centre_shown = false;
    const auto refresh_at = [this](bool enlarge) {
        int out = 0;
        const int cx = screenx(enlarge ? enlarge_centre_x : rotate_centre_x, out);
        const int cy = screeny(enlarge ? enlarge_centre_y : rotate_centre_y, out);
        refresh_box(cx, cy, centre_box_width, centre_box_height);
    };
    const bool enlarge = transform_type == 4;
    refresh_at(enlarge);
    if (marked_centre_kind != 0 && (marked_centre_kind == 4) != enlarge)
        refresh_at(!enlarge);
}

void TForm2::rubout_markers()
{
    rubout_invariant();
    rubout_centre();
}

void TForm2::show_invariant(Tpapercanvas& canvas)
{
    int err = 0;
    const Tymxc line(false, invariant_x1, invariant_y1, invariant_x1, invariant_y1, invariant_x2, invariant_y2, err);
    if (err != 0)
        return;
    int off = 0;
    line.clip(preview_x1, preview_y1, preview_x2, preview_y2, x_left, y_bottom, x_right, y_top, off);
    if (off != 0)
        return;
    int out = 0;
    canvas.set_pen(platform::clBlack, platform::pmNotCopy, platform::psDot, 1);
    canvas.set_brush(platform::clWhite, platform::bsSolid);
    canvas.moveto(screenx(preview_x1, out), screeny(preview_y1, out));
    canvas.lineto(screenx(preview_x2, out), screeny(preview_y2, out));
}

void TForm2::rubout_invariant()
{
    if (!invariant_shown)
        return;
    // Cleared first: the repaint draws the markers that are shown. The line
    // is repainted rather than drawn over again, so that what lay under it
    // (axes, grid, graphs, boxes) comes back, not only white paper.
    invariant_shown = false;
    int out = 0;
    repaint_segment(*this, QPoint(screenx(preview_x1, out), screeny(preview_y1, out)),
                    QPoint(screenx(preview_x2, out), screeny(preview_y2, out)));
}

void TForm2::show_invariant_or_centre(Tpapercanvas& canvas)
{
    if (invariant_shown)
        show_invariant(canvas);
    else if (centre_shown && transform_type == 4)
        label_centre(canvas, enlarge_centre_x, enlarge_centre_y);
    else if (centre_shown && transform_type == 1)
        label_centre(canvas, rotate_centre_x, rotate_centre_y);
}

void TForm2::set_invariant_shown()
{
    invariant_shown = true;
    centre_shown = false;
}

void TForm2::set_centre_shown()
{
    centre_shown = true;
    invariant_shown = false;
}
