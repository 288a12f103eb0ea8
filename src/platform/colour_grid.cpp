/*
 * Paints sixteen colour cells in a four-by-four grid and turns mouse clicks on them into
 * foreground and background choices. The cells are laid out afresh from the widget's size on every
 * paint and every click, so resizing needs no stored geometry. Indices set from code are clamped
 * to -1 and repainted silently, while the pick functions, reached from mouse presses, also emit
 * the matching signal.
 */
#include "platform/colour_grid.h"

#include "mathlib/colours.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

// cells is 16, so valid indices run 0 .. 15.
constexpr int columns = 4, rows = 4, cells = columns * rows;

// Anything outside 0 .. 15 collapses to -1, e.g. 16 or -3 give -1.
int valid_or_none(int index) { return index >= 0 && index < cells ? index : -1; }

QColor qcolour(int colour) { return QColor(red_of(colour), green_of(colour), blue_of(colour)); }

} // namespace

ColourGrid::ColourGrid(QWidget* parent) : QWidget(parent)
{
    // Each cell keeps at least 8 by 8 pixels.
    setMinimumSize(columns * 8, rows * 8);
}

void ColourGrid::set_foreground_index(int index)
{
    foreground_ = valid_or_none(index);
    update();
}

void ColourGrid::set_background_index(int index)
{
    background_ = valid_or_none(index);
    update();
}

int ColourGrid::foreground_colour() const { return colour_of_index(foreground_); }

int ColourGrid::background_colour() const { return colour_of_index(background_); }

void ColourGrid::set_background_enabled(bool enabled)
{
    background_enabled_ = enabled;
    update();
}

QRect ColourGrid::cell_rect(int index) const
{
    // Integer division leaves spare pixels at the right and bottom: at width 70 each cell is 17
    // wide, so x 68 and 69 belong to no cell.
    const int w = width() / columns, h = height() / rows;
    return QRect((index % columns) * w, (index / columns) * h, w, h);
}

int ColourGrid::index_at(QPoint p) const
{
    // A point in the spare right or bottom strip, or outside the widget, matches no cell and gives
    // -1.
    for (int i = 0; i < cells; ++i) {
        if (cell_rect(i).contains(p))
            return i;
    }
    return -1;
}

void ColourGrid::pick_foreground(int index)
{
    // A click that lands outside every cell gives -1 and is ignored, emitting nothing.
    if (valid_or_none(index) < 0)
        return;
    set_foreground_index(index);
    emit foreground_changed();
}

void ColourGrid::pick_background(int index)
{
    // While the background is disabled, right clicks change nothing and emit nothing.
    if (!background_enabled_ || valid_or_none(index) < 0)
        return;
    set_background_index(index);
    emit background_changed();
}

void ColourGrid::mousePressEvent(QMouseEvent* event)
{
    const int index = index_at(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pick_foreground(index);
    else if (event->button() == Qt::RightButton)
        pick_background(index);
}

void ColourGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < cells; ++i) {
        // Inset by one pixel on every side, leaving a two-pixel gap between neighbouring cells.
        const QRect r = cell_rect(i).adjusted(1, 1, -1, -1);
        painter.fillRect(r, qcolour(colour_of_index(i)));
        painter.setPen(Qt::gray);
        // Shrunk by one because a one-pixel pen outlines a QRect one pixel past its right and
        // bottom edges; this keeps the frame on the filled area.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        const bool fg = i == foreground_, bg = background_enabled_ && i == background_;
        if (!fg && !bg)
            continue;
        // The mark in the colour that stands out from the cell.
        const QColor cell = qcolour(colour_of_index(i));
        // Cells brighter than mid-grey on qGray's 0 .. 255 scale get black text, darker ones
        // white.
        painter.setPen(qGray(cell.rgb()) > 128 ? Qt::black : Qt::white);
        // One cell holding both choices shows "FB".
        const QString mark = fg && bg ? QStringLiteral("FB") : fg ? QStringLiteral("FG") : QStringLiteral("BG");
        painter.drawText(r, Qt::AlignCenter, mark);
    }
}

} // namespace platform
