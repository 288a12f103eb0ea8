#pragma once

// The graph editor: the pen of one graph and its deletion.

#include <QWidget>

class TGraphColourForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 300;
    static constexpr int designed_height = 240;

    explicit TGraphColourForm(QWidget* parent = nullptr);
};
