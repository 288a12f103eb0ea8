// The main window's shape operations: entering a shape vertex by vertex,
// selecting it, the image copies that transformations move and the clean-up
// of empty and duplicate shapes.
#include "app/main_window.h"

#include "app/startup.h"
#include "mathlib/error_unit.h"
#include "plotwindow/papercanvas.h"
#include "shapes/transformation_window.h"
#include "shapes/wire.h"
#include "tools/tangent.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A closing vertex snaps onto the first one this near, in pixels.
constexpr int closing_reach = 2;

// Two edges match when both ends coincide, in the same or the reversed
// direction; two points coincide closer than tolerance.
bool same_edge(const Ttangent& a, const Ttangent& b, extended tolerance)
{
    const auto near = [tolerance](extended ax, extended ay, extended bx, extended by) {
        return std::hypot(ax - bx, ay - by) < tolerance;
    };
    return (near(a.x1, a.y1, b.x1, b.y1) && near(a.x2, a.y2, b.x2, b.y2)) ||
           (near(a.x1, a.y1, b.x2, b.y2) && near(a.x2, a.y2, b.x1, b.y1));
}

// Every edge of p matched by its own edge of q, and none of q left over.
bool same_edges(const std::vector<Ttangent*>& p, const std::vector<Ttangent*>& q, extended tolerance)
{
    if (p.size() != q.size())
        return false;
    std::vector<bool> used(q.size(), false);
    for (const Ttangent* a : p) {
        bool found = false;
        for (std::size_t j = 0; j < q.size() && !found; ++j) {
            if (!used[j] && same_edge(*a, *q[j], tolerance)) {
                used[j] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

} // namespace

void TForm2::SpeedButton23Click()
{
    guarded(
        156, "-", "Error occured starting new polygon",
        [this] {
            if (green_shown)
                rubout_green();
            if (Form12) {
                Form12->show();
                Form12->raise();
            }
            set_cursor(15);
            current_wire = &Twire::Create(wires, *this);
        },
        [this] { reset_arrow(); });
}

void TForm2::shape_vertex(int x, int y)
{
    // A clean-up may have freed the shape being entered: the click starts
    // a new one.
    if (!current_wire)
        current_wire = &Twire::Create(wires, *this);
    Twire& shape = *current_wire;
    int out = 0;
    extended wx = key_getx(x), wy = key_gety(y);
    if (exact_mouse) {
        x = screenx(wx, out);
        y = screeny(wy, out);
    }
    if (shape.point_count > 0) {
        // Tested against the first vertex's pixel in the view as it is now;
        // a typed point is taken as typed.
        const int fx = screenx(first_vertex_x, out), fy = screeny(first_vertex_y, out);
        if (!exact_mouse && std::abs(x - fx) <= closing_reach && std::abs(y - fy) <= closing_reach) {
            x = fx;
            y = fy;
            wx = first_vertex_x;
            wy = first_vertex_y;
        }
        Ttangent& edge = Ttangent::CreateEdge(tangents, &shape, vertex_x, vertex_y, wx, wy, shape_pen, *this);
        edge.draw(*screen_canvas);
        edge.selected = true;
        if (!shape.first_edge)
            shape.first_edge = &edge;
    }

    platform::Canvas& window = canvas();
    const platform::Pen saved_pen = window.pen;
    const platform::Brush saved_brush = window.brush;
    window.pen = black_pen;
    window.pen.mode = platform::pmCopy;
    window.brush = black_brush;
    window.rectangle(x - 2, y - 2, x + 2, y + 2);
    window.pen = saved_pen;
    window.brush = saved_brush;

    if (shape.point_count == 0) {
        first_vertex_px = x;
        first_vertex_py = y;
        first_vertex_x = wx;
        first_vertex_y = wy;
    }
    ++shape.point_count;
    vertex_x = wx;
    vertex_y = wy;
}

void TForm2::toggle_wire_selection(Twire& shape)
{
    reset_base_wires();
    if (Form12)
        Form12->reset_trackbar();
    shape.selected = !shape.selected;
    for (Ttangent* edge : shape.edges()) {
        if (shape.selected) {
            edge->show_handles();
        } else {
            edge->hide_handles();
            edge->draw(*screen_canvas);
        }
    }
}

void TForm2::reset_base_wires()
{
    for (int i = 0; i < wires.count(); ++i)
        wires[i].base_wire = nullptr;
    for (int i = 0; i < tangents.count(); ++i)
        tangents[i].base_line = nullptr;
}

void TForm2::check_base_wires()
{
    // The images are appended behind the shapes that are visited.
    const int shapes = wires.count();
    for (int i = 0; i < shapes; ++i) {
        Twire& shape = wires[i];
        if (shape.selected && !shape.base_wire)
            setup_one_wire(shape);
    }
}

void TForm2::setup_new_wires()
{
    reset_base_wires();
    check_base_wires();
}

Twire& TForm2::setup_one_wire(Twire& base)
{
    base.selected = false;
    Twire& image = Twire::Create(wires, *this);
    image.point_count = base.point_count;
    image.spare_flag = base.spare_flag;
    image.form = base.form;
    image.base_wire = &base;
    image.selected = true;
    current_wire = &image;
    for (Ttangent* edge : base.edges()) {
        Ttangent& copy = Ttangent::CreateEdge(tangents, &image, edge->x1, edge->y1, edge->x2, edge->y2, edge->pen,
                                              *this);
        if (!image.first_edge)
            image.first_edge = &copy;
        copy.base_line = edge;
        copy.pen = edge->pen;
        // The base's handles go first: the image's lie on the same pixels.
        edge->hide_handles();
        copy.draw(*screen_canvas);
        copy.show_handles();
    }
    return image;
}

void TForm2::free_wire(Twire& shape)
{
    shape.delete_segments();
    wires.free(shape);
}

void TForm2::delete_empty_wires()
{
    for (int i = wires.count() - 1; i >= 0; --i)
        if (!wires[i].first_edge)
            free_wire(wires[i]);
}

void TForm2::delete_duplicate_wires()
{
    wires_changed = false;
    for (int i = 0; i < wires.count(); ++i)
        wires[i].dup_mark = false;
    const extended tolerance = pixel_size() / 10;
    for (int p = 0; p < wires.count(); ++p) {
        Twire& kept = wires[p];
        if (kept.dup_mark)
            continue;
        const std::vector<Ttangent*> kept_edges = kept.edges();
        for (int q = p + 1; q < wires.count(); ++q) {
            Twire& other = wires[q];
            if (other.dup_mark || other.point_count != kept.point_count ||
                !same_edges(kept_edges, other.edges(), tolerance))
                continue;
            other.dup_mark = true;
            if (other.selected && !kept.selected) {
                kept.selected = true;
                for (Ttangent* edge : kept_edges)
                    edge->show_handles();
            }
        }
    }
    for (int i = wires.count() - 1; i >= 0; --i)
        if (wires[i].dup_mark)
            free_wire(wires[i]);
}
