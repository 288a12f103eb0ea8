#pragma once

// The about box.

#include <QWidget>

class TAboutbox : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 400;
    static constexpr int designed_height = 300;

    explicit TAboutbox(QWidget* parent = nullptr);
};
