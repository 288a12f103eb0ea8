#pragma once

// The transformation window: kind, slider, matrix and vector of a shape transformation.

#include <QWidget>

class TForm12 : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 241;
    static constexpr int designed_height = 150;

    explicit TForm12(QWidget* parent = nullptr);
};
