/*
 * Draws a full copy of the main window's picture into a bitmap. Every drawing call goes to a paper
 * canvas wrapped around the bitmap's canvas, so the layers never touch the window itself.
 */
#include "files/picture_render.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "platform/bitmap.h"
#include "plotwindow/papercanvas.h"

void render_picture(TForm2& form, platform::Bitmap& bitmap)
{
    const int width = form.client_width();
    const int height = form.client_height();
    bitmap.set_size(width, height);
    Tpapercanvas surface(bitmap.canvas(), false, 1.0L, 1.0L);

    surface.set_pen(platform::clWhite, platform::pmCopy, platform::psSolid, 1);
    surface.set_brush(platform::clWhite, platform::bsSolid);
    // The layers draw over this white rectangle, so any pixel that no layer reaches ends up white.
    surface.rectangle(0, 0, width, height);

    form.where_paint(surface);
    form.draw_all_chalks(surface);
    for (int i = 0; i < form.pointsets.count(); ++i) {
        tpointset& graph = form.pointsets[i];
        // The direction field is drawn before the graph's own polyline, which therefore lies on
        // top of it. A kept solution gets no field.
        if (graph.formula && graph.formula->formula_kind == formula_kind::first_order_de && !graph.is_kept_solution)
            form.dydxfxy(graph, false, true, surface);
        graph.draw(form, surface);
    }
    form.draw_all_tangents(surface);
    form.draw_all_scatter_points(surface);
    form.draw_all_boxes(surface);
    form.show_invariant_or_centre(surface);
}
