/*
 * Sets up the base window's two drawing surfaces and its stock pens, brushes and fonts, and
 * provides the XOR drag outline, scroll-adjusted box backgrounds and a key-chord screenshot. Both
 * surfaces are null until FormCreate runs, so nothing may draw through them or use the stock
 * objects before then. The outline and box helpers save the canvas pen and brush, draw, and then
 * restore them.
 */
#include "plotwindow/tform1.h"

#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

using namespace platform;

Tform1::Tform1(QWidget* parent) : Window(parent) {}

Tform1::~Tform1() = default;

void Tform1::FormCreate()
{
    screen_canvas = std::make_unique<Tpapercanvas>(canvas(), true, 1.0L, 1.0L);
    // The printer surface is not a screen surface, so even at scale 1 its coordinates still go
    // through the range check. Its rectangles get a white outline and its pixels become small
    // outlines.
    printer_canvas = std::make_unique<Tpapercanvas>(printer().canvas(), false, 1.0L, 1.0L);

    auto solid = [](Colour c) { return Pen{c, 1, psSolid, pmCopy}; };
    black_pen = solid(clBlack);
    green_pen = solid(0x008000);
    red_pen = solid(0x0000FF);
    yellow_pen = solid(0x00FFFF);
    blue_pen = solid(0xFF0000);
    purple_pen = solid(0x800080);
    aqua_pen = solid(0xFFFF00);
    fuchsia_pen = solid(0xFF00FF);
    white_pen = solid(0xFFFFFF);
    gray_pen = solid(0x808080);
    white_dot_pen = Pen{clWhite, 1, psDot, pmCopy};

    auto brush = [](Colour c) { return Brush{c, bsSolid}; };
    white_brush = brush(0xFFFFFF);
    black_brush = brush(0x000000);
    yellow_brush = brush(0x00FFFF);
    aqua_brush = brush(0xFFFF00);
    green_brush = brush(0x008000);
    blue_brush = brush(0xFF0000);
    red_brush = brush(0x0000FF);
    gray_brush = brush(0x808080);
    teal_brush = brush(0x808000);
    purple_brush = brush(0x800080);
    fuchsia_brush = brush(0xFF00FF);
    lime_brush = brush(0x00FF00);
    clear_brush = Brush{clWhite, bsClear};
    border_brush = brush(clSilver); // the system's active-border colour

    default_font = Font{};
    plain_font = Font{};
    // These four fonts share the same height value and colour and differ only in name.
    symbol_font = Font{"symbol", -11, 0, clBlack};
    wingdings_font = Font{"wingdings", -11, 0, clBlack};
    script_font = Font{"script", -11, 0, clBlack};
    times_font = Font{"times new roman", -11, 0, clBlack};
}

void Tform1::FormPaint() {}

void Tform1::toggledottyrect(int x, int y, int width, int height)
{
    Canvas& c = canvas();
    const Pen keep_pen = c.pen;
    const Brush keep_brush = c.brush;
    const QPoint keep_pos = c.pen_pos();
    // XOR drawing is what lets a second identical call erase the first.
    c.pen = Pen{clBlack, 1, psDot, pmXor};
    c.brush = white_brush;
    const int hs = horz_scroll_position, vs = vert_scroll_position;
    c.moveto(x - hs, y - vs);
    // Subtracting 1 keeps the outline on pixels x to x + width - 1, inside the box's width and
    // height.
    c.lineto(x + width - 1 - hs, y - vs);
    c.lineto(x + width - 1 - hs, y + height - 1 - vs);
    c.lineto(x - hs, y + height - 1 - vs);
    c.lineto(x - hs, y - vs);
    c.pen = keep_pen;
    c.brush = keep_brush;
    // Moving back to the saved pen position lets the caller continue drawing from where it was.
    c.moveto(keep_pos.x(), keep_pos.y());
}

void Tform1::solid_rect(const Pen& pen, const Brush& brush, Tpapercanvas& surface, int left, int top, int width,
                        int height)
{
    Canvas& c = *surface.canvas;
    const Pen keep_pen = c.pen;
    const Brush keep_brush = c.brush;
    c.pen = pen;
    c.brush = brush;
    const int hs = horz_scroll_position, vs = vert_scroll_position;
    // On a paper surface the rectangle call replaces the pen colour with white, so the given pen's
    // colour shows only on the screen.
    surface.rectangle(left - hs, top - vs, left + width - hs, top + height - vs);
    c.pen = keep_pen;
    c.brush = keep_brush;
}

void Tform1::FormKeyDown(int&, ShiftState shift)
{
    // photo_keys is set only when Alt and Ctrl are held and Shift is not.
    if ((shift & (ssShift | ssAlt | ssCtrl)) == (ssAlt | ssCtrl))
        photo_keys = true;
}

void Tform1::FormKeyPress(QChar& key)
{
    if (photo_keys && key == QChar(112))
        Take_photo();
    // The flag is cleared after every key press, so only the key press that comes straight after
    // the chord takes the photo.
    photo_keys = false;
}

void Tform1::Take_photo()
{
    // The client area, at its own size.
    Bitmap photo(client_width(), client_height());
    photo.canvas().copy_rect(photo.image().rect(), canvas(), image().rect());
    FileDialogRequest request;
    request.default_ext = ".bmp";
    request.filter = "bitmap files|*.bmp";
    const QString name = dialogs().save_file(request);
    // An empty name, as from a cancelled dialog, saves nothing.
    if (!name.isEmpty())
        photo.save_to_file(name.toStdString());
}

void text_extent(int& width, int& height, const QString& text, const Font& font, Window& window)
{
    // The font is left set on the window canvas after the measurement.
    window.canvas().font = font;
    width = window.canvas().text_width(text);
    height = window.canvas().text_height(text);
}
