#pragma once

// The range-of-t window of the current parametric graph.

#include <QWidget>

class TParam_form : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 260;
    static constexpr int designed_height = 160;

    explicit TParam_form(QWidget* parent = nullptr);
};
