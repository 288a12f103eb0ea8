#pragma once

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/window.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Tformula;
class Tpapercanvas;
class Ttext_measure;


// A formula label as last drawn on the screen: what its pixels depend on and,
// once it has been drawn alike a few times, the pixels, so that while none of
// that changes the label is drawn again as one copy. A label whose drawing
// reaches outside its box is drawn in full.
class Tlabel_picture {
public:
    Tlabel_picture() = default;
    ~Tlabel_picture();
    Tlabel_picture(const Tlabel_picture&) = delete;
    Tlabel_picture& operator=(const Tlabel_picture&) = delete;

    // The label of a laid-out formula: its box framed in frame and filled
    // white, the formula on it. The canvas is left with the pen, brush, font
    // and pen position that drawing in full leaves. window: the window whose
    // canvas the surface draws on, if any.
    void draw(Tformula& formula, platform::Colour frame, Tpapercanvas& surface, platform::Window* window = nullptr);
    // True when the label as laid out now was last drawn on the window as
    // its picture (so within its box) and the window has not changed within
    // visible since, other labels' drawing left out (see drawn_since).
    bool shows_unchanged(const Tformula& formula, platform::Colour frame, platform::Window& window,
                         const QRegion& visible);
    // Leaves the canvas as drawing the label shown unchanged would.
    void leave_canvas(platform::Canvas& canvas) const;
    // Whether its last drawing on the window came after the other label's and
    // reached into area.
    bool drawn_since(const Tlabel_picture& other, const QRegion& area) const
    {
        return window_ && window_ == other.window_ && drawn_at_ > other.drawn_at_ && area.intersects(reached_);
    }
    const QRect& reached() const { return reached_; }

private:
    struct Glyph_state {
        std::uint8_t code = 0;
        std::int8_t level = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int box_x = 0, box_y = 0, box_width = 0, box_height = 0;
        std::string name; // a variable's
        bool greek = false;
        bool operator==(const Glyph_state&) const = default;
    };
    struct State {
        QRect box;
        platform::Colour frame = 0, colour = 0;
        bool shown = true;
        std::string font_name;
        int base_size = 0;
        bool has_display = false;
        platform::Font symbol_font;
        const Ttext_measure* measure = nullptr;
        std::vector<Glyph_state> glyphs;
        bool operator==(const State&) const = default;
    };
    // What drawing in full leaves on the canvas.
    struct Canvas_state {
        platform::Pen pen;
        platform::Brush brush;
        platform::Font font;
        QPoint pen_pos;
    };

    static void read_state(const Tformula& formula, platform::Colour frame, State& state);
    bool make_picture(Tformula& formula, platform::Colour frame);
    // Draws the label; true when as its picture.
    bool draw_on(Tformula& formula, platform::Colour frame, Tpapercanvas& surface);

    State state_;
    State next_; // read into at every draw, to keep its storage
    static constexpr int picture_from_draw = 3;
    int alike_draws_ = 0; // of the state drawn, up to picture_from_draw
    // For the state drawn: whether a picture was tried, and whether it was kept.
    bool tried_ = false;
    bool kept_ = false;
    std::unique_ptr<platform::Bitmap> picture_; // its storage kept while the size stays
    Canvas_state left_;
    // The last drawing on a window: the window, where it reached, and the
    // window's change number after it; shown_ while that was the picture of
    // state_.
    QPointer<platform::Window> window_;
    QRect reached_;
    std::uint64_t drawn_at_ = 0;
    bool shown_ = false;
};

// The label drawn in full: the box framed and filled white, the formula on it.
void draw_label(Tformula& formula, const QRect& box, platform::Colour frame, Tpapercanvas& surface);
