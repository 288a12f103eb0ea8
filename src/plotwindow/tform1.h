#pragma once

#include "platform/canvas.h"
#include "platform/window.h"
#include "plotwindow/papercanvas.h"

#include <QString>

#include <memory>

// The base window of every window that draws mathematics: its drawing surfaces, the stock
// pens, brushes and fonts that the draw routines borrow, the dotted outline with which
// boxes are dragged, and the screenshot key.
class Tform1 : public platform::Window {
    Q_OBJECT
public:
    explicit Tform1(QWidget* parent = nullptr);
    ~Tform1() override;

    std::unique_ptr<Tpapercanvas> screen_canvas;
    std::unique_ptr<Tpapercanvas> printer_canvas;

    platform::Pen black_pen, green_pen, red_pen, yellow_pen, blue_pen, purple_pen, aqua_pen, fuchsia_pen,
        white_pen, gray_pen, white_dot_pen;
    platform::Brush white_brush, black_brush, yellow_brush, aqua_brush, green_brush, blue_brush, red_brush,
        gray_brush, teal_brush, purple_brush, fuchsia_brush, lime_brush, clear_brush, border_brush;
    platform::Font default_font, plain_font, symbol_font, wingdings_font, script_font, times_font;
    int formula_font_height = 0;
    bool photo_keys = false;

    // Outline of the rectangle with a dotted black XOR pen over the white brush, less the
    // scroll positions; drawing it twice restores the picture.
    void toggledottyrect(int x, int y, int width, int height);

    // The box operations take any box with left, top, width and height.
    template <class Box> void box_makedotty(const Box& box) { toggledottyrect(box.left, box.top, box.width, box.height); }
    template <class Box> void box_erasedotty(const Box& box) { toggledottyrect(box.left, box.top, box.width, box.height); }
    template <class Box> void box_movedotty(int x, int y, Box& box)
    {
        toggledottyrect(box.left, box.top, box.width, box.height);
        box.left = x;
        box.top = y;
        toggledottyrect(box.left, box.top, box.width, box.height);
    }
    // The box's background in the given pen and brush on a surface; pen and brush restored.
    template <class Box>
    void box_makesolid(const platform::Pen& pen, const platform::Brush& brush, Tpapercanvas& surface, const Box& box)
    {
        solid_rect(pen, brush, surface, box.left, box.top, box.width, box.height);
    }

    // Saves the client area as a Windows bitmap through the save dialog.
    void Take_photo();

    void FormCreate() override;
    void FormPaint() override;
    void FormKeyDown(int& key, platform::ShiftState shift) override;
    void FormKeyPress(QChar& key) override;

private:
    void solid_rect(const platform::Pen& pen, const platform::Brush& brush, Tpapercanvas& surface, int left, int top,
                    int width, int height);
};

// Sets the window canvas's font to font (it keeps it) and gives the text's width and height in it.
void text_extent(int& width, int& height, const QString& text, const platform::Font& font, platform::Window& window);
