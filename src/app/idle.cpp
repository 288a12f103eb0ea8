// Idle work of the main window: enabling the tools that depend on the
// document, then the staged repaint, one layer per call.
#include "app/main_window.h"

#include "app/pointset.h"

#include <QToolButton>

namespace {

bool exact_coordinates_mode(int mode)
{
    switch (mode) {
    case 5: case 7: case 8: case 9: case 12: case 22: return true;
    default: return mode >= 15 && mode <= 20;
    }
}

} // namespace

bool TForm2::AppIdle()
{
    enable_panel6(exact_coordinates_mode(tool_mode));
    x0y0btn->setEnabled(de_pointset != nullptr);
    SpeedButton31->setEnabled(param_pointset != nullptr);

    if (repaint_requested) {
        where_paint(*screen_canvas);
        idle_stage = 1;
        repaint_requested = false;
        return true;
    }
    switch (idle_stage) {
    case 5:
        // Graph polylines; the other layers come with their object kinds.
        for (int i = 0; i < pointsets.count(); ++i)
            pointsets[i].draw(*this, *screen_canvas);
        break;
    default:
        break;
    }
    if (idle_stage < 7)
        ++idle_stage;
    return idle_stage < 7;
}
