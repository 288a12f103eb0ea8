/*
 * Draws a formula label on a paper canvas and, on the screen, replaces repeated identical drawings
 * with one copy of a cached bitmap. draw_on compares a snapshot of everything the label's pixels
 * depend on (read_state) with the last snapshot. After picture_from_draw alike draws, make_picture
 * renders the label once on a scratch bitmap with a margin, and keeps the box's pixels only when
 * nothing was drawn outside the box. draw adds the window bookkeeping: the area the drawing
 * reached and the window's change number, which shows_unchanged and the destructor use.
 * leave_canvas makes a copied picture leave the canvas as a full drawing would.
 */
#include "app/label_picture.h"

#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "formula/text_measure.h"
#include "plotwindow/papercanvas.h"
#include "plotwindow/tform1.h"
#include "platform/window.h"

#include <algorithm>
#include <utility>

// The frame pen and the solid white fill are set before the rectangle so the glyphs land on a
// filled box; the rectangle's right and bottom are left plus width and top plus height.
void draw_label(Tformula& formula, const QRect& box, platform::Colour frame, Tpapercanvas& surface)
{
    surface.set_pen(frame, platform::pmCopy, platform::psSolid, 1);
    surface.set_brush(platform::clWhite, platform::bsSolid);
    surface.rectangle(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    formula.draw(surface);
}

// Fills state with every input the comparisons in draw_on and shows_unchanged need. A glyph whose
// code is at or above glyph::variable_0, other than the sentinel, and whose index code minus
// variable_0 is a valid variable also records that variable's name and greek flag, so renaming a
// variable changes the state even though the codes stay the same.
void Tlabel_picture::read_state(const Tformula& formula, platform::Colour frame, State& state)
{
    state.box = QRect(formula.box.left, formula.box.top, formula.box.width, formula.box.height);
    state.frame = frame;
    state.colour = formula.colour;
    state.shown = formula.shown;
    state.font_name = formula.font.name;
    state.base_size = formula.base_size;
    state.has_display = formula.display_form != nullptr;
    state.symbol_font = state.has_display ? formula.display_form->symbol_font : platform::Font{};
    state.measure = &text_measure();
    // A negative glyph count gives an empty list; resizing the reused vector keeps its storage.
    state.glyphs.resize(static_cast<std::size_t>(std::max(formula.hyglif_count, 0)));
    for (int i = 0; i < formula.hyglif_count; ++i) {
        const Thyglif& g = formula.hyglif_at(i);
        Glyph_state& s = state.glyphs[static_cast<std::size_t>(i)];
        s.code = g.code;
        s.level = g.level;
        s.x = g.x;
        s.y = g.y;
        s.width = g.width;
        s.height = g.height;
        s.box_x = g.box_x;
        s.box_y = g.box_y;
        s.box_width = g.box_width;
        s.box_height = g.box_height;
        s.name.clear();
        s.greek = false;
        const int k = g.code - glyph::variable_0;
        if (g.code >= glyph::variable_0 && g.code != glyph::sentinel && formula.variables &&
            formula.variables->valid_index(k)) {
            s.name = (*formula.variables)[k].name;
            s.greek = (*formula.variables)[k].greek;
        }
    }
}

namespace {

// The bitmap a label is drawn on to make its picture, kept between pictures.
platform::Bitmap& scratch()
{
    // Only ever grows (see make_picture), so one allocation also serves later, smaller labels.
    static platform::Bitmap bitmap;
    return bitmap;
}

// Moves every glyph of the formula by (dx, dy) while it lives, and back.
class Shifted {
public:
    // Shifts glyphs 0 .. hyglif_count - 1; the destructor moves them back even when drawing
    // throws, leaving the formula's layout as it was.
    Shifted(Tformula& formula, int dx, int dy) : formula_(formula), dx_(dx), dy_(dy)
    {
        formula_.shift_range(dx_, dy_, 0, formula_.hyglif_count - 1);
    }
    ~Shifted() { formula_.shift_range(-dx_, -dy_, 0, formula_.hyglif_count - 1); }
    Shifted(const Shifted&) = delete;
    Shifted& operator=(const Shifted&) = delete;

private:
    Tformula& formula_;
    int dx_, dy_;
};

} // namespace

// False for an empty box or when any margin pixel differs from the ground colour, meaning the
// drawing reached outside the box; only a true result keeps a picture.
bool Tlabel_picture::make_picture(Tformula& formula, platform::Colour frame)
{
    const QRect box = state_.box;
    if (box.width() <= 0 || box.height() <= 0)
        return false;
    // The label drawn with room around its box, on a ground of the colour
    // farthest from the formula's: the box is framed and filled, so what lies
    // inside it does not depend on the ground, and the picture may be kept
    // when the ground outside the box is untouched.
    const int margin = std::max(16, box.height());
    // Example: a 100 x 20 box gets margin max(16, 20) = 20, so the region is 140 x 60 with the box
    // at (20, 20).
    const int width = box.width() + 2 * margin, height = box.height() + 2 * margin;
    const QRect inner(margin, margin, box.width(), box.height());
    const platform::Colour ink = formula.shown ? formula.colour : platform::clWhite;
    // The complement in the low 24 bits: ink 0x0000FF gives ground 0xFFFF00. A hidden formula
    // counts as white ink.
    const platform::Colour ground = ~ink & 0xFFFFFF;
    platform::Bitmap& b = scratch();
    // The scratch bitmap grows in each direction separately and never shrinks; only its top-left
    // width by height region is used.
    if (b.width() < width || b.height() < height)
        b.set_size(std::max(b.width(), width), std::max(b.height(), height));
    platform::Canvas& c = b.canvas();
    {
        // Places the box's top-left corner at (margin, margin); the glyphs move back when this
        // scope ends, before the scan.
        const Shifted at_margin(formula, margin - box.left(), margin - box.top());
        c.brush = platform::Brush{ground, platform::bsSolid};
        c.fill_rect(0, 0, width, height);
        Tpapercanvas surface(c, true, 1, 1);
        draw_label(formula, inner, frame, surface);
        // The pen position is mapped back from scratch coordinates to window coordinates, so
        // leave_canvas puts the pen where a full drawing at the real box would.
        left_ = Canvas_state{c.pen, c.brush, c.font, c.pen_pos() + QPoint(box.left() - margin, box.top() - margin)};
    }
    const QImage& drawn = b.image();
    const QRgb untouched = platform::to_rgb(ground) | 0xFF000000u;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        const bool row_inside = y >= inner.top() && y <= inner.bottom();
        for (int x = 0; x < width; ++x) {
            // On the box's rows, jumping to inner.right() and then the loop's increment skips
            // every column from inner.left() to inner.right(); only the margin is checked.
            if (row_inside && x == inner.left()) {
                x = inner.right();
                continue;
            }
            if ((row[x] | 0xFF000000u) != untouched)
                return false;
        }
    }
    if (!picture_ || picture_->width() != box.width() || picture_->height() != box.height())
        picture_ = std::make_unique<platform::Bitmap>(box.width(), box.height());
    picture_->canvas().copy_rect(QRect(0, 0, box.width(), box.height()), c, inner);
    return true;
}

// window_ is a QPointer, so a window already destroyed is skipped.
Tlabel_picture::~Tlabel_picture()
{
    // What it drew on the window is no longer accounted for here.
    if (window_)
        window_->mark_changed(reached_);
}

// The first draw, or a state differing from the last, starts a new count; swapping keeps next_'s
// storage for the next read. Example with picture_from_draw 3: draws 1 and 2 are full, draw 3
// calls make_picture once, and later draws copy the picture or, if it was refused, draw in full.
bool Tlabel_picture::draw_on(Tformula& formula, platform::Colour frame, Tpapercanvas& surface)
{
    const QRect box(formula.box.left, formula.box.top, formula.box.width, formula.box.height);
    read_state(formula, frame, next_);
    if (alike_draws_ == 0 || !(next_ == state_)) {
        std::swap(state_, next_);
        alike_draws_ = 0;
        tried_ = false;
        kept_ = false;
    }
    // A label that changes at every draw (dragged) is not worth a picture,
    // nor one drawn only by the recalculation and the paint that follow an
    // open; from the third draw alike it is.
    alike_draws_ = std::min(alike_draws_ + 1, picture_from_draw);
    if (alike_draws_ < picture_from_draw) {
        draw_label(formula, box, frame, surface);
        return false;
    }
    if (!tried_) {
        tried_ = true;
        kept_ = make_picture(formula, frame);
    }
    if (!kept_) {
        draw_label(formula, box, frame, surface);
        return false;
    }
    platform::Canvas& canvas = *surface.canvas;
    canvas.copy_rect(box, picture_->canvas(), QRect(0, 0, box.width(), box.height()));
    leave_canvas(canvas);
    return true;
}

// A surface that is not a screen always gets the full drawing, with no caching and no window
// accounting.
void Tlabel_picture::draw(Tformula& formula, platform::Colour frame, Tpapercanvas& surface, platform::Window* window)
{
    if (!surface.screen) {
        draw_label(formula, QRect(formula.box.left, formula.box.top, formula.box.width, formula.box.height), frame,
                   surface);
        return;
    }
    // A window whose canvas is not the surface's is treated as none.
    if (window && &window->canvas() != surface.canvas)
        window = nullptr;
    // Cleared first so that shown_ stays false if the drawing throws.
    shown_ = false;
    if (!window) {
        draw_on(formula, frame, surface);
        return;
    }
    // On the window the drawing is kept account of here: where it reached
    // and when.
    QRect reached;
    bool copied = false;
    {
        const platform::Window::Unmapped own(*window);
        copied = draw_on(formula, frame, surface);
        reached = own.bounds();
    }
    // An area reached before, on another window or with other bounds, is marked changed there,
    // because this label no longer accounts for it.
    if (window_ && (window_ != window || reached_ != reached))
        window_->mark_changed(reached_);
    window_ = window;
    reached_ = reached;
    drawn_at_ = window->change_number();
    shown_ = copied;
}

// Reads into next_ without swapping, so state_ and the draw count stay as they are; any rectangle
// of visible that changed after drawn_at_ means the label must be drawn again.
bool Tlabel_picture::shows_unchanged(const Tformula& formula, platform::Colour frame, platform::Window& window,
                                     const QRegion& visible)
{
    if (!shown_ || window_ != &window)
        return false;
    read_state(formula, frame, next_);
    if (!(next_ == state_))
        return false;
    for (const QRect& r : visible)
        if (window.changed_since(drawn_at_, r))
            return false;
    return true;
}

void Tlabel_picture::leave_canvas(platform::Canvas& canvas) const
{
    canvas.pen = left_.pen;
    canvas.brush = left_.brush;
    canvas.font = left_.font;
    canvas.moveto(left_.pen_pos.x(), left_.pen_pos.y());
}
