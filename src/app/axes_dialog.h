#pragma once

// The axes dialog: the view ranges and the default polar and parameter ranges.

#include <QWidget>

class TAxesForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 330;
    static constexpr int designed_height = 300;

    explicit TAxesForm(QWidget* parent = nullptr);
};
