/*
 * Converts between world coordinates and client pixels for the axes window, keeps axis ranges
 * within usable widths, and writes and reads the axes block. setup_axes stores the plot edges,
 * ranges, margin and flags, then compute_plot_size derives plot_width and plot_height, and
 * out_axes widens the ranges by the margin into the outer bounds x_left .. y_top. Every screen and
 * world conversion below reads those outer bounds and the plot size, so out_axes must run again
 * after any change to the ranges or the window size. save and load use one fixed field order, and
 * load checks every value before it assigns any.
 */
#include "plotwindow/axes_window.h"

#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "mathlib/text_values.h"
#include "plotwindow/records.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Integer pixel results of screenx and screeny are clamped to plus or minus this value.
constexpr std::int32_t pixel_limit = 9999;
// Returned by rscreenx and rscreeny, together with err = 1, when the mapping is not finite.
constexpr extended failed_pixel = 99999999;

std::int32_t limit_pixel(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -pixel_limit, pixel_limit));
}

}  // namespace

TForm3::TForm3(QWidget* parent) : Tform1(parent) {}

TForm3::~TForm3() = default;

// The x limits are copied from the static ±9.9e99 constants before out_axes, which clamps x_min
// and x_max to them.
void TForm3::setup_axes(std::int32_t plot_left_, std::int32_t plot_top_, extended x_min_,
                        extended x_max_, extended y_min_, extended y_max_,
                        std::int32_t plot_right_, std::int32_t plot_bottom_, std::int32_t margin_,
                        std::int32_t axes_flags_)
{
    plot_left = plot_left_;
    plot_top = plot_top_;
    x_min = x_min_;
    x_max = x_max_;
    y_min = y_min_;
    y_max = y_max_;
    plot_right = plot_right_;
    plot_bottom = plot_bottom_;
    margin = margin_;
    axes_flags = axes_flags_;
    compute_plot_size();
    x_lower_limit = lower_limit;
    x_upper_limit = upper_limit;
    out_axes();
}

void TForm3::compute_plot_size()
{
    // A positive plot_right is an absolute column, while zero or a negative value counts in from
    // the client's right edge. For example, client width 800, plot_left 50 and plot_right -20 give
    // 800 - 50 - 20 = 730. The sum is done in 64 bits and then clamped to int32.
    const std::int64_t w = plot_right > 0
                               ? std::int64_t{plot_right} - plot_left
                               : std::int64_t{client_width()} - plot_left + plot_right;
    const std::int64_t h = plot_bottom > 0
                               ? std::int64_t{plot_bottom} - plot_top
                               : std::int64_t{client_height()} - plot_top + plot_bottom;
    plot_width = static_cast<std::int32_t>(std::clamp<std::int64_t>(w, INT32_MIN, INT32_MAX));
    plot_height = static_cast<std::int32_t>(std::clamp<std::int64_t>(h, INT32_MIN, INT32_MAX));
}

bool TForm3::has_plot_area() const
{
    // Done in 64 bits so that 2 * margin cannot overflow. Width 20 with margin 10 leaves 0, which
    // counts as no area.
    return std::int64_t{plot_width} - 2 * std::int64_t{margin} > 0 &&
           std::int64_t{plot_height} - 2 * std::int64_t{margin} > 0;
}

void TForm3::out_axes()
{
    // Only the x range is clamped here; y_min and y_max pass through unchanged.
    if (x_min < x_lower_limit)
        x_min = x_lower_limit;
    if (x_max > x_upper_limit)
        x_max = x_upper_limit;
    if (!has_plot_area())
        return;  // a window shrunk to nothing keeps its last bounds
    const extended k = margin;
    // The world width of margin pixels, chosen so that x_min .. x_max fills exactly plot_width - 2
    // * margin pixels. For x 0 .. 10, width 520 and margin 10, wx = 10 * 10 / 500 = 0.2, so the
    // outer bounds are -0.2 .. 10.2.
    const extended wx = k * (x_max - x_min) / (extended(plot_width) - 2 * k);
    const extended wy = k * (y_max - y_min) / (extended(plot_height) - 2 * k);
    x_left = x_min - wx;
    x_right = x_max + wx;
    y_bottom = y_min - wy;
    y_top = y_max + wy;
}

std::int32_t TForm3::screenx(extended x, int& out) const
{
    // out marks values beyond the outer bounds; they are still mapped. With the example above, x =
    // 5 maps to plot_left + 5.2 * 520 / 10.4 = plot_left + 260. Only the offset is clamped, not
    // the sum with plot_left.
    out = (x < x_left || x > x_right) ? 1 : 0;
    const extended d = (x - x_left) * plot_width / (x_right - x_left);
    if (!std::isfinite(d)) {
        out = 1;
        return x > x_right ? pixel_limit : -pixel_limit;
    }
    return static_cast<std::int32_t>(std::int64_t{plot_left} + limit_pixel(float_to_int(d)));
}

std::int32_t TForm3::screeny(extended y, int& out) const
{
    const extended y_given = y;
    out = 0;
    // Rows grow downward: y_top maps to plot_top and y_bottom to plot_top + plot_height. Values
    // far below the plot are first pulled up to one plot height below the bottom, while values
    // above the top rely only on the final clamp.
    if (y < y_bottom || y > y_top) {
        out = 1;
        const extended lowest = 2 * y_bottom - y_top;  // one plot height below the bottom
        if (y < lowest)
            y = lowest;
    }
    const extended d = (y - y_top) * plot_height / (y_bottom - y_top);
    if (!std::isfinite(d)) {
        out = 1;
        // The side is chosen from the value as given, because y may already have been moved.
        return y_given < y_bottom ? pixel_limit : -pixel_limit;
    }
    return limit_pixel(std::int64_t{plot_top} + float_to_int(d));
}

extended TForm3::rscreenx(extended x, int& err) const
{
    // The unrounded pixel, for drawing lines. err is reset on success, so after each call it
    // reflects only that call.
    const extended r = (x - x_left) * plot_width / (x_right - x_left) + plot_left;
    if (!std::isfinite(r)) {
        err = 1;
        return failed_pixel;
    }
    err = 0;
    return r;
}

extended TForm3::rscreeny(extended y, int& err) const
{
    const extended r = (y - y_top) * plot_height / (y_bottom - y_top) + plot_top;
    if (!std::isfinite(r)) {
        err = 1;
        return failed_pixel;
    }
    err = 0;
    return r;
}

extended TForm3::getx(std::int32_t column) const
{
    // Inverse of rscreenx. With no width the left bound is returned instead of dividing by zero.
    if (plot_width <= 0)
        return x_left;
    return x_left + (extended(column) - plot_left) * (x_right - x_left) / plot_width;
}

extended TForm3::gety(std::int32_t row) const
{
    if (plot_height <= 0)
        return y_top;
    // Inverse of rscreeny, with the row axis flipped.
    return y_top - (extended(row) - plot_top) * (y_top - y_bottom) / plot_height;
}

extended TForm3::pixel_width() const
{
    // World units of the user's x range per pixel of the whole plot width; a width below 1 is
    // treated as 1.
    return (x_max - x_min) / std::max<std::int32_t>(plot_width, 1);
}

extended TForm3::pixel_height() const
{
    return (y_max - y_min) / std::max<std::int32_t>(plot_height, 1);
}

extended TForm3::pixel_size() const
{
    const extended w = pixel_width();
    const extended h = pixel_height();
    return h < w ? h : w;
}

extended TForm3::zero(extended x) const
{
    // Snaps values smaller than a thousandth of the smaller pixel size to exactly 0.
    return std::fabs(x) < pixel_size() / 1000 ? 0 : x;
}

void TForm3::setdefaults9()
{
    axes_pen = platform::Pen{platform::clBlue, 1, platform::psSolid, platform::pmCopy};
    squared_paper_pen = platform::Pen{platform::clAqua, 1, platform::psSolid, platform::pmCopy};
    dotted_paper_pen = platform::Pen{platform::clAqua, 1, platform::psSolid, platform::pmCopy};
    axis_font.colour = platform::clBlack;
    axis_font.set_size(14);
    min_label_distance = 40;
}

void TForm3::click_to_pixel() {}

// ---- axes block ---------------------------------------------------------------

namespace {

// load rejects plot edges outside ±100000.
constexpr std::int32_t plot_edge_limit = 100000;
// The label distances that load accepts lie in 5 .. 1000 inclusive.
constexpr std::int32_t shortest_label_distance = 5;
constexpr std::int32_t longest_label_distance = 1000;

// lo < hi, both finite, with a finite distance between them.
bool usable_range(extended lo, extended hi)
{
    // The last test catches ends such as -1e4000 .. 1e4000, each finite, whose difference
    // overflows.
    return std::isfinite(lo) && std::isfinite(hi) && lo < hi && std::isfinite(hi - lo);
}

// The value the writer's text of v reads back as; empty when it does not read
// back as a number.
std::optional<extended> as_written(extended v)
{
    std::string text = real_to_text(v);
    // A single leading space in the writer's text is dropped before parsing.
    if (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    return parse_real_token(text);
}

// A plot edge pair in the set-up form: a positive far edge must lie beyond the near one.
bool usable_edges(std::int32_t near_edge, std::int32_t far_edge)
{
    const auto inside = [](std::int32_t v) { return v >= -plot_edge_limit && v <= plot_edge_limit; };
    // A far edge of zero or less counts from the client edge, so it is not ordered against the
    // near edge. Near 50 with far 40 is refused, while near 50 with far -20 is accepted.
    return inside(near_edge) && inside(far_edge) && (far_edge <= 0 || far_edge > near_edge);
}

}  // namespace

bool written_range_usable(extended lower, extended upper)
{
    if (!usable_range(lower, upper))
        return false;
    // The ends are checked again after the write and read round trip, because two ends that differ
    // only beyond the written precision would read back equal.
    const std::optional<extended> lo = as_written(lower), hi = as_written(upper);
    return lo && hi && usable_range(*lo, *hi);
}

bool guard_range(extended& lower, extended& upper)
{
    if (!std::isfinite(lower) || !std::isfinite(upper))
        return false;
    // Halves first, so that the middle of two huge ends does not overflow.
    const extended mid = lower / 2 + upper / 2;
    const extended big = std::max(std::fabs(lower), std::fabs(upper));
    const bool one_sign = (lower > 0 && upper > 0) || (lower < 0 && upper < 0);
    // Worked example: 1000 .. 1000.001 has width 0.001, below 1e-5 * 1000.001, so it becomes the
    // middle 1000.0005 plus or minus about 0.005. A pair with one end exactly 0 is not of one sign
    // and takes the 1e-30 branch.
    if (one_sign && std::fabs(upper - lower) < 1e-5L * big) {
        upper = mid + 0.5e-5L * big;
        lower = mid - 0.5e-5L * big;
    } else if (!one_sign && std::fabs(upper - lower) < 1e-30L) {
        upper = mid + 0.5e-30L;
        lower = mid - 0.5e-30L;
    }
    // This also replaces a pair whose width overflows.
    if (!std::isfinite(upper - lower) || std::fabs(upper - lower) > 1e30L) {
        upper = 5e29L;
        lower = -5e29L;
    }
    return written_range_usable(lower, upper);
}

bool TForm3::check_overflow(extended& x_min_, extended& x_max_, extended& y_min_, extended& y_max_)
{
    // Both guards always run, so y is widened even when x fails.
    const bool x_usable = guard_range(x_min_, x_max_);
    const bool y_usable = guard_range(y_min_, y_max_);
    return x_usable && y_usable;
}

void TForm3::save(TextWriter& file) const
{
    for (extended v : {x_min, x_max, y_min, y_max})
        file.write_real(v);
    file.end_line();
    for (extended v : {x_left, x_right, y_bottom, y_top})
        file.write_real(v);
    file.end_line();
    for (std::int32_t v : {plot_left, plot_top, plot_right, plot_bottom})
        file.write_int(v);
    file.end_line();
    file.write_int(axes_flags);
    file.end_line();
    file.write_int(min_label_distance);
    file.end_line();
    save_pen(file, axes_pen);
    save_pen(file, squared_paper_pen);
    save_pen(file, dotted_paper_pen);
    // y comes before x; load reads them in the same order.
    file.write_bool(y_pi_scale);
    file.write_bool(x_pi_scale);
    file.end_line();
}

void TForm3::load(TextReader& file)
{
    // Values are read into locals so that a failed check leaves every field as it was.
    extended ranges[4];
    extended bounds[4];
    std::int32_t edges[4];
    for (extended& v : ranges)
        v = file.read_real();
    file.skip_line();
    for (extended& v : bounds)
        v = file.read_real();
    file.skip_line();
    for (std::int32_t& v : edges)
        v = file.read_int();
    file.skip_line();
    const std::int32_t flags = file.read_int();
    file.skip_line();
    const std::int32_t label_distance = file.read_int();
    file.skip_line();
    // The pens start as the current ones and replace them only after all checks pass.
    platform::Pen pens[3] = {axes_pen, squared_paper_pen, dotted_paper_pen};
    for (platform::Pen& pen : pens)
        load_pen(file, pen);
    // Any nonzero integer reads as true.
    const bool y_pi = file.read_int() != 0;
    const bool x_pi = file.read_int() != 0;
    file.skip_line();

    // Checked as they will be written, so that the block this one saves as
    // reads back.
    if (!written_range_usable(ranges[0], ranges[1]) || !written_range_usable(ranges[2], ranges[3]) ||
        !written_range_usable(bounds[0], bounds[1]) || !written_range_usable(bounds[2], bounds[3]))
        throw EInOutError("Axes block: unusable ranges");
    // The left and right edges form one pair, and the top and bottom edges the other.
    if (!usable_edges(edges[0], edges[2]) || !usable_edges(edges[1], edges[3]))
        throw EInOutError("Axes block: unusable plot area");
    if (label_distance < shortest_label_distance || label_distance > longest_label_distance)
        throw EInOutError("Axes block: unusable label distance");

    // The stored outer bounds are taken as they are and are not recomputed from the ranges.
    x_min = ranges[0];
    x_max = ranges[1];
    y_min = ranges[2];
    y_max = ranges[3];
    x_left = bounds[0];
    x_right = bounds[1];
    y_bottom = bounds[2];
    y_top = bounds[3];
    plot_left = edges[0];
    plot_top = edges[1];
    plot_right = edges[2];
    plot_bottom = edges[3];
    axes_flags = flags;
    min_label_distance = label_distance;
    axes_pen = pens[0];
    squared_paper_pen = pens[1];
    dotted_paper_pen = pens[2];
    y_pi_scale = y_pi;
    x_pi_scale = x_pi;
}
