// Drawing the picture: the paint with its layer order, the full
// recalculation, the repaint of one rectangle, the z-order painter of the
// boxes and the formula label boxes.
#include "app/main_window.h"

#include "app/box_var.h"
#include "app/label_picture.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "plotwindow/papercanvas.h"
#include "tools/tangent.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Numbers of boxes that take part in a full box paint.
constexpr std::int32_t lowest_box_number = 1;
constexpr std::int32_t highest_box_number = 999999998;

} // namespace

void TForm2::FormPaint()
{
    platform::Canvas& surface = canvas();
    const QPoint pen_position = surface.pen_pos();
    // The shadings and direction fields of one paint within one wait.
    const wait_bound::Tscope wait;
    if (!axes_only_paint) {
        draw_all_chalks(*screen_canvas);
        draw_all_pointsets();
        draw_all_tangents(*screen_canvas);
        draw_all_scatter_points(*screen_canvas);
        draw_all_boxes(*screen_canvas);
        show_invariant_or_centre(*screen_canvas);
    }
    // Paper and axes over all of it.
    TForm3::FormPaint();
    // A tracer drawing step by step continues its line after a paint.
    surface.moveto(pen_position.x(), pen_position.y());
}

void TForm2::draw_all_pointsets()
{
    for (int i = 0; i < pointsets.count(); ++i) {
        tpointset& graph = pointsets[i];
        if (graph.formula && graph.formula->formula_kind == formula_kind::first_order_de &&
            !graph.is_kept_solution)
            dydxfxy(graph, false, true, *screen_canvas);
        graph.draw(*this, *screen_canvas);
        inequality_shade(graph, *screen_canvas, false);
    }
}

void TForm2::draw_graph_layer(Tpapercanvas& surface)
{
    const wait_bound::Tscope wait;
    for (int i = 0; i < pointsets.count(); ++i) {
        tpointset& graph = pointsets[i];
        graph.draw(*this, surface);
        inequality_shade(graph, surface, false);
    }
}

std::vector<TForm2::Tz_box> TForm2::z_order_boxes()
{
    std::vector<Tz_box> boxes;
    for (int i = 0; i < pointsets.count(); ++i) {
        tpointset& graph = pointsets[i];
        if (graph.owns_formula && graph.formula)
            boxes.push_back({box_kind::formula_label, i, &graph.formula->box});
    }
    for (int k = variable_index::first_dummy; k < variables.count(); ++k) {
        auto& variable = static_cast<Tbox_var&>(variables[k]);
        if (variable.box && variable.in_use(pointsets))
            boxes.push_back({box_kind::variable_value, k, variable.box.get()});
    }
    add_label_boxes(boxes);
    return boxes;
}

void TForm2::draw_z_box(const Tz_box& box, Tpapercanvas& surface)
{
    switch (box.kind) {
    case box_kind::formula_label:
        draw_formula(pointsets[box.index], surface);
        break;
    case box_kind::variable_value:
        static_cast<Tbox_var&>(variables[box.index]).draw(*this, surface);
        break;
    default:
        draw_label_box(box, surface);
        break;
    }
}

std::vector<TForm2::Tz_box> TForm2::painting_order()
{
    std::vector<Tz_box> boxes = z_order_boxes();
    std::erase_if(boxes, [](const Tz_box& b) {
        return b.box->tag < lowest_box_number || b.box->tag > highest_box_number;
    });
    // Ascending numbers; equal numbers keep the scanning order.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const Tz_box& a, const Tz_box& b) { return a.box->tag < b.box->tag; });
    return boxes;
}

void TForm2::draw_all_boxes(Tpapercanvas& surface)
{
    // Back to front, renumbered 1, 2, 3 ... in painting order.
    std::int32_t number = 0;
    for (const Tz_box& b : painting_order()) {
        draw_z_box(b, surface);
        b.box->tag = ++number;
    }
}

void TForm2::number_boxes()
{
    std::int32_t number = 0;
    for (const Tz_box& b : painting_order())
        b.box->tag = ++number;
}

bool TForm2::lay_out_label(tpointset& graph, platform::Colour& frame)
{
    if (!graph.owns_formula || !graph.formula)
        return false;
    Tformula& formula = *graph.formula;
    if (formula.formula_kind == formula_kind::first_order_de && graph.is_kept_solution)
        return false;
    // A formula open in the entry window is laid out there until it closes.
    if (formula.display_form != this)
        return false;
    // The formula 2 pixels inside its box, laid out, and the box fitted to it.
    formula.left = formula.box.left + 2;
    formula.top = formula.box.top + 2;
    formula.layout();
    formula.update_box();

    frame = platform::clYellow;
    if (&graph == de_pointset)
        frame = platform::clGreen;
    if (&graph == fit_pointset)
        frame = platform::clRed;
    if (param_pointset && (&graph == param_pointset || graph.first_of_pair == param_pointset))
        frame = platform::clBlue;
    const tpointset& pen_owner = graph.is_partner && graph.first_of_pair ? *graph.first_of_pair : graph;
    formula.colour = pen_owner.pen.colour;
    if (!graph.label_picture)
        graph.label_picture = std::make_unique<Tlabel_picture>();
    return true;
}

void TForm2::draw_formula(tpointset& graph, Tpapercanvas& surface)
{
    platform::Colour frame = platform::clYellow;
    if (lay_out_label(graph, frame))
        graph.label_picture->draw(*graph.formula, frame, surface, this);
}

void TForm2::draw_all_formula(Tpapercanvas& surface)
{
    if (!surface.screen || surface.canvas != &canvas()) {
        for (int i = 0; i < pointsets.count(); ++i)
            draw_formula(pointsets[i], surface);
        return;
    }
    // Every label laid out first, so that what the later ones cover is known.
    struct Label {
        tpointset* graph;
        platform::Colour frame;
        QRect box;
    };
    std::vector<Label> labels;
    for (int i = 0; i < pointsets.count(); ++i) {
        platform::Colour frame = platform::clYellow;
        if (lay_out_label(pointsets[i], frame)) {
            const Tbox& b = pointsets[i].formula->box;
            labels.push_back({&pointsets[i], frame, QRect(b.left, b.top, b.width, b.height)});
        }
    }
    // Where each label shows: its box less the boxes drawn after it, which
    // are filled. A label drawn again marks its box changed, so the later
    // ones it reaches are drawn again too.
    std::vector<QRegion> shows(labels.size());
    QRegion later;
    for (std::size_t k = labels.size(); k-- > 0;) {
        shows[k] = QRegion(labels[k].box).subtracted(later);
        later += labels[k].box;
    }
    const auto unchanged = [&](Tlabel_picture& picture, const Label& l, const QRegion& shows) {
        if (!picture.shows_unchanged(*l.graph->formula, l.frame, *this, shows))
            return false;
        for (int i = 0; i < pointsets.count(); ++i) {
            const Tlabel_picture* other = pointsets[i].label_picture.get();
            if (other && other != &picture && other->reached().intersects(l.box) &&
                other->drawn_since(picture, shows))
                return false;
        }
        return true;
    };
    bool last_drawn = true;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        Label& l = labels[k];
        Tlabel_picture& picture = *l.graph->label_picture;
        last_drawn = !unchanged(picture, l, shows[k]);
        if (last_drawn)
            picture.draw(*l.graph->formula, l.frame, surface, this);
    }
    if (!last_drawn)
        labels.back().graph->label_picture->leave_canvas(*surface.canvas);
}

void TForm2::refresh_calc(bool drop)
{
    // Every graph within one wait.
    const wait_bound::Tscope wait;
    // 1. Paper and axes alone on a white window.
    axes_only_paint = true;
    try {
        repaint_now();
    } catch (...) {
        axes_only_paint = false;
        throw;
    }
    axes_only_paint = false;

    // 2 - 3. Chalk, then every graph computed again and drawn.
    draw_all_chalks(*screen_canvas);
    for (int i = 0; i < pointsets.count(); ++i) {
        tpointset& graph = pointsets[i];
        if (graph.is_partner)
            continue;
        graph.restore_variables();
        // When general_plot ended by drawing the stored points, drawing them again changes
        // pixels only in the XOR modes: copy-mode lines set each pixel to what it already is.
        const bool drawn = general_plot(graph, 1);
        if (!drawn || (graph.pen.mode != platform::pmCopy && graph.pen.mode != platform::pmNotCopy))
            graph.draw(*this, *screen_canvas);
    }

    // 4. Lines re-clipped to the view (after fitting, the lines of no shape
    // go); the lines of a document just read keep their ends in its view.
    const std::array<extended, 4> view = {x_left, y_bottom, x_right, y_top};
    const bool keep_ends = read_lines_view == view;
    read_lines_view.reset();
    for (int i = tangents.count() - 1; i >= 2; --i) {
        if (drop && !tangents[i].wire)
            tangents.free(i);
        else if (!keep_ends)
            reclip_tangent(tangents[i]);
    }
    for (int i = std::min(1, tangents.count() - 1); i >= 0 && !keep_ends; --i)
        reclip_tangent(tangents[i]);

    // 5. The layers over the graphs.
    draw_all_tangents(*screen_canvas);
    draw_all_scatter_points(*screen_canvas);
    draw_all_boxes(*screen_canvas);
    show_invariant_or_centre(*screen_canvas);
}

void TForm2::refresh_box(int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (Shape1) {
        Shape1->setGeometry(left, top, width, height);
        Shape1->show();
        Shape1->hide();
    }
    repaint_clipped(QRect(left, top, width, height));
}

void TForm2::repaint_clipped(const QRect& rect)
{
    // The normal paint, clipped to the rectangle: everything outside it is
    // put back as it was.
    const QRect area = rect.intersected(image().rect());
    if (area.isEmpty())
        return;
    if (area == image().rect()) {
        repaint_now();
        return;
    }
    const QImage before = image().copy();
    repaint_now();
    QImage& picture = image();
    const auto bytes = [&](int x) { return static_cast<std::size_t>(x) * 4; };
    for (int y = 0; y < picture.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(before.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
        if (y < area.top() || y > area.bottom()) {
            std::memcpy(to, from, bytes(picture.width()));
        } else {
            std::memcpy(to, from, bytes(area.left()));
            std::memcpy(to + area.right() + 1, from + area.right() + 1, bytes(picture.width() - area.right() - 1));
        }
    }
}

void TForm2::Refresh1Click()
{
    repaint_now();
}

void TForm2::Refresh2Click()
{
    repaint_now();
}

void TForm2::Recalc1Click()
{
    refresh_calc(false);
}

void TForm2::Clean1Click()
{
    // Every tile is marked for repainting; the paint of all tiles is one
    // paint of the area they cover, as the window would gather them.
    const int width = client_width();
    const int height = client_height();
    QRect covered;
    for (int y = 0; y <= height; y += clean_tile)
        for (int x = 0; x <= width; x += clean_tile) {
            if (Shape1) {
                Shape1->setGeometry(x, y, clean_tile, clean_tile);
                Shape1->show();
                Shape1->hide();
            }
            covered |= QRect(x, y, clean_tile, clean_tile);
        }
    repaint_clipped(covered);
}

void TForm2::create_picture_controls()
{
    Shape1 = new QWidget(client());
    Shape1->setObjectName("Shape1");
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->hide();
    if (Refresh1)
        connect(Refresh1, &QMenu::aboutToShow, this, [this] { Refresh1Click(); });
    if (Refresh2)
        connect(Refresh2, &QAction::triggered, this, [this] { Refresh2Click(); });
    if (Recalc1)
        connect(Recalc1, &QAction::triggered, this, [this] { Recalc1Click(); });
    if (Clean1)
        connect(Clean1, &QAction::triggered, this, [this] { Clean1Click(); });
}
