#pragma once

#include "mathlib/extended.h"
#include "platform/canvas.h"

#include <QString>

#include <string>

// The drawing surface every draw routine of the document takes. On the screen, pixels pass
// straight through; on a scaled surface (printer, pictures) coordinates and font heights are
// multiplied by the scales and truncated, rectangles get a white outline, a single pixel
// becomes a 2 x 2 outline, and filled rectangles are never scaled.
class Tpapercanvas {
public:
    Tpapercanvas(platform::Canvas& canvas, bool screen, extended x_scale, extended y_scale);

    platform::Canvas* canvas; // not owned
    bool screen;
    extended x_scale;
    extended y_scale;

    // Integer drawing raises ERangeError when a scaled coordinate does not fit 32 bits.
    void moveto(int x, int y);
    void lineto(int x, int y);
    // Real drawing truncates and saturates (float_to_int).
    void moveto_r(extended x, extended y);
    void lineto_r(extended x, extended y);
    void ellipse(int x1, int y1, int x2, int y2);
    void pixel(int x, int y, platform::Colour colour);
    void rectangle(int x1, int y1, int x2, int y2);
    void fill_rect(int x, int y, int width, int height, platform::Colour colour);
    void textout(int x, int y, const QString& text);
    void textout(int x, int y, const std::string& utf8) { textout(x, y, QString::fromStdString(utf8)); }
    // The text laid out for the screen: on paper its font is scaled, so it is laid out again.
    void textout(int x, int y, const platform::TextRun& run);
    void set_font(const std::string& name, int height, unsigned style, platform::Colour colour);
    void set_pen(platform::Colour colour, platform::PenMode mode, platform::PenStyle style, int width);
    void set_brush(platform::Colour colour, platform::BrushStyle style);

private:
    int sx(int x) const;
    int sy(int y) const;
};
