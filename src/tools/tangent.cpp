#include "tools/tangent.h"

#include "app/main_window.h"

#include <utility>

Ttangent::Ttangent(TForm2& form_) : form(&form_) {}

Ttangent::~Ttangent() = default;

Ttangent& Ttangent::CreateAxis(Tcollection<Ttangent>& collection, extended x1_, extended y1_, extended x2_,
                               extended y2_, const platform::Pen& pen_, TForm2& form_)
{
    auto t = std::make_unique<Ttangent>(form_);
    t->pen = pen_;
    int err = 0;
    t->line = Tymxc(false, x1_, y1_, x1_, y1_, x2_, y2_, err);
    int off = 0;
    t->line.clip(t->x1, t->y1, t->x2, t->y2, form_.x_left, form_.y_bottom, form_.x_right, form_.y_top, off);
    form_.maths_error = off;
    return collection.add(std::move(t));
}

std::unique_ptr<Ttangent> Ttangent::make_edge(Twire* shape, extended x1_, extended y1_, extended x2_,
                                              extended y2_, const platform::Pen& pen_, TForm2& form_)
{
    auto t = std::make_unique<Ttangent>(form_);
    t->pen = pen_;
    int err = 0;
    t->line = Tymxc(false, x1_, y1_, x1_, y1_, x2_, y2_, err);
    t->line_error = err;
    t->x1 = x1_;
    t->y1 = y1_;
    t->x2 = x2_;
    t->y2 = y2_;
    t->wire = shape;
    return t;
}

Ttangent& Ttangent::CreateEdge(Tcollection<Ttangent>& collection, Twire* shape, extended x1_, extended y1_,
                               extended x2_, extended y2_, const platform::Pen& pen_, TForm2& form_)
{
    return collection.add(make_edge(shape, x1_, y1_, x2_, y2_, pen_, form_));
}

bool Ttangent::clip_crossings(extended& ax, extended& ay, extended& bx, extended& by)
{
    int err = 0;
    const Tymxc through(false, x1, y1, x1, y1, x2, y2, err);
    line_error = err;
    if (err != 0)
        return false;
    int off = 0;
    through.clip(ax, ay, bx, by, form->x_left, form->y_bottom, form->x_right, form->y_top, off);
    line_error = off;
    if (off != 0)
        return false;
    if (ax > bx || (ax == bx && ay > by)) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (ax == bx) {
        // A line steep enough to be held as vertical crosses at one x even
        // when its ends differ in x: order the crossings so that end 1 still
        // takes the one met first on the way from end 1 to end 2.
        const bool forward = x2 > x1 || (x2 == x1 && y2 > y1);
        const bool rising = y2 > y1;
        if ((ay < by) != (forward == rising)) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
    }
    return true;
}

bool Ttangent::screen_ends(int& sx1, int& sy1, int& sx2, int& sy2)
{
    // Along the direction from end 1 to end 2, A is met first when x (or, on a
    // vertical line, y) grows.
    const bool forward = x2 > x1 || (x2 == x1 && y2 > y1);
    extended ax = 0, ay = 0, bx = 0, by = 0;
    int out_x = 0, out_y = 0, ignored = 0;

    sx1 = form->screenx(x1, out_x);
    sy1 = form->screeny(y1, out_y);
    const bool end1_off = out_x != 0 || out_y != 0;
    if (end1_off) {
        if (!clip_crossings(ax, ay, bx, by))
            return false;
        sx1 = form->screenx(forward ? ax : bx, ignored);
        sy1 = form->screeny(forward ? ay : by, ignored);
    }

    sx2 = form->screenx(x2, out_x);
    sy2 = form->screeny(y2, out_y);
    const bool end2_off = out_x != 0 || out_y != 0;
    if (end2_off) {
        if (!clip_crossings(ax, ay, bx, by))
            return false;
        sx2 = form->screenx(forward ? bx : ax, ignored);
        sy2 = form->screeny(forward ? by : ay, ignored);
    }

    if (end1_off && end2_off) {
        if ((x1 < ax && x2 < ax) || (x1 > ax && x2 > ax) || (y1 < ay && y2 < ay) || (y1 > ay && y2 > ay))
            return false;
    }

    // Rows grow downwards.
    if ((x2 < x1 && sx1 < sx2) || (x2 > x1 && sx1 > sx2) || (y2 < y1 && sy1 > sy2) || (y2 > y1 && sy1 < sy2)) {
        std::swap(sx1, sx2);
        std::swap(sy1, sy2);
    }
    return true;
}
