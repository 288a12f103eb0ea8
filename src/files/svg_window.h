#pragma once

// The SVG export window: the SVG text of the text boxes and chalk marks, for copying.

#include <QWidget>

class TSVGForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 806;
    static constexpr int designed_height = 675;

    explicit TSVGForm(QWidget* parent = nullptr);
};
