// The scatter layer of the main window in its four styles, and the commands
// of the Scatter menu and the scatter buttons.
#include "app/main_window.h"

#include "app/startup.h"
#include "plotwindow/papercanvas.h"
#include "scatter/frequency_bars.h"
#include "scatter/scatter_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// The values held in scatter_style; set_scatter_style also uses them to index its button array.
constexpr std::int32_t style_points = 0, style_bars = 1, style_line = 2, style_cumulative = 3;

void take_pen(Tpapercanvas& surface, const platform::Pen& pen)
{
    surface.set_pen(pen.colour, pen.mode, pen.style, pen.width);
}

} // namespace

// When the two arrays differ in length, only indices that both hold are used. When either array is
// missing the count is 0, so every drawing loop does nothing.
std::int32_t TForm2::scatter_count() const
{
    if (!scatter_x || !scatter_y)
        return 0;
    return std::min(scatter_x->size, scatter_y->size);
}

// A point outside the drawable range sets out_x or out_y and draws nothing. The cross spans px-3
// .. px+4. The circle uses a clear brush, so only its outline shows. The canvas brush is then put
// back and the centre pixel is marked in the pen colour.
void TForm2::draw_scatter_point(std::int32_t i, const platform::Pen& pen, Tpapercanvas& surface)
{
    int out_x = 0, out_y = 0;
    const int px = screenx((*scatter_x)[i], out_x);
    const int py = screeny((*scatter_y)[i], out_y);
    if (out_x != 0 || out_y != 0)
        return;
    take_pen(surface, pen);
    if (scatter_cross) {
        surface.moveto(px - 3, py - 3);
        surface.lineto(px + 4, py + 4);
        surface.moveto(px - 3, py + 3);
        surface.lineto(px + 4, py - 4);
        return;
    }
    const platform::Brush keep = surface.canvas->brush;
    surface.set_brush(keep.colour, platform::bsClear);
    surface.ellipse(px - 3, py - 3, px + 4, py + 4);
    surface.canvas->brush = keep;
    surface.pixel(px, py, pen.colour);
}

// The white 9 x 9 square, px-4 .. px+4, covers the whole marker that draw_scatter_point draws. The
// pen and brush are saved and restored so that later drawing keeps its settings.
void TForm2::rubout_scatter_point(std::int32_t i)
{
    int out_x = 0, out_y = 0;
    const int px = screenx((*scatter_x)[i], out_x);
    const int py = screeny((*scatter_y)[i], out_y);
    // An off-range point drew no marker.
    if (out_x != 0 || out_y != 0)
        return;
    platform::Canvas& surface = canvas();
    const platform::Pen keep_pen = surface.pen;
    const platform::Brush keep_brush = surface.brush;
    surface.pen = platform::Pen{platform::clWhite, 1, platform::psSolid, platform::pmCopy};
    surface.brush = platform::Brush{platform::clWhite, platform::bsSolid};
    surface.rectangle(px - 4, py - 4, px + 4, py + 4);
    surface.pen = keep_pen;
    surface.brush = keep_brush;
}

namespace {

// One step of a line style at world (x, y).
void line_step(TForm2& form, extended x, extended y, const platform::Pen& pen, Tpapercanvas& surface)
{
    int out_x = 0, out_y = 0;
    const int px = form.screenx(x, out_x);
    const int py = form.screeny(y, out_y);
    // An off-range point lifts the pen. The next in-range point then starts a new segment instead
    // of joining across the gap.
    if (out_x != 0 || out_y != 0) {
        form.scatter_pen_up = true;
        return;
    }
    take_pen(surface, pen);
    if (form.scatter_pen_up)
        surface.moveto(px, py);
    else
        surface.lineto(px, py);
    form.scatter_pen_up = false;
}

} // namespace

void TForm2::draw_scatter_line(std::int32_t i, const platform::Pen& pen, Tpapercanvas& surface)
{
    line_step(*this, (*scatter_x)[i], (*scatter_y)[i], pen, surface);
}

// cum_max is a running total that draw_all_scatter_points resets to 0. For example, y values 2, 3,
// 1 plot at heights 2, 5 and 6. ScatterScaleButtonClick later reads the final total.
void TForm2::draw_scatter_cumyline(std::int32_t i, const platform::Pen& pen, Tpapercanvas& surface)
{
    cum_max += (*scatter_y)[i];
    line_step(*this, (*scatter_x)[i], cum_max, pen, surface);
}

// Points are counted by x alone. bar_max keeps the tallest bin's count, which the scale button
// uses as the top of the view.
void TForm2::draw_frequency_bars(Tpapercanvas& surface)
{
    Tbar_bins bins = make_bar_bins(frequency_bar_spacing, plot_width, x_min, x_max, x_left);
    bar_max = 0;
    const std::int32_t n = scatter_count();
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t k = bar_bin(bins, (*scatter_x)[i]);
        if (k < 0)
            continue;
        const std::int32_t count = ++bins.counts[static_cast<std::size_t>(k)];
        if (count > bar_max)
            bar_max = count;
    }
    take_pen(surface, scatter_pen);
    surface.set_brush(scatter_brush.colour, scatter_brush.style);
    int out = 0;
    // The bars stand on world y = 0. When that baseline is off range, no bar is drawn at all.
    const int y0 = screeny(0, out);
    const bool base_out = out != 0;
    for (std::size_t i = 0; i < bins.counts.size(); ++i) {
        const extended left = bins.origin + static_cast<extended>(i) * bins.width;
        int out1 = 0, out2 = 0, out3 = 0;
        const int x1 = screenx(left, out1);
        const int x2 = screenx(left + bins.width, out2);
        const int y1 = screeny(bins.counts[i], out3);
        // A bar with any edge off range is skipped whole rather than clipped.
        if (base_out || out1 != 0 || out2 != 0 || out3 != 0)
            continue;
        surface.rectangle(x1, y1, x2, y0);
    }
}

void TForm2::draw_all_scatter_points(Tpapercanvas& surface)
{
    // Every pass starts with the pen up and a zero total, so a line never joins the previous pass.
    // Points are drawn in array order.
    scatter_pen_up = true;
    cum_max = 0;
    const std::int32_t n = scatter_count();
    switch (scatter_style) {
    case style_points:
        for (std::int32_t i = 0; i < n; ++i)
            draw_scatter_point(i, scatter_pen, surface);
        break;
    case style_bars:
        draw_frequency_bars(surface);
        break;
    case style_line:
        for (std::int32_t i = 0; i < n; ++i)
            draw_scatter_line(i, scatter_pen, surface);
        break;
    case style_cumulative:
        for (std::int32_t i = 0; i < n; ++i)
            draw_scatter_cumyline(i, scatter_pen, surface);
        break;
    default:
        break;
    }
}

// Fewer than two points leave the view unchanged. The ±1e40 starting values make the first point
// set every bound.
void TForm2::ScatterScaleButtonClick()
{
    const std::int32_t n = scatter_count();
    if (n < 2)
        return;
    extended lo_x = 1e40L, lo_y = 1e40L, hi_x = -1e40L, hi_y = -1e40L;
    for (std::int32_t i = 0; i < n; ++i) {
        const extended x = (*scatter_x)[i], y = (*scatter_y)[i];
        if (x >= hi_x)
            hi_x = x;
        if (x <= lo_x)
            lo_x = x;
        if (y >= hi_y)
            hi_y = y;
        if (y <= lo_y)
            lo_y = y;
    }
    // The bar and cumulative tops are the values that the most recent drawing pass left in bar_max
    // and cum_max, not values worked out here.
    if (scatter_style == style_bars)
        hi_y = bar_max;
    else if (scatter_style == style_cumulative)
        hi_y = cum_max;
    // Pulling non-negative lows down to 0 keeps the origin in view. For example, x from 3 to 8
    // gives the range 0 .. 8.
    if (lo_x >= 0)
        lo_x = 0;
    if (lo_y >= 0)
        lo_y = 0;
    // A view that can be drawn: a reversed pair (a total below the lowest
    // point) swapped, and no range of zero width or beyond the limits.
    if (lo_x > hi_x)
        std::swap(lo_x, hi_x);
    if (lo_y > hi_y)
        std::swap(lo_y, hi_y);
    // When check_overflow refuses the range, the current view stays as it is.
    if (!check_overflow(lo_x, hi_x, lo_y, hi_y))
        return;
    x_min = lo_x;
    x_max = hi_x;
    y_min = lo_y;
    y_max = hi_y;
    out_axes();
    repaint_now();
}

// Swaps each point's x and y in place, so the data itself changes, not just how it is shown.
void TForm2::Flipxandy1Click()
{
    const std::int32_t n = scatter_count();
    for (std::int32_t i = 0; i < n; ++i)
        std::swap((*scatter_x)[i], (*scatter_y)[i]);
    repaint_now();
}

// A style outside 0 .. 3 is still stored but checks no button, and draw_all_scatter_points then
// draws nothing for it.
void TForm2::set_scatter_style(std::int32_t style)
{
    scatter_style = style;
    QToolButton* const buttons[] = {Scatter_button, Freq_Button, Line_button, CumLine_Button};
    if (style >= 0 && style < 4 && buttons[style])
        buttons[style]->setChecked(true);
    repaint_now();
}

void TForm2::ScatterGraph1Click()
{
    set_scatter_style(style_points);
}

void TForm2::FrequencyBars1Click()
{
    set_scatter_style(style_bars);
}

void TForm2::LineGraph1Click()
{
    set_scatter_style(style_line);
}

void TForm2::CumulativeLineGraph1Click()
{
    set_scatter_style(style_cumulative);
}

namespace {

// The green marking is rubbed out before the cursor changes. The mode numbers 12, 13 and 14 from
// the callers go straight to set_cursor.
void scatter_tool(TForm2& form, int mode, QToolButton* button)
{
    if (form.green_shown)
        form.rubout_green();
    form.set_cursor(mode);
    if (button)
        button->setChecked(true);
}

} // namespace

void TForm2::enterscatterClick()
{
    scatter_tool(*this, 12, SpeedButton17);
}

void TForm2::deletescatterClick()
{
    scatter_tool(*this, 13, SpeedButton39);
}

void TForm2::movescatterClick()
{
    scatter_tool(*this, 14, SpeedButton40);
}

// Raises the scatter window if it is already open and shows it otherwise. Without that window the
// command does nothing.
void TForm2::SpeedButton41Click()
{
    if (green_shown)
        rubout_green();
    if (!Scatter2Form)
        return;
    if (Scatter2Form->isVisible())
        Scatter2Form->raise();
    else
        Scatter2Form->show();
}

// Loading from the clipboard only opens the same scatter window.
void TForm2::Loadfromclipboard1Click()
{
    SpeedButton41Click();
}

// Clear, Open, Save as and Save all hand the work to the scatter window's own buttons once the
// green marking is gone.
void TForm2::ScatterClear1Click()
{
    if (green_shown)
        rubout_green();
    if (Scatter2Form)
        Scatter2Form->ClearButtonClick();
}

void TForm2::ScatterOpen1Click()
{
    if (green_shown)
        rubout_green();
    if (Scatter2Form)
        Scatter2Form->OpenButtonClick();
}

void TForm2::ScatterSaveas1Click()
{
    if (green_shown)
        rubout_green();
    if (Scatter2Form)
        Scatter2Form->SaveasButtonClick();
}

void TForm2::ScatterSave1Click()
{
    if (green_shown)
        rubout_green();
    if (Scatter2Form)
        Scatter2Form->SaveButtonClick();
}

// Each menu action and tool button calls its handler through a member-function pointer. A Qt
// connection is added on every call, so calling this twice would run each handler twice per click.
void TForm2::create_scatter_commands()
{
    const auto on = [this](QAction* action, void (TForm2::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    const auto on_button = [this](QToolButton* button, void (TForm2::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(EnterPoints1, &TForm2::enterscatterClick);
    on(DeletePoints1, &TForm2::deletescatterClick);
    on(MovePoints1, &TForm2::movescatterClick);
    on(FitScreentoPoints1, &TForm2::ScatterScaleButtonClick);
    on(Flipxandy1, &TForm2::Flipxandy1Click);
    on(ScatterGraph1, &TForm2::ScatterGraph1Click);
    on(FrequencyBars1, &TForm2::FrequencyBars1Click);
    on(LineGraph1, &TForm2::LineGraph1Click);
    on(CumulativeyLineGraph1, &TForm2::CumulativeLineGraph1Click);
    on(ScatterClear1, &TForm2::ScatterClear1Click);
    on(ScatterOpen1, &TForm2::ScatterOpen1Click);
    on(ScatterSaveas1, &TForm2::ScatterSaveas1Click);
    on(ScatterSave1, &TForm2::ScatterSave1Click);
    on(Loadfromclipboard1, &TForm2::Loadfromclipboard1Click);
    on_button(SpeedButton17, &TForm2::enterscatterClick);
    on_button(SpeedButton39, &TForm2::deletescatterClick);
    on_button(SpeedButton40, &TForm2::movescatterClick);
    on_button(SpeedButton41, &TForm2::SpeedButton41Click);
    on_button(ScatterScaleButton, &TForm2::ScatterScaleButtonClick);
    on_button(Flip_x_y_btn, &TForm2::Flipxandy1Click);
    on_button(Scatter_button, &TForm2::ScatterGraph1Click);
    on_button(Freq_Button, &TForm2::FrequencyBars1Click);
    on_button(Line_button, &TForm2::LineGraph1Click);
    on_button(CumLine_Button, &TForm2::CumulativeLineGraph1Click);
}
