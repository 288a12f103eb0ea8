#pragma once

// One line of a tool bar. Its controls are children of strip() at their
// own places; when they reach past the row's width, two scroll arrows at the
// row's end shift the strip, and a control that takes the keyboard focus is
// brought into view.

#include <QWidget>

class QToolButton;

namespace platform {

class ToolRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int arrow_width = 14;

    explicit ToolRow(QWidget* parent = nullptr);

    QWidget* strip() const { return strip_; }
    QToolButton* left_arrow() const { return left_; }
    QToolButton* right_arrow() const { return right_; }

    // How far the strip is shifted to the left, 0 .. overflow().
    int offset() const { return offset_; }
    // The width of the controls less the width the row shows of them.
    int overflow() const;
    // The part of the row that shows controls, in row coordinates.
    QRect shown_rect() const;

    // The arrows' steps: about half the shown width.
    void scroll_left();
    void scroll_right();
    void scroll_to_show(QWidget* control);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_offset(int offset);
    void lay_out();
    int controls_width() const;

    QWidget* viewport_;
    QWidget* strip_;
    QToolButton* left_;
    QToolButton* right_;
    int offset_ = 0;
};

} // namespace platform
