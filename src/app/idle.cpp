// The idle handler: enabling the controls that follow the tool and the
// document, and the staged repaint, one layer per call.
#include "app/main_window.h"

#include "app/pointset.h"
#include "plotwindow/papercanvas.h"

#include <QToolButton>

bool TForm2::AppIdle()
{
    enable_panel6(takes_exact_point(tool_mode));
    if (x0y0btn)
        x0y0btn->setEnabled(de_pointset != nullptr);
    if (SpeedButton31)
        SpeedButton31->setEnabled(param_pointset != nullptr);

    if (repaint_requested) {
        where_paint(*screen_canvas);
        idle_stage = 1;
        repaint_requested = false;
        return true;
    }

    Tpapercanvas& surface = *screen_canvas;
    switch (idle_stage) {
    case 1:
        draw_all_chalks(surface);
        break;
    case 2:
        show_invariant_or_centre(surface);
        break;
    case 3:
        draw_all_tangents(surface);
        break;
    case 4:
        draw_all_scatter_points(surface);
        break;
    case 5:
        draw_graph_layer(surface);
        break;
    case 6:
        // A coordinate or angle box being dragged is not painted over.
        if (drag_kind != 2 && drag_kind != 4)
            draw_all_boxes(surface);
        break;
    default:
        break;
    }
    if (idle_stage < last_idle_stage)
        ++idle_stage;
    return idle_stage < last_idle_stage || repaint_requested;
}
