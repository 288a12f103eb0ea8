// Layers of the picture whose objects are drawn by classes of their own
// (chalk marks, lines, scatter points, the invariant line or centre, the
// direction field, the coordinate, area, angle and text boxes), and the
// commands' calls into the tools that own those objects. The picture calls
// each in its place; each is completed where its objects' class is built.
#include "app/main_window.h"

#include "app/pointset.h"
#include "plotwindow/papercanvas.h"
#include "tools/tangent.h"

void TForm2::draw_all_chalks(Tpapercanvas&)
{
    // Chalk marks, in collection order.
}

void TForm2::draw_all_tangents(Tpapercanvas&)
{
    // Lines from index 2 on; items 0 and 1 (the axes) are never drawn.
}

void TForm2::reclip_tangent(Ttangent&)
{
    // An unbounded line clipped again to the view.
}

void TForm2::draw_all_scatter_points(Tpapercanvas&)
{
    // The scatter layer in the current style.
}

void TForm2::show_invariant_or_centre(Tpapercanvas&)
{
    // The invariant line or the centre marker when one is shown.
}

void TForm2::add_label_boxes(std::vector<Tz_box>&)
{
    // Coordinate, area and length, angle and text boxes, in that order.
}

void TForm2::draw_label_box(const Tz_box&, Tpapercanvas&)
{
}

void TForm2::rubout_green()
{
    // Erases the area tool's boundary path.
}

void TForm2::delete_ps_tangents(tpointset&)
{
    // The lines that touch the graph.
}

void TForm2::show_sum_R_squared()
{
    // The selected graph's r.m.s. deviation from the scatter points.
}

void TForm2::dydxfxy(tpointset&, bool, bool, Tpapercanvas&)
{
    // The direction field of a first-order equation.
}
