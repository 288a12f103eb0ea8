// Drawing the measuring tools' labels: the framed text boxes, the leader
// lines from a box to its point, and the arc and strokes of an angle.
#include "tools/label_boxes.h"

#include "app/main_window.h"
#include "formula/text_measure.h"
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "plotwindow/papercanvas.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// A coordinate smaller than a pixel's size divided by this shows as 0.
constexpr extended negligible_fraction = 1e11L;
// A polar angle below this shows as 0.
constexpr extended negligible_angle = 1e-10L;

void set_label_style(Tpapercanvas& surface, int font_height)
{
    surface.set_font(label_font_name, font_height, platform::fsBold, platform::clBlack);
    surface.set_brush(platform::clWhite, platform::bsSolid);
    surface.set_pen(platform::clBlack, platform::pmCopy, platform::psSolid, 1);
}

// Fits the box to text in the surface's font: the text's size plus the
// margins; left and top stay.
void fit_box(Tbox& box, const Tpapercanvas& surface, const QString& text, int extra_height)
{
    const platform::Font& font = surface.canvas->font;
    box.width = text_measure().text_width(font, text) + 2;
    box.height = text_measure().text_height(font, text) + extra_height;
}

// The filled, framed box with the text one pixel inside it. On the screen
// the inside is filled as one block and the frame drawn as four lines, which
// sets the same pixels as the framed rectangle of the black pen.
void draw_framed(Tpapercanvas& surface, const Tbox& box, const QString& text)
{
    const int right = box.left + box.width, bottom = box.top + box.height;
    if (surface.screen && box.width > 2 && box.height > 2) {
        platform::Canvas& canvas = *surface.canvas;
        canvas.fill_rect(box.left + 1, box.top + 1, right - 1, bottom - 1);
        canvas.moveto(box.left, box.top);
        canvas.lineto(right - 1, box.top);
        canvas.lineto(right - 1, bottom - 1);
        canvas.lineto(box.left, bottom - 1);
        canvas.lineto(box.left, box.top);
    } else {
        surface.rectangle(box.left, box.top, right, bottom);
    }
    surface.textout(box.left + 1, box.top + 1, text);
}

// Whether p lies in the box's rectangle, edges included, whether or not the
// box is active.
bool in_rectangle(const Tbox& box, QPoint p)
{
    return p.x() >= box.left && p.x() <= std::int64_t{box.left} + box.width && p.y() >= box.top &&
           p.y() <= std::int64_t{box.top} + box.height;
}

// The point of the box nearest to p (p itself when it lies in the box).
QPoint nearest_in_box(const Tbox& box, QPoint p)
{
    return QPoint(std::clamp(p.x(), box.left, box.left + box.width),
                  std::clamp(p.y(), box.top, box.top + box.height));
}

void draw_segment(Tpapercanvas& surface, const platform::Pen& pen, QPoint from, QPoint to)
{
    surface.set_pen(pen.colour, pen.mode, pen.style, pen.width);
    surface.moveto(from.x(), from.y());
    surface.lineto(to.x(), to.y());
}

// The pixel of a world point; visible is false when it lies outside the view.
QPoint pixel_of(const TForm2& form, extended x, extended y, bool& visible)
{
    int out_x = 0, out_y = 0;
    const int px = form.screenx(x, out_x);
    const int py = form.screeny(y, out_y);
    visible = out_x == 0 && out_y == 0;
    return QPoint(px, py);
}

QPoint pixel_of(const TForm2& form, extended x, extended y)
{
    bool visible = false;
    return pixel_of(form, x, y, visible);
}

QString number_text(extended v, int digits) { return format_general_qs(v, digits); }

} // namespace

// ---- coordinate label ------------------------------------------------------------

QString Tbox_coord::text() const
{
    const TForm2& f = *form;
    QString shown;
    if (!polar) {
        const extended sx = std::fabs(x) < f.pixel_width() / negligible_fraction ? 0 : x;
        const extended sy = std::fabs(y) < f.pixel_height() / negligible_fraction ? 0 : y;
        shown = "(" + number_text(sx, f.coordinate_digits) + " , " + number_text(sy, f.coordinate_digits) + ")";
    } else {
        const extended r = std::hypot(x, y);
        const extended shown_r = r >= f.pixel_width() / 10000 ? r : 0;
        int err = 0;
        extended a = polar_angle(err, x, y);
        if (err != 0) {
            shown = "(" + number_text(shown_r, f.coordinate_digits) + " , N/A)";
        } else {
            if (f.angle_in_degrees)
                a = a * 180 / extended_pi;
            if (std::fabs(a) < negligible_angle)
                a = 0;
            shown = "(r=" + number_text(shown_r, f.coordinate_digits) + " , a=" + number_text(a, f.angle_digits) +
                    ")";
        }
    }
    return shown.left(coordinate_text_limit);
}

void Tbox_coord::draw(Tpapercanvas& surface)
{
    set_label_style(surface, form->coordinate_font_height);
    bool visible = false;
    pixel_of(*form, x, y, visible);
    if (!visible) {
        box.active = false;
        return;
    }
    const QString shown = text();
    fit_box(box, surface, shown, 3);
    draw_framed(surface, box, shown);
    draw_leader(platform::Pen{}, surface);
    box.active = true;
}

void Tbox_coord::draw_leader(const platform::Pen& pen, Tpapercanvas& surface)
{
    const QPoint p = pixel_of(*form, x, y);
    if (in_rectangle(box, p))
        return;
    const QPoint e = nearest_in_box(box, p);
    if (e.x() > form->client_width() || e.y() > form->client_height())
        return;
    draw_segment(surface, pen, e, p);
}

// ---- area and length label -------------------------------------------------------

QString Tbox_area::text() const
{
    return number_text(value, is_length ? form->length_digits : form->area_digits).left(value_text_limit);
}

void Tbox_area::draw(Tpapercanvas& surface)
{
    set_label_style(surface, is_length ? form->length_font_height : form->area_font_height);
    bool visible = false;
    const QPoint p = pixel_of(*form, x, y, visible);
    if (!visible) {
        box.left = -10;
        box.top = 0;
        box.width = 1;
        box.height = 1;
        return;
    }
    const QString shown = text();
    fit_box(box, surface, shown, 2);
    box.left = p.x() - box.width / 2;
    box.top = p.y() - box.height / 2;
    draw_framed(surface, box, shown);
}

// ---- angle label -----------------------------------------------------------------

QString Tbox_angle::text() const
{
    const extended shown = degrees ? angle * 180 / extended_pi : angle;
    return number_text(shown, form->angle_digits).left(value_text_limit);
}

void Tbox_angle::draw(Tpapercanvas& surface, bool erase)
{
    const TForm2& f = *form;
    surface.set_pen(erase ? platform::clWhite : platform::clNavy, platform::pmCopy, platform::psSolid, 2);

    // Directions within one turn, the second not below the first, so that
    // the arc runs anticlockwise from the first ray to the second.
    const extended t1 = direction_in_turn(theta1);
    extended t2 = direction_in_turn(theta2);
    if (t2 < t1)
        t2 += 2 * extended_pi;
    const extended r = 20 * f.pixel_size();
    const extended p1x = vertex_x + r * std::cos(t1), p1y = vertex_y + r * std::sin(t1);
    const extended p2x = vertex_x + r * std::cos(t2), p2y = vertex_y + r * std::sin(t2);

    // The arc: the first direction always, each further one while below the
    // second ray's.
    // Each direction's cosine and sine come from the one before by a
    // rotation through arc_step.
    std::vector<QPoint> arc;
    arc.reserve(arc_points_limit + 1);
    arc.push_back(pixel_of(f, p1x, p1y));
    const extended step_cos = std::cos(arc_step), step_sin = std::sin(arc_step);
    extended c = std::cos(t1), s = std::sin(t1);
    for (int k = 0; k < arc_points_limit; ++k) {
        if (k > 0) {
            if (!(t1 + k * arc_step < t2))
                break;
            const extended next_c = c * step_cos - s * step_sin;
            s = s * step_cos + c * step_sin;
            c = next_c;
        }
        arc.push_back(pixel_of(f, vertex_x + r * c, vertex_y + r * s));
    }
    if (surface.screen) {
        surface.canvas->polyline(arc);
    } else {
        surface.moveto(arc.front().x(), arc.front().y());
        for (std::size_t i = 1; i < arc.size(); ++i)
            surface.lineto(arc[i].x(), arc[i].y());
    }

    // The strokes along the rays, twice the radius long.
    const QPoint v = pixel_of(f, vertex_x, vertex_y);
    for (const auto& [px, py] : {std::pair{p1x, p1y}, std::pair{p2x, p2y}}) {
        const QPoint end = pixel_of(f, 2 * px - vertex_x, 2 * py - vertex_y);
        surface.moveto(v.x(), v.y());
        surface.lineto(end.x(), end.y());
    }

    // The leader end: the centroid of the vertex and the two ray points,
    // reflected through the vertex into a reflex angle.
    extended lx = (p1x + p2x + vertex_x) / 3;
    extended ly = (p1y + p2y + vertex_y) / 3;
    if (angle > extended_pi) {
        lx = 2 * vertex_x - lx;
        ly = 2 * vertex_y - ly;
    }
    label_x = lx;
    label_y = ly;
    bool visible = false;
    pixel_of(f, lx, ly, visible);
    if (!visible) {
        box.active = false;
        return;
    }

    set_label_style(surface, f.angle_font_height);
    const QString shown = text();
    fit_box(box, surface, shown, 2);
    draw_framed(surface, box, shown);
    draw_leader(platform::Pen{}, surface);
    box.active = true;
}

void Tbox_angle::draw_leader(const platform::Pen& pen, Tpapercanvas& surface)
{
    const QPoint p = pixel_of(*form, label_x, label_y);
    if (in_rectangle(box, p))
        return;
    draw_segment(surface, pen, nearest_in_box(box, p), p);
}
