// Tool modes and their cursors, the hourglass, and the view: range guard,
// zoom rectangle and wheel, equal scales, paper, paper drag, resizing and
// typed exact coordinates.
#include "app/main_window.h"

#include "app/axes_dialog.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "platform/cursors.h"
#include "tools/textbox.h"

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Smallest outer width and height of the main window.
constexpr int smallest_window = 200;
// One wheel notch zooms by these factors.
constexpr extended wheel_out_factor = 1.1L;
// Each wheel notch moves every edge away from the centre by 10% (1.1) or towards it by 10% (0.9).
constexpr extended wheel_in_factor = 0.9L;
// A zoom rectangle counts when it is wider and higher than this.
constexpr int least_zoom_drag = 2;

// Wheel notches on the client area reach the view.
class Twheel_filter final : public QObject {
public:
    explicit Twheel_filter(TForm2& form) : QObject(&form), form_(form) {}

protected:
    // Every wheel event on the client area is consumed, even one with no vertical movement, so the
    // client never handles it. A positive delta zooms in.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0)
            form_.wheel_zoom(delta > 0);
        return true;
    }

private:
    TForm2& form_;
};

} // namespace

// The mode is kept as tool_mode, which stop_hourglass uses to restore that mode's cursor.
void TForm2::set_cursor(int mode)
{
    tool_mode = static_cast<std::int16_t>(mode);
    client()->setCursor(platform::cursor(mode));
}

void TForm2::reset_arrow()
{
    set_cursor(-2);
    SpeedButton8->setChecked(true);
}

void TForm2::enable_panel6(bool on)
{
    exactmousebutton->setEnabled(on);
    Edit4->setEnabled(on);
    Edit5->setEnabled(on);
}

void TForm2::set_hourglass()
{
    platform::set_hourglass(true);
    hourglass_on = true;
}

// Does nothing unless set_hourglass was called. It puts back the cursor of the current tool mode.
void TForm2::stop_hourglass()
{
    if (!hourglass_on)
        return;
    client()->setCursor(platform::cursor(tool_mode));
    platform::set_hourglass(false);
    hourglass_on = false;
}

// These are the tool modes that accept typed coordinates. SpeedButton32Click acts only in them.
bool TForm2::takes_exact_point(int mode)
{
    switch (mode) {
    case 5: case 7: case 8: case 9: case 12: case 15: case 16: case 17: case 18: case 19: case 20: case 22:
        return true;
    default:
        return false;
    }
}

bool TForm2::check_T_overflow(extended& t_min_, extended& t_max_)
{
    return guard_range(t_min_, t_max_);
}

// ---- view effects ---------------------------------------------------------------

void TForm2::zoom_rectangle(int mode, int px, int py, int bx, int by)
{
    // A drag must be more than 2 pixels both wide and high. A drag of 3 by 3 counts, and 2 by 5
    // does nothing.
    if (std::abs(px - bx) <= least_zoom_drag || std::abs(py - by) <= least_zoom_drag)
        return;
    // The rectangle by its top-left and bottom-right corners, however drawn.
    if (px > bx)
        std::swap(px, bx);
    if (py > by)
        std::swap(py, by);
    extended nx_min = 0, nx_max = 0, ny_min = 0, ny_max = 0;
    // Zooming in makes the rectangle the new view. Screen y grows downwards, so the bottom edge by
    // gives the lowest world y.
    if (mode == 2) {
        nx_min = getx(px);
        nx_max = getx(bx);
        ny_min = gety(by);
        ny_max = gety(py);
    } else {
        const extended w = x_max - x_min;
        const extended h = y_max - y_min;
        const extended cw = client_width();
        const extended ch = client_height();
        int err = 0;
        const extended dx = extended(bx) - px;
        const extended dy = extended(by) - py;
        nx_min = x_min - safe_divide(err, w * px, dx);
        nx_max = x_min + safe_divide(err, w * (cw - px), dx);
        ny_min = y_min - safe_divide(err, h * (ch - by), dy);
        ny_max = y_min + safe_divide(err, h * by, dy);
        if (err != 0)
            return;
    }
    TAxesForm::set_view_ranges(*this, nx_min, nx_max, ny_min, ny_max);
}

void TForm2::wheel_zoom(bool up)
{
    const extended factor = up ? wheel_in_factor : wheel_out_factor;
    // Zooming in centres on band_x and band_y, and zooming out on mouse_x and mouse_y. With the
    // centre at 0 and x_min at -10, zooming in moves the edge to -9.
    const extended cx = up ? getx(band_x) : getx(mouse_x);
    const extended cy = up ? gety(band_y) : gety(mouse_y);
    const auto scaled = [factor](extended c, extended e) { return c + (e - c) * factor; };
    TAxesForm::set_view_ranges(*this, scaled(cx, x_min), scaled(cx, x_max), scaled(cy, y_min), scaled(cy, y_max));
    refresh_calc(false);
}

void TForm2::equal_scales()
{
    // These are world units per pixel on each axis. The axis with fewer units per pixel is widened
    // about its middle to match the other. For x 10 over 500 pixels (0.02) and y 10 over 250
    // (0.04), the x range grows to 20.
    const extended px = (x_max - x_min) / plot_width;
    const extended py = (y_max - y_min) / plot_height;
    if (!std::isfinite(px) || !std::isfinite(py) || px <= 0 || py <= 0)
        throw EMathError("No world size per pixel");
    extended nx_min = x_min, nx_max = x_max, ny_min = y_min, ny_max = y_max;
    if (py >= px) {
        // Halving before adding keeps the sum of two large bounds from overflowing.
        const extended mid = x_min / 2 + x_max / 2;
        const extended half = (x_max - x_min) / 2 * (py / px);
        nx_min = mid - half;
        nx_max = mid + half;
    } else {
        const extended mid = y_min / 2 + y_max / 2;
        const extended half = (y_max - y_min) / 2 * (px / py);
        ny_min = mid - half;
        ny_max = mid + half;
    }
    // When set_view_ranges refuses the ranges, the exception stops the recalculation and guarded
    // reports it.
    if (!TAxesForm::set_view_ranges(*this, nx_min, nx_max, ny_min, ny_max))
        throw EMathError("Unusable view");
    refresh_calc(false);
}

void TForm2::update_paper(bool whole_x, bool whole_y)
{
    // Only the low 8 bits are rebuilt. Any checked paper button turns on both axes and their tick
    // labels, and with none checked those bits stay off.
    axes_flags &= ~0xFF;
    const bool dotted = SpeedButton10->isChecked();
    const bool squared = SpeedButton11->isChecked();
    if (SpeedButton9->isChecked() || dotted || squared) {
        axes_flags |= draw_x_axis | draw_y_axis | x_tick_labels | y_tick_labels;
        if (whole_x)
            axes_flags |= whole_x_steps;
        if (whole_y)
            axes_flags |= whole_y_steps;
    }
    if (dotted)
        axes_flags |= dotted_paper;
    if (squared)
        axes_flags |= squared_paper;
}

void TForm2::drag_paper(int px, int py, int rx, int ry)
{
    // When the menu item is checked, text boxes move by the same pixel offset as the drag.
    if (Movetextboxeswithdrag1->isChecked())
        for (int i = 0; i < textboxes.count(); ++i) {
            Tbox& box = textboxes[i].box;
            box.left += rx - px;
            box.top += ry - py;
        }
    // Subtracting the world offset moves the view against the drag, so the paper follows the
    // mouse.
    const extended dx = getx(rx) - getx(px);
    const extended dy = gety(ry) - gety(py);
    TAxesForm::set_view_ranges(*this, x_min - dx, x_max - dx, y_min - dy, y_max - dy);
    refresh_calc(false);
}

// ---- resizing --------------------------------------------------------------------

void TForm2::FormResize()
{
    // The window is held to at least 200 by 200. When enlarging it changed the client area, that
    // change has already run its own resize, so this pass stops.
    if (width() < smallest_window || height() < smallest_window) {
        const QSize before = client()->size();
        set_bounds(x(), y(), std::max(width(), smallest_window), std::max(height(), smallest_window));
        // The enlarged client area has had its own resize.
        if (client()->size() != before)
            return;
    }
    place_controls();
    TForm3::FormResize();
    if (Image1)
        Image1->setGeometry(0, 0, client_width(), client_height());
    // The graphs are sampled per pixel: a new size computes them again.
    if (isVisible())
        refresh_calc(false);
}

// ---- exact coordinates -------------------------------------------------------------

void TForm2::SpeedButton32Click()
{
    if (green_shown)
        rubout_green();
    if (!takes_exact_point(tool_mode))
        return;
    bool number = false;
    // Both fields are read in the current locale. A bad or infinite number throws, and guarded
    // shows code 172, so number stays false.
    guarded(172, QStringLiteral("-"), QStringLiteral("Error occured entering mouse coordinates"), [&] {
        const QLocale locale;
        bool ok_x = false, ok_y = false;
        const double x = locale.toDouble(Edit4->text().trimmed(), &ok_x);
        const double y = locale.toDouble(Edit5->text().trimmed(), &ok_y);
        if (!ok_x || !ok_y || !std::isfinite(x) || !std::isfinite(y))
            throw EConvertError("Typed coordinates are no numbers");
        exact_x = x;
        exact_y = y;
        number = true;
    });
    if (!number) {
        exact_mouse = false;
        return;
    }
    // A point outside the visible area is refused with information box 171.
    if (exact_x < x_left || exact_x > x_right || exact_y < y_bottom || exact_y > y_top) {
        exact_mouse = false;
        information_box(171,
                        QStringLiteral("The exact mouse coordinates routine only allows you to enter coordinates "
                                       "that are within the visible screen area. Zoom out if you need to."),
                        QStringLiteral("Mouse coordinates must occur within screen area"));
        return;
    }
    // The click runs as a left press at 0, 0 with exact_mouse set, while exact_x and exact_y hold
    // the typed point. Both flags are cleared afterwards so no drag carries on.
    exact_mouse = true;
    FormMouseDown(platform::mbLeft, 0, 0, 0);
    mouse_down = false;
    exact_mouse = false;
}

// ---- connections ---------------------------------------------------------------------

void TForm2::create_view_commands()
{
    // Image1 is a hidden overlay sized to the client area, and FormResize keeps it that size. It
    // lets mouse events through. The wheel filter is parented to the form, so the form owns it.
    Image1 = new QWidget(client());
    Image1->setObjectName("Image1");
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1->setGeometry(0, 0, client_width(), client_height());
    Image1->hide();
    client()->installEventFilter(new Twheel_filter(*this));
    connect(exactmousebutton, &QToolButton::clicked, this, [this] { SpeedButton32Click(); });
    create_tool_commands();
}
