/*
 * Window keeps its picture in an RGB32 image that is made at the client's size when first needed
 * and kept across resizes. ClientArea's paint event only copies that image to the screen, row by
 * row where the device allows it. Canvas hooks pass each drawn rectangle to changed(), which
 * numbers the change for changed_since, grows the bounds since the last flush, marks 64x8 cells
 * and posts at most one screen update per turn of the event loop. flush() repaints at once
 * instead. Qt mouse and key events are turned into button, shift-state and virtual-key values for
 * the Form handlers, and invalidate() queues run_paint.
 */
#include "platform/window.h"

#include "platform/dialogs.h"
#include "platform/modal.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Any button other than right or middle, including no button, counts as the left one.
MouseButton button_of(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

// The image at a new size: its pixels kept from the top-left corner, new parts white.
QImage resized(const QImage& old, const QSize& size)
{
    QImage next(size, QImage::Format_RGB32);
    // Images of other formats, unless null, are drawn through a painter in Source mode, so their
    // pixels replace the white instead of blending with it; RGB32 and null images take the row
    // copy below.
    if (old.format() != QImage::Format_RGB32 && !old.isNull()) {
        next.fill(Qt::white);
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, old);
        return next;
    }
    // Example: an old 100x50 image at 80x60 copies the first 80 pixels of rows 0 to 49 and fills
    // rows 50 to 59 white; a null old image has width 0, so every row comes out white.
    const int kept_width = std::min(old.width(), size.width()), kept_height = std::min(old.height(), size.height());
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(next.scanLine(y));
        int x = 0;
        if (y < kept_height && kept_width > 0) {
            std::memcpy(line, old.constScanLine(y), std::size_t(kept_width) * sizeof(QRgb));
            x = kept_width;
        }
        std::fill(line + x, line + size.width(), QRgb(0xFFFFFFFFu));
    }
    return next;
}

} // namespace

ClientArea::ClientArea(Window& owner) : QWidget(&owner), owner_(owner)
{
    // The image covers the whole widget, so Qt need not clear the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves with no button held also reach FormMouseMove.
    setMouseTracking(true);
}

namespace {

// Copies the rows of the rectangles of region from image onto the painter's
// device when that is an image of 32-bit pixels at one pixel per pixel; false
// when it is not.
bool copy_rows(QPainter& p, const QImage& image, const QRegion& region)
{
    // Each test below sends the paint back to drawImage: a device that is not an image, a target
    // format other than the three 32-bit ones, a scale or rotation, a device pixel ratio other
    // than 1, or a source that is not RGB32.
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    QImage& target = *static_cast<QImage*>(device);
    const QTransform t = p.deviceTransform();
    const bool opaque_copy = target.format() == QImage::Format_RGB32;
    if ((!opaque_copy && target.format() != QImage::Format_ARGB32_Premultiplied &&
         target.format() != QImage::Format_ARGB32) ||
        t.type() > QTransform::TxTranslate || target.devicePixelRatio() != 1 ||
        image.format() != QImage::Format_RGB32)
        return false;
    // A fractional translation cannot be done by copying whole pixels, so it falls back too.
    const QPoint offset(int(t.dx()), int(t.dy()));
    if (QPointF(offset) != QPointF(t.dx(), t.dy()))
        return false;
    for (const QRect& rect : region) {
        // Region rectangles are in widget coordinates, which are the image's; the target is offset
        // from them by the painter's translation. Example: with offset (10,30), widget row 0 is
        // target row 30, and target row y reads source row y - 30.
        const QRect from = rect.intersected(image.rect());
        const QRect to = from.translated(offset).intersected(target.rect());
        if (to.isEmpty())
            continue;
        // Because from is clipped to the image before it is moved and clipped to the target, x and
        // y - offset.y() stay inside the image.
        const int x = to.left() - offset.x();
        for (int y = to.top(); y <= to.bottom(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y - offset.y())) + x;
            auto* out = reinterpret_cast<QRgb*>(target.scanLine(y)) + to.left();
            if (opaque_copy) {
                std::memcpy(out, in, std::size_t(to.width()) * sizeof(QRgb));
            } else {
                // Targets with alpha get the top byte of every pixel forced opaque; an opaque
                // pixel has the same value premultiplied or not, so one loop serves both formats.
                for (int i = 0; i < to.width(); ++i)
                    out[i] = in[i] | 0xFF000000u;
            }
        }
    }
    return true;
}

} // namespace

// The picture is copied row by row where the screen's buffer allows it:
// drawing a large image through the painter hands it to a pool of threads
// and waits for them.
void ClientArea::paintEvent(QPaintEvent* e)
{
    // The image is made here if nothing has drawn yet, so the first paint shows white at the
    // client's size.
    owner_.realise_image();
    QPainter p(this);
    if (copy_rows(p, owner_.image_, e->region()))
        return;
    // The fallback draws the bounding rectangle of the region, which may cover more than the
    // region itself.
    const QRect r = e->rect();
    p.drawImage(r.topLeft(), owner_.image_, r);
}

void ClientArea::resizeEvent(QResizeEvent*)
{
    owner_.client_resized();
}

void ClientArea::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    owner_.FormMouseDown(button_of(e->button()), Window::shift_of(e->modifiers(), e->buttons()), p.x(), p.y());
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // A double click reaches the program as another FormMouseDown carrying ssDouble.
    owner_.FormMouseDown(button_of(e->button()), Window::shift_of(e->modifiers(), e->buttons()) | ssDouble, p.x(), p.y());
}

void ClientArea::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    owner_.FormMouseMove(Window::shift_of(e->modifiers(), e->buttons()), p.x(), p.y());
}

void ClientArea::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    owner_.FormMouseUp(button_of(e->button()), Window::shift_of(e->modifiers(), e->buttons()), p.x(), p.y());
}

// image_ is declared before canvas_, so it is constructed first and exists when canvas_ is built
// on it.
Window::Window(QWidget* parent) : QWidget(parent), image_(0, 0, QImage::Format_RGB32), canvas_(image_)
{
    client_ = new ClientArea(*this);
    // The client never takes the focus, so key events reach Window::keyPressEvent.
    client_->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    canvas_.on_change = [this](const QRect& r) { changed(r); };
    canvas_.before_first_use = [this] { realise_image(); };
    layout_client();
}

Window::~Window() = default;

void Window::create()
{
    // FormCreate runs at most once; until it has run, a resize calls neither FormResize nor
    // invalidate.
    if (created_)
        return;
    created_ = true;
    FormCreate();
}

int Window::client_width() const { return client_->width(); }
int Window::client_height() const { return client_->height(); }

void Window::set_client_size(int width, int height)
{
    // The size asked for is the client's, so the menu bar's height is added to the window's.
    const int menu = menu_bar_ ? menu_bar_->sizeHint().height() : 0;
    resize(width, height + menu);
    layout_client();
}

void Window::set_bounds(int left, int top, int width, int height)
{
    move(left, top);
    resize(width, height);
    layout_client();
}

void Window::set_menu_bar(QMenuBar* bar)
{
    menu_bar_ = bar;
    if (bar)
        bar->setParent(this);
    layout_client();
}

void Window::layout_client()
{
    int top = 0;
    if (menu_bar_) {
        top = menu_bar_->sizeHint().height();
        menu_bar_->setGeometry(0, 0, width(), top);
    }
    // The client's height is clamped at 0 when the window is shorter than the menu bar.
    client_->setGeometry(0, top, width(), std::max(0, height() - top));
    // Setting the geometry may already have reached client_resized through
    // ClientArea::resizeEvent; the stored size makes this second call do nothing.
    client_resized();
}

void Window::make_image()
{
    image_made_ = true;
    // The hook is cleared so the canvas stops asking; from here on client_resized resizes the
    // image itself.
    canvas_.before_first_use = nullptr;
    // image_ is still 0x0 here, so the result is all white at the client's size.
    image_ = resized(image_, client_->size());
    changed_all();
}

void Window::client_resized()
{
    const QSize s = client_->size();
    // A call with the size already seen returns at once, so repeated resize notices run FormResize
    // only once.
    if (s == client_size_)
        return;
    client_size_ = s;
    // Before the image is made a resize only records the size; make_image later takes the final
    // one.
    if (image_made_) {
        image_ = resized(image_, s);
        changed_all();
    }
    if (created_) {
        FormResize();
        invalidate();
    }
}

void Window::resizeEvent(QResizeEvent*)
{
    layout_client();
}

void Window::showEvent(QShowEvent*)
{
    realise_image();
    if (!shown_once_) {
        shown_once_ = true;
        // With drop_drawing set, earlier drawing left the image as it was, so the picture is
        // painted at once and complete before it appears; otherwise a queued paint follows.
        if (canvas_.drop_drawing) {
            canvas_.drop_drawing = false;
            run_paint();
        } else {
            invalidate();
        }
    }
}

void Window::drop_drawing_until_shown()
{
    // After the first show this does nothing.
    if (!shown_once_)
        canvas_.drop_drawing = true;
}

void Window::invalidate()
{
    // Calls made before the queued paint runs share it.
    if (paint_queued_)
        return;
    paint_queued_ = true;
    QTimer::singleShot(0, this, [this] {
        // repaint_now or the first show may have run the paint in between and cleared the flag;
        // the queued call then does nothing.
        if (paint_queued_)
            run_paint();
    });
}

void Window::repaint_now()
{
    run_paint();
}

void Window::run_paint()
{
    // Cleared first, so an invalidate from inside FormPaint queues a new paint instead of being
    // absorbed by this one.
    paint_queued_ = false;
    realise_image();
    // A solid brush in colour clears the image and the previous brush is put back, so FormPaint
    // sees the brush it left.
    const Brush keep = canvas_.brush;
    canvas_.brush = Brush{colour, bsSolid};
    canvas_.fill_rect(image_.rect());
    canvas_.brush = keep;
    FormPaint();
}

namespace {

// Rectangles kept apart in one screen update; more are merged into their bounds.
constexpr std::size_t pending_limit = 8;

// True when a and b (neither empty) overlap or touch, so that their bounds add no pixel far
// from either.
bool adjoin(const QRect& a, const QRect& b)
{
    // Example: a ending at x=9 and b starting at x=10 adjoin, as do diagonal neighbours; b
    // starting at x=11 does not.
    return a.left() - 1 <= b.right() && b.left() <= a.right() + 1 && a.top() - 1 <= b.bottom() &&
           b.top() <= a.bottom() + 1;
}

// a becomes the bounds of a and b (b not empty; a empty or not).
void unite(QRect& a, const QRect& b)
{
    if (a.isEmpty()) {
        a = b;
        return;
    }
    a.setCoords(std::min(a.left(), b.left()), std::min(a.top(), b.top()), std::max(a.right(), b.right()),
                std::max(a.bottom(), b.bottom()));
}

} // namespace

// Drawing only gathers the changed rectangles; the screen is asked once per turn of the
// event loop to show them all.
void Window::changed(const QRect& r)
{
    // dirty_ grows over everything drawn since the last flush; pending_ holds the rectangles for
    // the next screen update.
    if (r.isEmpty())
        return;
    note_change(r);
    unite(dirty_, r);
    mark_shown_cells(r);
    bool merged = false;
    // Only the first adjoining rectangle takes in r; the grown rectangle is not checked again
    // against the others, so pending rectangles may still touch.
    for (QRect& p : pending_) {
        if (adjoin(p, r)) {
            unite(p, r);
            merged = true;
            break;
        }
    }
    if (!merged) {
        if (pending_.size() < pending_limit) {
            pending_.push_back(r);
        } else {
            QRect all = r;
            for (const QRect& p : pending_)
                unite(all, p);
            pending_.assign(1, all);
        }
    }
    // update_posted_ stays set until post_update runs, so all drawing in one turn of the event
    // loop posts a single call.
    if (!update_posted_) {
        update_posted_ = true;
        QMetaObject::invokeMethod(this, [this] { post_update(); }, Qt::QueuedConnection);
    }
}

void Window::changed_all()
{
    // A fresh number in all_changed_at_ makes changed_since true for every number taken before
    // this call.
    all_changed_at_ = ++change_number_;
}

bool Window::change_map_fits() const
{
    // Columns are rounded up: width 100 gives 4 columns of 32, the last one partly outside the
    // image.
    const int columns = (image_.width() + change_column - 1) / change_column;
    return columns == change_columns_ && last_change_.size() == std::size_t(columns) * std::size_t(image_.height());
}

void Window::note_change(const QRect& r)
{
    ++change_number_;
    // Inside Unmapped scopes each nested one grows its bounds and the map is not touched, so
    // changed_since does not see the change until mark_changed reports it.
    if (unmapped_) {
        for (Unmapped* u = unmapped_; u; u = u->outer_)
            unite(u->bounds_, r);
        return;
    }
    // Until the first changed_since nothing is recorded; the number still advances.
    if (!changes_kept_)
        return;
    if (!change_map_fits()) {
        // A new size: asked again, everything counts as changed.
        changes_kept_ = false;
        return;
    }
    const QRect a = r.intersected(image_.rect());
    if (a.isEmpty())
        return;
    if (a == image_.rect()) {
        all_changed_at_ = change_number_;
        return;
    }
    // Example: a spanning x 40 to 70 gives columns 1 and 2, and each row from top to bottom gets
    // the new number in those two cells.
    const int c1 = a.left() / change_column, c2 = a.right() / change_column;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        std::uint64_t* row = last_change_.data() + std::size_t(y) * std::size_t(change_columns_);
        std::fill(row + c1, row + c2 + 1, change_number_);
    }
}

void Window::mark_changed(const QRect& r)
{
    if (r.isEmpty())
        return;
    // With the Unmapped chain hidden, note_change writes into the map; this only numbers the
    // change and schedules no screen update.
    Unmapped* const keep = unmapped_;
    unmapped_ = nullptr;
    note_change(r);
    unmapped_ = keep;
}

bool Window::changed_since(std::uint64_t number, const QRect& r)
{
    realise_image();
    const int columns = (image_.width() + change_column - 1) / change_column;
    // The first question, or one after the image changed size, starts a zeroed map and answers
    // true, since everything before counts as changed.
    if (!changes_kept_ || !change_map_fits()) {
        // From now on kept; everything so far is one change.
        changes_kept_ = true;
        change_columns_ = columns;
        last_change_.assign(std::size_t(columns) * std::size_t(image_.height()), 0);
        changed_all();
        return true;
    }
    if (all_changed_at_ > number)
        return true;
    const QRect a = r.intersected(image_.rect());
    if (a.isEmpty())
        return false;
    const int c1 = a.left() / change_column, c2 = a.right() / change_column;
    // Example: after n = change_number(), drawing at x 100 to 110 on row 5 sets column 3 of row 5
    // to n+1, so asking with n about any rectangle that includes that cell gives true.
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const std::uint64_t* row = last_change_.data() + std::size_t(y) * std::size_t(columns);
        for (int c = c1; c <= c2; ++c)
            if (row[c] > number)
                return true;
    }
    return false;
}

namespace {

QRegion region_of(const std::vector<QRect>& rects)
{
    QRegion region;
    for (const QRect& r : rects)
        region += r;
    return region;
}

} // namespace

void Window::post_update()
{
    // Cleared first, so drawing after this point posts a new call.
    update_posted_ = false;
    if (pending_.empty())
        return;
    // update only schedules a paint; Qt paints the region on a later turn of the event loop.
    client_->update(region_of(pending_));
    pending_.clear();
}

void Window::mark_shown_cells(const QRect& r)
{
    // A new image size gives a new grid of 64x8 cells, all zero, and counts everything as unshown.
    const int columns = (image_.width() + shown_cell_width - 1) / shown_cell_width;
    const int rows = (image_.height() + shown_cell_height - 1) / shown_cell_height;
    if (columns != shown_columns_ || rows != shown_rows_) {
        shown_columns_ = columns;
        shown_rows_ = rows;
        unshown_cells_.assign(std::size_t(columns) * std::size_t(rows), 0);
        all_unshown_ = true;
    }
    const QRect a = r.intersected(image_.rect());
    if (all_unshown_ || a.isEmpty())
        return;
    if (a == image_.rect()) {
        all_unshown_ = true;
        return;
    }
    // Example: a rectangle at x 60 to 70, y 5 to 20 marks columns 0 and 1 in rows 0 to 2.
    const int c1 = a.left() / shown_cell_width, c2 = a.right() / shown_cell_width;
    for (int row = a.top() / shown_cell_height; row <= a.bottom() / shown_cell_height; ++row)
        std::fill_n(unshown_cells_.begin() + std::ptrdiff_t(row) * columns + c1, c2 - c1 + 1, std::uint8_t(1));
}

QRegion Window::unshown_region() const
{
    // The marked cells, a column of cells at a time; too many pieces and the
    // bounds of the drawing serve.
    constexpr std::size_t piece_limit = 64;
    // With pending_ empty, the posted update already holds the last drawing, so the bounds since
    // the last flush serve.
    const QRegion bounds = pending_.empty() ? QRegion(dirty_) : region_of(pending_);
    if (all_unshown_)
        return bounds;
    std::vector<QRect> pieces;
    // Columns are scanned one at a time; each run of marked cells down a column becomes one
    // rectangle clipped to the image, and the 65th piece gives up on cells.
    for (int c = 0; c < shown_columns_; ++c) {
        for (int row = 0; row < shown_rows_; ++row) {
            if (!unshown_cells_[std::size_t(row) * std::size_t(shown_columns_) + std::size_t(c)])
                continue;
            const int first = row;
            while (row + 1 < shown_rows_ &&
                   unshown_cells_[std::size_t(row + 1) * std::size_t(shown_columns_) + std::size_t(c)])
                ++row;
            pieces.push_back(QRect(c * shown_cell_width, first * shown_cell_height, shown_cell_width,
                                   (row - first + 1) * shown_cell_height)
                                 .intersected(image_.rect()));
            if (pieces.size() > piece_limit)
                return bounds;
        }
    }
    return region_of(pieces);
}

void Window::flush()
{
    // The rectangles the next screen update would show; the repaint shows
    // those already handed to an update with them, or alone when none wait.
    if (!dirty_.isEmpty())
        client_->repaint(unshown_region());
    // The update already posted then finds pending_ empty and does nothing, and update_posted_
    // still prevents a second post until it runs.
    dirty_ = QRect();
    pending_.clear();
    std::fill(unshown_cells_.begin(), unshown_cells_.end(), std::uint8_t(0));
    all_unshown_ = false;
}

void Window::set_modal_result(int r)
{
    modal_result_ = r;
    // mrNone only stores the result.
    if (r != mrNone)
        end_modal(*this, r);
}

ShiftState Window::shift_of(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    // Key events pass no buttons, so their state holds only Shift, Alt and Ctrl.
    ShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

int Window::virtual_key(int k, Qt::KeyboardModifiers mods)
{
    const bool keypad = mods & Qt::KeypadModifier;
    // Letters give upper-case codes whether Shift is held or not.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return keypad ? int(VK_NUMPAD0) + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // Symbols typed with Shift on a digit key give that digit's code: '!' gives '1', '(' gives
    // '9', '*' outside the keypad gives '8'.
    case Qt::Key_Asterisk: return keypad ? int(VK_MULTIPLY) : int('8');
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Minus: case Qt::Key_Underscore: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period: case Qt::Key_Greater: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Slash: case Qt::Key_Question: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    // Keys not listed give 0, which keyPressEvent drops.
    default: return 0;
    }
}

void Window::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    const ShiftState shift = shift_of(mods);
    const int vk = virtual_key(e->key(), mods);
    // A key with no code reaches neither FormKeyDown nor FormKeyPress.
    if (vk == 0)
        return;
    int key = vk;
    FormKeyDown(key, shift);
    key = vk; // clearing the key does not hold back the character
    const bool ctrl = shift & ssCtrl, alt = shift & ssAlt;
    if (alt)
        return; // Alt alone gives a system key; Ctrl with Alt gives no character
    QChar ch;
    if (ctrl) {
        // Ctrl with a letter gives codes 1 to 26; for example Ctrl+C gives 'C' - 'A' + 1 = 3. Ctrl
        // with any other key gives no character.
        if (key >= 'A' && key <= 'Z')
            ch = QChar(key - 'A' + 1);
    } else if (!e->text().isEmpty()) {
        // Only the first character of the text is passed; the text is empty for keys that type
        // nothing, and then no FormKeyPress follows.
        ch = e->text().at(0);
    }
    // FormKeyPress gets the character by reference, but what it leaves there is not used.
    if (!ch.isNull())
        FormKeyPress(ch);
}

} // namespace platform
