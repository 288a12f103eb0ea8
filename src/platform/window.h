#pragma once

#include "platform/canvas.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QMenuBar;

namespace platform {

// Shift state of a mouse or key event.
enum ShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using ShiftState = unsigned;

enum MouseButton : int { mbLeft, mbRight, mbMiddle };

// Virtual key codes passed to FormKeyDown.
enum VirtualKey : int {
    VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
    VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
    VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
    VK_NUMPAD0 = 96, VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110,
    VK_DIVIDE = 111, VK_F1 = 112, VK_OEM_1 = 186, VK_OEM_PLUS = 187, VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189, VK_OEM_PERIOD = 190, VK_OEM_2 = 191, VK_OEM_3 = 192, VK_OEM_4 = 219,
    VK_OEM_5 = 220, VK_OEM_6 = 221, VK_OEM_7 = 222,
};

class Window;

// The client area: shows the window canvas and carries the child controls, which are
// ordinary Qt widgets parented to it at client coordinates.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(Window& owner);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Window& owner_;
};

// A window drawn on at any time: its client area owns a persistent RGB32 image (kept across
// resizes, new parts white) that every drawing goes to through canvas(); Qt's paint event
// only copies that image to the screen. Program logic runs in the Form... handlers:
// - FormCreate: once, from create(), which the code that builds the window calls.
// - FormPaint: the window's own repaint into the canvas; run after showing, after a resize
//   and after invalidate() (queued), or at once by repaint_now().
// - FormResize: after the client area changed size (the image is already resized).
// - FormMouseDown/Move/Up: client coordinates, the button and the shift state.
// - FormKeyDown: the virtual key code and the exact modifier set; FormKeyPress: the
//   character typed (none while Ctrl and Alt are both held or Alt alone is held; Ctrl with a
//   letter gives its control code). A handler may set the key to 0 to swallow it.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    void create();
    // The image behind the canvas is made when the canvas is first used.
    Canvas& canvas() { return canvas_; }
    // Writing to the image past the canvas counts as a change of all of it.
    QImage& image()
    {
        realise_image();
        changed_all();
        return image_;
    }
    QWidget* client() const { return client_; }
    int client_width() const;
    int client_height() const;
    void set_client_size(int width, int height);
    // Outer place and size (the top-level frame is the system's).
    void set_bounds(int left, int top, int width, int height);
    // The menu bar sits above the client area.
    void set_menu_bar(QMenuBar* bar);

    // Colour the client area is cleared to before a queued paint.
    Colour colour = clWhite;
    // Scroll positions of a scrolled client area (0 when it does not scroll).
    int horz_scroll_position = 0;
    int vert_scroll_position = 0;

    // Queues a full repaint: clear to colour, then FormPaint.
    void invalidate();
    // Clears and runs FormPaint now.
    void repaint_now();
    // Until the window is first shown, drawing leaves its image as it is; the
    // first show then paints it in full before it appears. Nothing before
    // the first show is seen: a window that is still to be shown need not
    // draw its picture twice.
    void drop_drawing_until_shown();
    // Shows what was drawn so far at once (during a long computation): the rectangles drawn
    // on, as the next screen update would.
    void flush();
    // The rectangles drawn on since the last screen update, waiting for the next turn of
    // the event loop (at most a few: nearby ones are merged).
    const std::vector<QRect>& pending_update() const { return pending_; }

    // Changes of the image are numbered in order; change_number() is the number of the
    // latest. changed_since(n, r) tells whether a change numbered after n may have touched
    // r (in whole columns of change_column pixels). What came before the first question
    // counts as changed, and so does what drawing the caller keeps account of itself
    // (Unmapped) once it gives it back with mark_changed.
    static constexpr int change_column = 32;
    std::uint64_t change_number() const { return change_number_; }
    bool changed_since(std::uint64_t number, const QRect& r);
    void mark_changed(const QRect& r);
    // While it lives, the window's changes are numbered but left out of changed_since;
    // bounds() is what they reached.
    class Unmapped {
    public:
        explicit Unmapped(Window& window) : window_(window), outer_(window.unmapped_)
        {
            window_.unmapped_ = this;
        }
        ~Unmapped() { window_.unmapped_ = outer_; }
        Unmapped(const Unmapped&) = delete;
        Unmapped& operator=(const Unmapped&) = delete;
        const QRect& bounds() const { return bounds_; }

    private:
        friend class Window;
        Window& window_;
        Unmapped* outer_;
        QRect bounds_;
    };

    int modal_result() const { return modal_result_; }
    // Sets the result; any result but mrNone ends the window's modal run.
    void set_modal_result(int r);

    // Turns Qt key and modifier values into the program's.
    static int virtual_key(int qt_key, Qt::KeyboardModifiers mods);
    static ShiftState shift_of(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);

    virtual void FormCreate() {}
    virtual void FormPaint() {}
    virtual void FormResize() {}
    virtual void FormMouseDown(MouseButton, ShiftState, int, int) {}
    virtual void FormMouseMove(ShiftState, int, int) {}
    virtual void FormMouseUp(MouseButton, ShiftState, int, int) {}
    virtual void FormKeyDown(int& /*key*/, ShiftState) {}
    virtual void FormKeyPress(QChar& /*key*/) {}

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class ClientArea;
    void client_resized();
    // The image is made at the client's size when first needed (shown, painted, or its
    // canvas first used), so that the sizes a window passes through while it is built
    // cost nothing.
    void realise_image()
    {
        if (!image_made_)
            make_image();
    }
    void make_image();
    void run_paint();
    void layout_client();
    void changed(const QRect& r);
    void changed_all();
    void note_change(const QRect& r);
    bool change_map_fits() const;
    void post_update();
    void mark_shown_cells(const QRect& r);
    QRegion unshown_region() const;

    QImage image_;
    Canvas canvas_;
    ClientArea* client_ = nullptr;
    QMenuBar* menu_bar_ = nullptr;
    QRect dirty_;
    std::vector<QRect> pending_;
    // Cells of the picture drawn on since the last flush, so that a flush
    // shows little more than the drawing.
    static constexpr int shown_cell_width = 64, shown_cell_height = 8;
    std::vector<std::uint8_t> unshown_cells_;
    int shown_columns_ = 0, shown_rows_ = 0;
    bool all_unshown_ = false;
    // The number of the latest change of each column of each row (kept once asked).
    std::uint64_t change_number_ = 0;
    std::uint64_t all_changed_at_ = 0;
    bool changes_kept_ = false;
    Unmapped* unmapped_ = nullptr;
    int change_columns_ = 0;
    std::vector<std::uint64_t> last_change_;
    bool update_posted_ = false;
    bool image_made_ = false;
    QSize client_size_{-1, -1}; // the client size last seen by client_resized
    bool created_ = false;
    bool paint_queued_ = false;
    bool shown_once_ = false;
    int modal_result_ = 0;
};

} // namespace platform
