#include "app/label_picture.h"

#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "formula/text_measure.h"
#include "plotwindow/papercanvas.h"
#include "plotwindow/tform1.h"

#include <algorithm>
#include <utility>

void draw_label(Tformula& formula, const QRect& box, platform::Colour frame, Tpapercanvas& surface)
{
    surface.set_pen(frame, platform::pmCopy, platform::psSolid, 1);
    surface.set_brush(platform::clWhite, platform::bsSolid);
    surface.rectangle(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    formula.draw(surface);
}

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

// Bitmaps to draw a label on, on a white and on a black ground, kept between
// pictures.
platform::Bitmap& scratch(int which)
{
    static platform::Bitmap grounds[2];
    return grounds[which];
}

// Moves every glyph of the formula by (dx, dy) while it lives, and back.
class Shifted {
public:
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

bool Tlabel_picture::make_picture(Tformula& formula, platform::Colour frame)
{
    const QRect box = state_.box;
    if (box.width() <= 0 || box.height() <= 0)
        return false;
    // The label drawn on both grounds with room around its box: it may be kept
    // when nothing outside the box changed on either and the box came out the
    // same on both.
    const int margin = std::max(16, box.height());
    const int width = box.width() + 2 * margin, height = box.height() + 2 * margin;
    const QRect inner(margin, margin, box.width(), box.height());
    const platform::Colour grounds[2] = {platform::clWhite, platform::clBlack};
    {
        const Shifted at_margin(formula, margin - box.left(), margin - box.top());
        for (int which = 0; which < 2; ++which) {
            platform::Bitmap& b = scratch(which);
            if (b.width() < width || b.height() < height)
                b.set_size(std::max(b.width(), width), std::max(b.height(), height));
            platform::Canvas& c = b.canvas();
            c.brush = platform::Brush{grounds[which], platform::bsSolid};
            c.fill_rect(0, 0, width, height);
            Tpapercanvas surface(c, true, 1, 1);
            draw_label(formula, inner, frame, surface);
            if (which == 0)
                left_ = Canvas_state{c.pen, c.brush, c.font, c.pen_pos() + QPoint(box.left() - margin, box.top() - margin)};
        }
    }
    const QImage& white = scratch(0).image();
    const QImage& black = scratch(1).image();
    const QRgb ground[2] = {platform::to_rgb(grounds[0]) | 0xFF000000u, platform::to_rgb(grounds[1]) | 0xFF000000u};
    for (int y = 0; y < height; ++y) {
        const auto* w = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        const auto* k = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        const bool row_inside = y >= inner.top() && y <= inner.bottom();
        for (int x = 0; x < width; ++x) {
            const bool inside = row_inside && x >= inner.left() && x <= inner.right();
            if (inside ? (w[x] | 0xFF000000u) != (k[x] | 0xFF000000u)
                       : (w[x] | 0xFF000000u) != ground[0] || (k[x] | 0xFF000000u) != ground[1])
                return false;
        }
    }
    if (picture_.width() != box.width() || picture_.height() != box.height())
        picture_.set_size(box.width(), box.height());
    picture_.canvas().copy_rect(QRect(0, 0, box.width(), box.height()), scratch(0).canvas(), inner);
    return true;
}

void Tlabel_picture::draw(Tformula& formula, platform::Colour frame, Tpapercanvas& surface)
{
    const QRect box(formula.box.left, formula.box.top, formula.box.width, formula.box.height);
    if (!surface.screen) {
        draw_label(formula, box, frame, surface);
        return;
    }
    read_state(formula, frame, next_);
    if (!kept_ || !(next_ == state_)) {
        std::swap(state_, next_);
        kept_ = make_picture(formula, frame);
    }
    if (!kept_) {
        draw_label(formula, box, frame, surface);
        return;
    }
    platform::Canvas& canvas = *surface.canvas;
    canvas.copy_rect(box, picture_.canvas(), QRect(0, 0, box.width(), box.height()));
    canvas.pen = left_.pen;
    canvas.brush = left_.brush;
    canvas.font = left_.font;
    canvas.moveto(left_.pen_pos.x(), left_.pen_pos.y());
}
