// Layers of the picture whose objects are drawn by classes of their own
// (chalk marks, lines, scatter points, the invariant line or centre, the
// coordinate, area, angle and text boxes), and the
// commands' calls into the tools that own those objects. The picture calls
// each in its place; each is completed where its objects' class is built.
#include "app/main_window.h"

#include "app/pointset.h"
#include "plotwindow/papercanvas.h"
#include "shapes/chalk.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"
#include "tools/textbox.h"

void TForm2::draw_all_chalks(Tpapercanvas& canvas)
{
    // Chalk marks, in collection order.
    for (int i = 0; i < chalks.count(); ++i)
        chalks[i].draw(canvas);
}

void TForm2::draw_all_tangents(Tpapercanvas& canvas)
{
    // Lines from index 2 on; items 0 and 1 (the axes) are never drawn. The
    // handles of selected shape edges go on the window.
    const bool on_window = canvas.canvas == &this->canvas();
    for (int i = 2; i < tangents.count(); ++i) {
        Ttangent& line = tangents[i];
        line.draw(canvas);
        if (on_window && line.wire && line.selected)
            line.show_handles();
    }
}

void TForm2::reclip_tangent(Ttangent& line)
{
    line.reclip();
}

void TForm2::add_label_boxes(std::vector<Tz_box>& boxes)
{
    // Coordinate, area and length, angle and text boxes, in that order.
    for (int i = 0; i < coords.count(); ++i)
        boxes.push_back({box_kind::coordinate, i, &coords[i].box});
    for (int i = 0; i < areas.count(); ++i)
        boxes.push_back({box_kind::area, i, &areas[i].box});
    for (int i = 0; i < angles.count(); ++i)
        boxes.push_back({box_kind::angle, i, &angles[i].box});
    for (int i = 0; i < textboxes.count(); ++i)
        boxes.push_back({box_kind::text_box, i, &textboxes[i].box});
}

void TForm2::draw_label_box(const Tz_box& box, Tpapercanvas& canvas)
{
    switch (box.kind) {
    case box_kind::coordinate:
        coords[box.index].draw(canvas);
        break;
    case box_kind::area:
        areas[box.index].draw(canvas);
        break;
    case box_kind::angle:
        angles[box.index].draw(canvas, false);
        break;
    case box_kind::text_box:
        textboxes[box.index].draw(canvas);
        break;
    default:
        break;
    }
}

void TForm2::delete_ps_tangents(tpointset& graph)
{
    // The lines that touch the graph; for the y half of a pair, its first graph.
    const tpointset* first = graph.is_partner ? graph.first_of_pair : nullptr;
    for (int i = tangents.count() - 1; i >= 2; --i) {
        Ttangent& line = tangents[i];
        if (!line.pointset || (line.pointset != &graph && line.pointset != first))
            continue;
        if (current_tangent == &line)
            current_tangent = nullptr;
        line.erase(*screen_canvas);
        tangents.free(i);
        repaint_requested = true;
    }
}
