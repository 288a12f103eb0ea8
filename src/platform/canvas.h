#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TextRun;

// A colour value: red + 256 * green + 65536 * blue, each part 0 .. 255.
using Colour = int;

constexpr Colour clBlack = 0x000000;
constexpr Colour clWhite = 0xFFFFFF;
constexpr Colour clRed = 0x0000FF;
constexpr Colour clGreen = 0x008000;
constexpr Colour clLime = 0x00FF00;
constexpr Colour clBlue = 0xFF0000;
constexpr Colour clYellow = 0x00FFFF;
constexpr Colour clAqua = 0xFFFF00;
constexpr Colour clFuchsia = 0xFF00FF;
constexpr Colour clPurple = 0x800080;
constexpr Colour clTeal = 0x808000;
constexpr Colour clGray = 0x808080;
constexpr Colour clSilver = 0xC0C0C0;
constexpr Colour clNavy = 0x800000;
constexpr Colour clMaroon = 0x000080;
constexpr Colour clOlive = 0x008080;

// Colour value <-> QRgb (opaque).
QRgb to_rgb(Colour c);
Colour from_rgb(QRgb rgb);

enum PenStyle : int { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum PenMode : int { pmCopy, pmXor, pmNotXor, pmNotCopy };
enum BrushStyle : int { bsSolid, bsClear };
enum FontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct Pen {
    Colour colour = clBlack;
    int width = 1;
    PenStyle style = psSolid;
    PenMode mode = pmCopy;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    Colour colour = clWhite;
    BrushStyle style = bsSolid;
    bool operator==(const Brush&) const = default;
};

// A font by the program's own names ("times new roman", "symbol", ...; see fonts.h).
// height < 0: character height in pixels; height > 0: cell height (ascent + descent);
// size is in points at 96 pixels an inch: height = -(size * 96 / 72, rounded).
struct Font {
    std::string name = "MS Sans Serif";
    int height = -11;
    unsigned style = 0; // FontStyle bits
    Colour colour = clBlack;

    int size() const;
    void set_size(int points);
    bool operator==(const Font&) const = default;
};

// Drawing on an RGB32 image with the pixel rules of the Windows graphics interface:
//
// - moveto/lineto: a line from the pen position to (x, y) leaving out the end pixel; the pen
//   position becomes (x, y). A pen of width above 1 draws a round-ended stroke of that
//   diameter, end included. Styles dash/dot/dash-dot/dash-dot-dot apply to width-1 pens
//   (segments of 18/6, 3/3, 9/6/3/6, 9/3/3/3/3/3 pixels, restarting at each call); when the
//   brush is solid (opaque background) the gaps are drawn in the brush colour, else left
//   alone. psClear draws nothing.
// - rectangle(x1, y1, x2, y2) and ellipse(x1, y1, x2, y2): the shape within the pixels
//   x1 .. x2 - 1, y1 .. y2 - 1 (right and bottom edges left out), outlined with the pen and
//   filled with the brush unless it is clear. With a clear pen the filled rectangle is one
//   pixel smaller to the right and bottom.
// - polygon: the points joined and closed with the pen, the inside (even-odd) filled with
//   the brush unless it is clear; inside pixels are those whose top-left corner lies inside.
// - Pen modes: copy, XOR (pixel ^= colour), not-XOR (pixel = ~(pixel ^ colour)) and not-copy
//   (pixel = ~colour, gaps of an opaque dotted pen included) apply to
//   lines, outlines and the fills of rectangle, ellipse and polygon. Every call sets each
//   pixel it touches once, so the same XOR or not-XOR call twice restores the image exactly.
// - fill_rect(x1, y1, x2, y2): the brush colour over x1 .. x2 - 1, y1 .. y2 - 1, copy mode.
// - textout(x, y, text): text with its cell's top-left corner at (x, y) in the font colour;
//   the cell is filled in the brush colour when the brush is solid. The pen position becomes
//   (x + text width, y). Pen modes do not apply to text.
// - pixel(x, y): the colour there, -1 outside the image; set_pixel ignores points outside.
// - copy_rect: a block copied (stretched when the sizes differ) from another canvas.
//
// Text is a sequence of Unicode code points; a font's own code points (the "symbol" font's
// 242 for the integral sign) are the characters of those codes. std::string text is UTF-8.
// The canvas reports every changed rectangle through on_change.
class Canvas {
public:
    explicit Canvas(QImage& image);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Pen pen;
    Brush brush;
    Font font;

    QImage& image()
    {
        ready();
        return image_;
    }
    const QImage& image() const
    {
        ready();
        return image_;
    }
    int width() const { return image().width(); }
    int height() const { return image().height(); }

    void moveto(int x, int y);
    void lineto(int x, int y);
    QPoint pen_pos() const { return pos_; }
    void rectangle(int x1, int y1, int x2, int y2);
    void ellipse(int x1, int y1, int x2, int y2);
    void polygon(const std::vector<QPoint>& points);
    void polyline(const std::vector<QPoint>& points);
    void fill_rect(int x1, int y1, int x2, int y2);
    void fill_rect(const QRect& r) { fill_rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

    void textout(int x, int y, const QString& text);
    void textout(int x, int y, const std::string& utf8) { textout(x, y, QString::fromStdString(utf8)); }
    // As textout(x, y, run.text()), without shaping the text again when the font is the
    // run's (its colour aside).
    void textout(int x, int y, const TextRun& run);
    int text_width(const QString& text) const;
    int text_width(const std::string& utf8) const { return text_width(QString::fromStdString(utf8)); }
    int text_height(const QString& text) const;
    int text_height(const std::string& utf8) const { return text_height(QString::fromStdString(utf8)); }

    Colour pixel(int x, int y) const;
    void set_pixel(int x, int y, Colour c);

    // Copies the block src_rect of source into dest_rect here, stretched to its size.
    void copy_rect(const QRect& dest_rect, const Canvas& source, const QRect& src_rect);
    // Draws a whole image with its top-left corner at (x, y).
    void draw(int x, int y, const QImage& picture);

    // Called with each rectangle the canvas changed.
    std::function<void(const QRect&)> on_change;
    // Called once, before the image is first drawn on, read or measured, and then
    // cleared: a window makes its image then, at the size it has by that time.
    mutable std::function<void()> before_first_use;
    // When set, every drawing call appends a line naming it, its arguments and the pen,
    // brush or font it used, e.g. "lineto 30 40 pen=0000FF,1,solid,copy".
    std::vector<std::string>* record = nullptr;

    // Lines and filled rectangles go straight into the image where that gives the same
    // pixels as gathering them in a mask first. False: every call takes the mask path
    // (the reference the direct paths are checked against).
    bool direct_paths = true;

    // When set, drawing calls leave the image as it is: the pen still moves
    // as they move it, and they are still recorded. For a picture that is
    // painted again in full before anybody sees it.
    bool drop_drawing = false;

    // Whether drawing may be held back (HeldDrawing). False: every call draws as it goes
    // (the reference that held drawing is checked against).
    bool hold_allowed = true;

private:
    friend class DotRun;
    class Mask;
    struct MaskStore;
    struct TextCache;
    // The Qt font of `font` and the width of the text last measured in it, shared by all
    // canvases and kept while the font stays the same (text is measured, then drawn, in one
    // font, often on two canvases).
    TextCache& font_cache() const;
    TextCache& text_cache(const QString& text) const;
    void apply(const Mask& mask, Colour colour, PenMode mode);
    void stroke(Mask& mask, Mask* gaps, QPoint from, QPoint to, int& dash_pos, bool last_pixel);
    template <class Plot>
    void wide_stroke(const QRect& area, QPoint from, QPoint to, Plot&& plot) const;
    template <class Plot>
    void axis_stroke(const QRect& area, QPoint from, QPoint to, Plot&& plot) const;
    void outline(const QPoint* path, std::size_t count, bool last_pixel);
    void outline(const std::vector<QPoint>& path, bool last_pixel) { outline(path.data(), path.size(), last_pixel); }
    bool outline_direct(const QPoint* path, std::size_t count, bool last_pixel);
    void thin_direct(QPoint from, QPoint to, bool last_pixel, int& dash_pos, QRect& on, QRect& off);
    void thin_inside(QPoint from, QPoint to, bool last_pixel, QRect& on);
    void fill_rows(const QRect& r, Colour colour, PenMode mode);
    // The text cell at (x, y) of the given size filled as textout fills it, the text drawn
    // by draw on a painter in the font colour, the change reported and the pen moved on.
    template <class Draw>
    void text_cell(int x, int y, int width, int height, Draw&& draw);
    void changed(const QRect& r);
    void ready() const
    {
        if (before_first_use) [[unlikely]]
            first_use();
    }
    void first_use() const;
    void log(const std::string& call, bool with_pen, bool with_brush, bool with_font);

    QImage& image_;
    QPoint pos_{0, 0};
    // Mask storage kept between calls; every stored buffer is all zero.
    std::vector<std::unique_ptr<MaskStore>> spare_masks_;
};

// While it lasts, drawing on the canvas leaves the image as it is, as drop_drawing does (the
// pen still moves, calls are still recorded): for drawing that its owner puts down again in
// full before anybody sees it. Should the image come into view first (a dialog is about to
// show: show_all), every hold ends and its catch_up puts down what it held back. Nothing is
// held where the canvas does not allow it.
class HeldDrawing {
public:
    HeldDrawing(Canvas& canvas, std::function<void()> catch_up);
    ~HeldDrawing();
    HeldDrawing(const HeldDrawing&) = delete;
    HeldDrawing& operator=(const HeldDrawing&) = delete;

    bool holding() const { return holding_; }
    // Ends every hold, then runs their catch_ups, the oldest first.
    static void show_all();

private:
    void end();

    Canvas& canvas_;
    std::function<void()> catch_up_;
    bool holding_ = false;
    bool was_dropping_ = false;
};

// Single pixels set on a canvas as set_pixel sets them (each at once, each recorded),
// their change reported once for every run of them: a run is a row's dots from left to
// right, and it ends at end(), at a dot in another row or not to the right of the last
// one, and when the object ends.
class DotRun {
public:
    explicit DotRun(Canvas& canvas) : canvas_(canvas) {}
    ~DotRun() { end(); }
    DotRun(const DotRun&) = delete;
    DotRun& operator=(const DotRun&) = delete;

    void dot(int x, int y, Colour c)
    {
        // On along the open run's row, inside the image, in its colour, unrecorded
        // (width_ is 0 while no run is open).
        if (y == y_ && x > right_ && x < width_ && c == colour_ && !canvas_.record) [[likely]] {
            row_[x] = rgb_;
            right_ = x;
            return;
        }
        next_dot(x, y, c);
    }
    void end();

private:
    void next_dot(int x, int y, Colour c);

    Canvas& canvas_;
    QRgb* row_ = nullptr; // row y_ of the image while a run is open
    int y_ = 0;
    int left_ = 0;
    int right_ = -1;      // the run holds left_ .. right_; none while right_ < left_
    int width_ = 0;       // the image's, while a run is open
    Colour colour_ = -1;
    QRgb rgb_ = 0;
};

} // namespace platform
