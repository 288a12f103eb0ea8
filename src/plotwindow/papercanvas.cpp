/*
 * Passes each drawing call to the wrapped platform canvas, either unchanged when drawing to the
 * screen or with coordinates multiplied by x_scale and y_scale. Integer calls are converted by sx
 * and sy, which check for 32-bit overflow, and real calls are converted by float_to_int. The
 * pixel, rectangle, fill_rect and text calls each change the canvas's shared pen, brush or font
 * for one drawing step and then put back what they found, so the caller's settings survive the
 * call.
 */
#include "plotwindow/papercanvas.h"

#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "platform/text_run.h"

#include <cmath>

using namespace platform;

namespace {

// Trunc(v * scale) as a 32-bit pixel coordinate.
int scaled(int v, extended scale)
{
    // The product is truncated toward zero: v = 300 at scale 4.1666 gives 1249.98, which becomes
    // 1249, and -2.5 becomes -2.
    const extended r = std::trunc(static_cast<extended>(v) * scale);
    // The condition is written as a negation so that a NaN product, which fails both comparisons,
    // also raises ERangeError.
    if (!(r >= -2147483648.0L && r <= 2147483647.0L))
        throw ERangeError();
    return static_cast<int>(r);
}

} // namespace

Tpapercanvas::Tpapercanvas(Canvas& c, bool on_screen, extended xs, extended ys)
    : canvas(&c), screen(on_screen), x_scale(xs), y_scale(ys)
{
}

// On the screen the value passes through without scaling, so no range check happens there.
int Tpapercanvas::sx(int x) const { return screen ? x : scaled(x, x_scale); }
int Tpapercanvas::sy(int y) const { return screen ? y : scaled(y, y_scale); }

void Tpapercanvas::moveto(int x, int y) { canvas->moveto(sx(x), sy(y)); }
void Tpapercanvas::lineto(int x, int y) { canvas->lineto(sx(x), sy(y)); }

void Tpapercanvas::moveto_r(extended x, extended y)
{
    if (screen)
        canvas->moveto(float_to_int(x), float_to_int(y));
    else
        canvas->moveto(float_to_int(x * x_scale), float_to_int(y * y_scale));
}

void Tpapercanvas::lineto_r(extended x, extended y)
{
    if (screen)
        canvas->lineto(float_to_int(x), float_to_int(y));
    else
        canvas->lineto(float_to_int(x * x_scale), float_to_int(y * y_scale));
}

void Tpapercanvas::ellipse(int x1, int y1, int x2, int y2)
{
    canvas->ellipse(sx(x1), sy(y1), sx(x2), sy(y2));
}

void Tpapercanvas::pixel(int x, int y, Colour colour)
{
    if (screen) {
        canvas->set_pixel(x, y, colour);
        return;
    }
    // Only the corners are scaled, so the square always spans one device unit in each direction.
    // The pen's width is kept, and the pen position ends back at (X, Y).
    const int X = sx(x), Y = sy(y);
    const Colour keep = canvas->pen.colour;
    canvas->pen.colour = colour;
    canvas->moveto(X, Y);
    canvas->lineto(X + 1, Y);
    canvas->lineto(X + 1, Y + 1);
    canvas->lineto(X, Y + 1);
    canvas->lineto(X, Y);
    canvas->pen.colour = keep;
}

void Tpapercanvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (screen) {
        canvas->rectangle(x1, y1, x2, y2);
        return;
    }
    // Only the pen colour is changed for the outline; the fill follows whatever brush the caller
    // set.
    const int a = sx(x1), b = sy(y1), c = sx(x2), d = sy(y2);
    const Colour keep = canvas->pen.colour;
    canvas->pen.colour = clWhite;
    canvas->rectangle(a, b, c, d);
    canvas->pen.colour = keep;
}

void Tpapercanvas::fill_rect(int x, int y, int width, int height, Colour colour)
{
    // Neither coordinates nor size are scaled in either mode. Pen and brush both take the colour
    // so that the outline matches the fill.
    const Pen keep_pen = canvas->pen;
    const Brush keep_brush = canvas->brush;
    canvas->pen = Pen{colour, 1, psSolid, pmCopy};
    canvas->brush = Brush{colour, bsSolid};
    canvas->rectangle(x, y, x + width, y + height);
    canvas->pen = keep_pen;
    canvas->brush = keep_brush;
}

void Tpapercanvas::textout(int x, int y, const QString& text)
{
    if (screen) {
        canvas->textout(x, y, text);
        return;
    }
    const int keep = canvas->font.height;
    const int X = sx(x), Y = sy(y);
    // If scaled throws, the font height has not been changed yet. Example: height 12 at y_scale 4
    // is drawn at 48.
    canvas->font.height = scaled(keep, y_scale);
    canvas->textout(X, Y, text);
    canvas->font.height = keep;
}

void Tpapercanvas::textout(int x, int y, const platform::TextRun& run)
{
    // On paper only the run's text is kept, and it is drawn with the scaled font by the QString
    // overload.
    if (screen)
        canvas->textout(x, y, run);
    else
        textout(x, y, run.text());
}

void Tpapercanvas::set_font(const std::string& name, int height, unsigned style, Colour colour)
{
    canvas->font = Font{name, height, style, colour};
}

void Tpapercanvas::set_pen(Colour colour, PenMode mode, PenStyle style, int width)
{
    canvas->pen = Pen{colour, width, style, mode};
}

void Tpapercanvas::set_brush(Colour colour, BrushStyle style)
{
    canvas->brush = Brush{colour, style};
}
