#pragma once

// The display options dialog: pens, colours, fonts, digits, axes, paper, scatter, chalk and shading.

#include <QWidget>

class TDisplayOptionsForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 440;
    static constexpr int designed_height = 420;

    explicit TDisplayOptionsForm(QWidget* parent = nullptr);
};
