/*
 * Prints the main window's picture on one page, with a footer, and opens the printer setup dialog.
 * Print1Click scales the shared printer canvas so the picture fits the page. It then draws the
 * same layers as a saved picture, adding inequality shading, and whites out whatever falls outside
 * the scaled client area. The footer comes from print_footer. Any failure along the way aborts the
 * print job and shows one information box.
 */
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "plotwindow/papercanvas.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <stdexcept>

QString TForm2::print_footer() const
{
    // For a document saved as /work/a.tl2 this gives "Kurvex   a.tl2   " followed by the current
    // date in ISO year-month-day form.
    QString footer = QStringLiteral("Kurvex");
    const QString name = QFileInfo(file_name).fileName();
    // An unnamed document leaves out the name and its spacer.
    if (!name.isEmpty())
        footer += QStringLiteral("   ") + name;
    return footer + QStringLiteral("   ") + QDate::currentDate().toString(Qt::ISODate);
}

void TForm2::Print1Click()
{
    if (green_shown)
        rubout_green();
    platform::Printer& printer = platform::printer();
    try {
        const int width = client_width(), height = client_height();
        // A zero width or height would make the scale below a division by zero.
        if (width <= 0 || height <= 0)
            throw std::runtime_error("The window has no picture to print.");
        printer.title = QStringLiteral("Kurvex");
        if (!printer.begin_doc())
            throw std::runtime_error("The printer cannot be opened.");

        // The picture keeps its proportions and fills the page in one direction.
        const extended s = std::min(extended(printer.page_width()) / width, extended(printer.page_height()) / height);
        // The printer canvas belongs to the form, so each print overwrites its scales before any
        // layer draws.
        Tpapercanvas& surface = *printer_canvas;
        surface.x_scale = s;
        surface.y_scale = s;

        where_paint(surface);
        draw_all_chalks(surface);
        for (int i = 0; i < pointsets.count(); ++i) {
            tpointset& graph = pointsets[i];
            if (graph.formula && graph.formula->formula_kind == formula_kind::first_order_de &&
                !graph.is_kept_solution)
                dydxfxy(graph, false, true, surface);
            graph.draw(*this, surface);
            // Printing draws the inequality shading, which the saved-picture renderer does not.
            inequality_shade(graph, surface, false);
        }
        draw_all_tangents(surface);
        draw_all_scatter_points(surface);
        draw_all_boxes(surface);
        show_invariant_or_centre(surface);

        // Only the client area's picture, as the screen shows it: what a layer drew beyond
        // its scaled edges (the shading's lattice runs over the whole window) is cleared.
        platform::Canvas& page = printer.canvas();
        // In the example above, right is 4800 and bottom is 3600. The first fill covers the strip
        // to the right of the picture, and the second covers the band under it.
        const int right = static_cast<int>(std::min<extended>(width * s, printer.page_width()));
        const int bottom = static_cast<int>(std::min<extended>(height * s, printer.page_height()));
        page.brush = white_brush;
        page.fill_rect(right, 0, printer.page_width(), printer.page_height());
        page.fill_rect(0, bottom, right, printer.page_height());

        // The footer, in the picture's scale, ends at the page's bottom edge.
        page.font = times_font;
        // The footer's font is scaled by the same factor as the picture. If rounding gives height
        // zero, the unscaled height is used instead.
        page.font.height = static_cast<int>(std::lround(static_cast<double>(times_font.height * s)));
        if (page.font.height == 0)
            page.font.height = times_font.height;
        const QString footer = print_footer();
        page.textout((printer.page_width() - page.text_width(footer)) / 2,
                     printer.page_height() - page.text_height(footer), footer);
        printer.end_doc();
    } catch (...) {
        if (printer.printing())
            printer.abort_doc();
        information_box(146, QStringLiteral("Is your printer switched on, on line etc."),
                        QStringLiteral("Error occured during print operation"));
    }
}

void TForm2::Printersetup1Click()
{
    if (green_shown)
        rubout_green();
    platform::dialogs().printer_setup(platform::printer().qprinter());
}
