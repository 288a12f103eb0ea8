// The mouse work of the shape tools: selecting a shape in select mode,
// entering vertices, the centre of a rotation or an enlargement, and the two
// points of a mirror or invariant line with its dotted preview.
#include "app/main_window.h"

#include "app/startup.h"
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "plotwindow/lines.h"
#include "plotwindow/papercanvas.h"
#include "shapes/transformation_window.h"
#include "shapes/wire.h"
#include "tools/tangent.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace {

// The type a two-click line waits in before its first point, and after it.
int first_point_type(int mode)
{
    return mode == 17 ? 2 : mode == 19 ? 5 : 7;
}

bool is_line_mode(int mode) { return mode == 17 || mode == 19 || mode == 20; }

QString centre_text(const TForm2& form, extended x, extended y)
{
    return QStringLiteral("centre (") + format_general_qs(form.zero(x), 4) + QLatin1Char(',') +
           format_general_qs(form.zero(y), 4) + QLatin1Char(')');
}

void set_slider_enabled(bool enabled)
{
    if (Form12 && Form12->TrackBar1)
        Form12->TrackBar1->setEnabled(enabled);
}

// The slider panel shown and preset without transforming anything.
void preset_slider(Tslider_preset preset)
{
    if (Form12)
        Form12->show_preset(preset);
}

} // namespace

void TForm2::select_press(int, int)
{
    // The nearest object must be a line, strictly nearer than every graph.
    if (near_line < 0 || !tangents.valid_index(near_line))
        return;
    if (near_graph >= 0 && near_graph_dist <= near_line_dist)
        return;
    Ttangent& line = tangents[near_line];
    if (line.wire)
        toggle_wire_selection(*line.wire);
}

void TForm2::shape_press(int x, int y) { shape_vertex(x, y); }

void TForm2::transform_press(int x, int y)
{
    const int mode = tool_mode;
    const extended wx = key_getx(x), wy = key_gety(y);
    if (mode == 16 || mode == 18) {
        // A marker still shown from the last transformation goes first: the
        // toolbar's buttons, unlike the window's, leave it.
        rubout_markers();
        const bool rotation = mode == 16;
        (rotation ? rotate_centre_x : enlarge_centre_x) = wx;
        (rotation ? rotate_centre_y : enlarge_centre_y) = wy;
        set_centre_shown();
        marked_centre_kind = rotation ? 1 : 4;
        set_cursor(-2);
        label_centre(*screen_canvas, wx, wy);
        set_status_text(2, centre_text(*this, wx, wy));
        preset_slider(rotation ? Tslider_preset::rotate : Tslider_preset::enlarge);
        setup_new_wires();
        return;
    }
    if (!is_line_mode(mode))
        return;

    if (transform_type == first_point_type(mode)) {
        // A marker still shown from the last transformation goes first, so
        // that the preview toggles only its own line.
        rubout_markers();
        invariant_x1 = wx;
        invariant_y1 = wy;
        transform_type = first_point_type(mode) + 1;
        if (mode == 17) {
            set_slider_enabled(false);
            if (Form12) {
                Form12->Label1->clear();
                Form12->Label2->clear();
            }
        }
        return;
    }

    // The second point; one on top of the first gives no direction.
    if (maths95::hypot(wx - invariant_x1, wy - invariant_y1) <= pixel_size())
        return;
    if (mode != 17)
        set_slider_enabled(false);
    set_cursor(-2);
    if (invariant_shown)
        toggle_invariant();
    repaint_requested = true;
    invariant_x2 = wx;
    invariant_y2 = wy;
    if (mode == 17) {
        if (Form12)
            Form12->SpeedButton2->setChecked(false);
        // The line's equation, fresh images, the marker, then the mirror images.
        reflect_wires();
        return;
    }
    int err = 0;
    const Tymxc line(false, invariant_x1, invariant_y1, invariant_x1, invariant_y1, invariant_x2, invariant_y2, err);
    status_ymxc(line, QStringLiteral("Invariant Line: "));
    setup_new_wires();
    set_invariant_shown();
    set_cursor(-2);
    preset_slider(mode == 19 ? Tslider_preset::stretch : Tslider_preset::shear);
}

void TForm2::transform_move(int x, int y)
{
    const int mode = tool_mode;
    if (!is_line_mode(mode) || transform_type != first_point_type(mode) + 1)
        return;
    if (invariant_shown)
        toggle_invariant();
    const Tymxc line(false, invariant_x1, invariant_y1, invariant_x1, invariant_y1, getx(x), gety(y), maths_error);
    int off = 0;
    line.clip(preview_x1, preview_y1, preview_x2, preview_y2, x_left, y_bottom, x_right, y_top, off);
    toggle_invariant();
    set_invariant_shown();
}

void TForm2::toggle_invariant()
{
    int out = 0;
    Tpapercanvas& screen = *screen_canvas;
    screen.set_pen(platform::clBlack, platform::pmXor, platform::psDot, 1);
    screen.set_brush(platform::clWhite, platform::bsSolid);
    screen.moveto(screenx(preview_x1, out), screeny(preview_y1, out));
    screen.lineto(screenx(preview_x2, out), screeny(preview_y2, out));
}
