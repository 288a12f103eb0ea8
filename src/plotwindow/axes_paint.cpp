// Painting of paper, axes, ticks and tick labels.

#include "plotwindow/axes_window.h"

#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "plotwindow/papercanvas.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Tick values index * step for index from Int(lo / step) while the value does
// not pass hi. At most `bound` values, and none once the index no longer
// changes when one is added, so a narrow view far from the origin or a tiny
// step still ends. The value at index 0 is exactly 0.
std::vector<extended> tick_values(extended lo, extended hi, extended step, std::int64_t bound)
{
    std::vector<extended> values;
    if (!(step > 0) || !std::isfinite(step))
        return values;
    const extended first = std::trunc(lo / step);
    if (!std::isfinite(first))
        return values;
    extended index = first;
    for (std::int64_t k = 0; k < bound; ++k) {
        const extended v = index * step;
        if (!(v <= hi))
            break;
        values.push_back(v);
        const extended next = index + 1;
        if (next == index)
            break;
        index = next;
    }
    return values;
}

// Divides the ranges of the axes in pi units for the length of a paint and
// restores them afterwards, also when the paint ends with an exception.
class PiUnits {
public:
    explicit PiUnits(TForm3& form)
        : form_(form), x_min_(form.x_min), x_max_(form.x_max), y_min_(form.y_min),
          y_max_(form.y_max)
    {
        if (form.x_pi_scale) {
            form.x_min /= extended_pi;
            form.x_max /= extended_pi;
        }
        if (form.y_pi_scale) {
            form.y_min /= extended_pi;
            form.y_max /= extended_pi;
        }
    }
    PiUnits(const PiUnits&) = delete;
    PiUnits& operator=(const PiUnits&) = delete;
    ~PiUnits()
    {
        if (!form_.x_pi_scale && !form_.y_pi_scale)
            return;
        if (form_.x_pi_scale) {
            form_.x_min = x_min_;
            form_.x_max = x_max_;
        }
        if (form_.y_pi_scale) {
            form_.y_min = y_min_;
            form_.y_max = y_max_;
        }
        // The outer bounds back in plain units, exactly as the restored ranges
        // give them (they changed only when the plot area had room).
        if (form_.has_plot_area())
            form_.out_axes();
    }

private:
    TForm3& form_;
    extended x_min_, x_max_, y_min_, y_max_;
};

}  // namespace

std::string TForm3::tick_label(extended v, bool x_axis) const
{
    const bool pi_units = x_axis ? x_pi_scale : y_pi_scale;
    const extended pixel = x_axis ? pixel_width() : pixel_height();
    if (std::fabs(v) < pixel)
        return "0";
    std::string text = format_general(v, 10);
    if (pi_units)
        text += "p";
    return text;
}

void TForm3::where_paint(Tpapercanvas& surface)
{
    surface.set_brush(clear_brush.colour, clear_brush.style);
    const PiUnits pi_units(*this);
    compute_plot_size();
    if (!has_plot_area())
        return;  // nothing to map into
    out_axes();

    const extended step_x =
        nice_step((axes_flags & whole_x_steps) != 0,
                  extended(min_label_distance) * (x_max - x_min) / plot_width);
    const extended step_y =
        nice_step((axes_flags & whole_y_steps) != 0,
                  extended(min_label_distance) * (y_max - y_min) / plot_height);

    int err = 0;
    extended y0 = rscreeny(0, err);
    if (err != 0 || y_min > 0 || y_max < 0)
        y0 = rscreeny((std::trunc(y_min / step_y) + 1) * step_y, err);
    extended x0 = rscreenx(0, err);
    if (err != 0 || x_min > 0 || x_max < 0)
        x0 = rscreenx((std::trunc(x_min / step_x) + 1) * step_x, err);
    const int row0 = float_to_int(y0);
    const int column0 = float_to_int(x0);

    const std::vector<extended> xs_values =
        tick_values(x_left, x_right, step_x, std::int64_t{plot_width} + 2);
    const std::vector<extended> ys_values =
        tick_values(y_bottom, y_top, step_y, std::int64_t{plot_height} + 2);

    int out = 0;
    const auto rx = [&](extended x) { return rscreenx(x, err); };
    const auto ry = [&](extended y) { return rscreeny(y, err); };
    const auto set_pen = [&](const platform::Pen& pen) {
        surface.set_pen(pen.colour, pen.mode, pen.style, pen.width);
    };

    if (axes_flags & dotted_paper) {
        set_pen(dotted_paper_pen);
        for (extended ys : ys_values) {
            if (screeny(ys, out) == row0)
                continue;
            for (extended xs : xs_values) {
                if (screenx(xs, out) == column0)
                    continue;
                const extended px = rx(xs), py = ry(ys);
                surface.moveto_r(px - 2, py);
                surface.lineto_r(px + 3, py);
                surface.moveto_r(px, py - 2);
                surface.lineto_r(px, py + 3);
            }
        }
    }

    if (axes_flags & squared_paper) {
        set_pen(squared_paper_pen);
        for (extended ys : ys_values) {
            if (screeny(ys, out) == row0)
                continue;
            surface.moveto_r(rx(x_left), ry(ys));
            surface.lineto_r(rx(x_right), ry(ys));
        }
        for (extended xs : xs_values) {
            if (screenx(xs, out) == column0)
                continue;
            surface.moveto_r(rx(xs), ry(y_bottom));
            surface.lineto_r(rx(xs), ry(y_top));
        }
    }

    const auto set_label_font = [&] {
        surface.set_font("symbol", axis_font.size(), 0, axis_font.colour);
    };
    // The axis font's name, size (passed as the height) and colour.
    const auto set_axis_font = [&] {
        surface.set_font(axis_font.name, axis_font.size(), 0, axis_font.colour);
    };

    if (axes_flags & draw_x_axis) {
        set_pen(axes_pen);
        surface.moveto_r(plot_left, y0);
        surface.lineto_r(extended(plot_left) + plot_width, y0);
        if (axes_flags & x_tick_labels) {
            set_label_font();
            for (extended xs : xs_values) {
                const extended px = rx(xs);
                surface.moveto_r(px, y0 - 2);
                surface.lineto_r(px, y0 + 2);
                const std::string text = tick_label(xs, true);
                const int width = surface.canvas->text_width(text);
                surface.textout(screenx(xs, out) - 2 - width / 2, row0 - 14, text);
            }
            set_axis_font();
        }
    }

    if (axes_flags & draw_y_axis) {
        set_pen(axes_pen);
        surface.moveto_r(x0, plot_top);
        surface.lineto_r(x0, extended(plot_top) + plot_height);
        if (axes_flags & y_tick_labels) {
            set_label_font();
            for (extended ys : ys_values) {
                const int row = screeny(ys, out);
                surface.moveto_r(x0 - 2, row);
                surface.lineto_r(x0 + 2, row);
                if (ys == 0)
                    continue;  // the origin is labelled once, by the x axis
                // Three pixels clear of the tick, so that a minus sign is not
                // read as part of it.
                surface.textout(column0 + 5, row - 6, tick_label(ys, false));
            }
            set_axis_font();
        }
    }
}

void TForm3::FormPaint()
{
    if (screen_canvas)  // the surfaces exist once the window is created
        where_paint(*screen_canvas);
    Tform1::FormPaint();
}

void TForm3::FormResize() { invalidate(); }
