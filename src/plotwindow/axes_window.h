#pragma once

// The axes window: the view (world ranges, plot area, outer bounds), the
// world/pixel conversions, the axes block record and the painting of paper
// and axes.

#include "mathlib/extended.h"
#include "platform/canvas.h"
#include "plotwindow/tform1.h"

#include <cstdint>
#include <string>

class TextReader;
class TextWriter;

// Whether lower .. upper is a usable range as the axes block writes it: both
// ends finite with lower < upper and a finite width, and the same for the
// values their written 23-character forms read back as. So a range that the
// reader accepts is one that the writer writes and the reader reads back.
bool written_range_usable(extended lower, extended upper);

// The range guard for one pair lower .. upper: a pair of one sign narrower
// than 1e-5 of its larger end is widened to that about its middle, a pair
// across 0 narrower than 1e-30 to 1e-30, and a pair wider than 1e30 becomes
// -5e29 .. 5e29. Returns written_range_usable of the result (false only for
// ends that are not finite numbers, which are left as they are).
bool guard_range(extended& lower, extended& upper);

class TForm3 : public Tform1 {
    Q_OBJECT
public:
    // Bits of axes_flags.
    enum : std::int32_t {
        draw_x_axis = 1,
        draw_y_axis = 2,
        x_tick_labels = 4,
        y_tick_labels = 8,
        dotted_paper = 16,
        squared_paper = 32,
        whole_x_steps = 64,
        whole_y_steps = 128,
    };

    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // World ranges chosen by the user.
    extended x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    // World coordinates of the plot area's edges (the ranges widened by the margin).
    extended x_left = 0, x_right = 0, y_bottom = 0, y_top = 0;
    extended x_lower_limit = 0, x_upper_limit = 0;
    // Plot area in client pixels; right and bottom <= 0 count from the client
    // area's right or bottom edge.
    std::int32_t plot_left = 0, plot_top = 0, plot_right = 0, plot_bottom = 0;
    std::int32_t margin = 0;
    std::int32_t plot_width = 0, plot_height = 0;
    std::int32_t axes_flags = 0;
    std::int32_t min_label_distance = 0;
    platform::Pen axes_pen, squared_paper_pen, dotted_paper_pen;
    platform::Font axis_font;
    bool y_pi_scale = false, x_pi_scale = false;
    platform::Pen saved_line_pen;

    static constexpr extended lower_limit = -9.9e99L;
    static constexpr extended upper_limit = 9.9e99L;

    void setup_axes(std::int32_t plot_left, std::int32_t plot_top, extended x_min, extended x_max,
                    extended y_min, extended y_max, std::int32_t plot_right,
                    std::int32_t plot_bottom, std::int32_t margin, std::int32_t axes_flags);
    // Limits the x range, then the outer bounds from the ranges and the margin.
    // With no room inside the margins the outer bounds are left as they are.
    void out_axes();
    // plot_width and plot_height from the plot edges and the client size.
    void compute_plot_size();
    // The plot area less the margins has room to map into.
    bool has_plot_area() const;

    std::int32_t screenx(extended x, int& out) const;
    std::int32_t screeny(extended y, int& out) const;
    extended rscreenx(extended x, int& err) const;
    extended rscreeny(extended y, int& err) const;
    extended getx(std::int32_t column) const;
    extended gety(std::int32_t row) const;
    extended pixel_width() const;
    extended pixel_height() const;
    extended pixel_size() const;
    extended zero(extended x) const;

    // Range guard: each pair is held within its minimum and maximum widths
    // (guard_range) for x_min .. x_max and y_min .. y_max. Returns whether both
    // ranges are then usable as the axes block writes them.
    static bool check_overflow(extended& x_min, extended& x_max, extended& y_min, extended& y_max);

    // Axes block: the first record of a document file.
    void save(TextWriter& file) const;
    // Reads an axes block. A block whose ranges or outer bounds are not
    // usable as written (written_range_usable), a plot area of no size, or a
    // label distance outside 5 .. 1000 fails the read through the reader's
    // failure path; the fields are then left unchanged.
    void load(TextReader& file);

    void setdefaults9();
    void click_to_pixel();

    // Paper, axes, ticks and tick labels on any drawing surface.
    void where_paint(Tpapercanvas& surface);
    // Text of the tick label of value v on the x or the y axis, in the units
    // of the current paint.
    std::string tick_label(extended v, bool x_axis) const;

    void FormPaint() override;
    void FormResize() override;
};
