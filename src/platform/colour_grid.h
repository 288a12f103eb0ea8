#pragma once

// The dialogs' 16-colour grid: four rows of four cells holding the colours
// of grid indices 0 .. 15. A left click picks the foreground index, a right
// click the background index; the chosen cells are marked "FG", "BG" or
// "FB". Setting an index from the program emits nothing, so a window can
// show a colour without taking it as the user's choice.

#include <QWidget>

namespace platform {

class ColourGrid : public QWidget {
    Q_OBJECT
public:
    explicit ColourGrid(QWidget* parent = nullptr);

    // -1 means no cell; any other value outside 0 .. 15 is taken as -1.
    int foreground_index() const { return foreground_; }
    int background_index() const { return background_; }
    void set_foreground_index(int index);
    void set_background_index(int index);
    // Colour of the chosen cell; white when none is chosen.
    int foreground_colour() const;
    int background_colour() const;
    // Whether the grid marks and picks a background index at all.
    void set_background_enabled(bool enabled);
    bool background_enabled() const { return background_enabled_; }

    // The cell under a point of the widget, -1 outside the cells.
    int index_at(QPoint p) const;
    // The rectangle of a cell.
    QRect cell_rect(int index) const;

    // What a user's click does: picks the cell as foreground or background
    // and emits the matching signal (also when the cell was already chosen).
    void pick_foreground(int index);
    void pick_background(int index);

signals:
    void foreground_changed();
    void background_changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int foreground_ = 0;
    int background_ = 15;
    bool background_enabled_ = true;
};

} // namespace platform
