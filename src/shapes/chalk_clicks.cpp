// The mouse work of the chalk tools: drawing a stroke, and the edits of the
// group under the pointer.
#include "app/main_window.h"

#include "plotwindow/papercanvas.h"
#include "shapes/chalk.h"

#include <QSpinBox>

namespace {

constexpr extended grow_factor = 1.1L;

} // namespace

void TForm2::chalk_press(int x, int y)
{
    drag_kind = drag::chalk_stroke;
    begin_chalk_mark(x, y);
}

void TForm2::chalk_move(int x, int y)
{
    // The width box acts on the stroke being drawn; the mark keeps the width
    // it was started with.
    if (SpinEdit1)
        chalk_pen.width = SpinEdit1->value();
    Tpapercanvas& screen = *screen_canvas;
    screen.set_pen(chalk_pen.colour, chalk_pen.mode, chalk_pen.style, chalk_pen.width);
    screen.lineto(x, y);
    if (current_chalk)
        current_chalk->add_pixel_point(x, y);
}

void TForm2::chalk_release(int, int) { drag_kind = drag::none; }

void TForm2::chalk_edit_press(int x, int y)
{
    switch (tool_mode) {
    case 31:
        delete_chalk_group(x, y);
        break;
    case 32:
        pick_chalk(x, y, false);
        break;
    case 33:
        pick_chalk(x, y, true);
        break;
    case 34:
        rotate_chalk_group(x, y);
        break;
    case 35:
        scale_chalk_group(x, y, grow_factor);
        break;
    case 36:
        scale_chalk_group(x, y, 1 / grow_factor);
        break;
    default:
        break;
    }
}

void TForm2::chalk_edit_release(int x, int y)
{
    if (tool_mode == 32)
        move_chalk_group(x, y);
    else if (tool_mode == 33)
        copy_chalk_group(x, y);
}
