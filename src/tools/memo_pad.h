#pragma once

// The memo pad window.

#include <QWidget>

class TLogForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 438;
    static constexpr int designed_height = 480;

    explicit TLogForm(QWidget* parent = nullptr);
};
