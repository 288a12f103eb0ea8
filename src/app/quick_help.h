#pragma once

// The quick help window: pages of text beside pictures of the tool buttons.

#include <QWidget>

class Tquickhelp : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 520;
    static constexpr int designed_height = 400;

    explicit Tquickhelp(QWidget* parent = nullptr);
};
