#pragma once

// Stand-in for the formula entry window until its class exists: a base plot
// window with the entry window's caption, created in its place at start-up.

#include "plotwindow/tform1.h"

class Tentry_window_shell : public Tform1 {
    Q_OBJECT
public:
    static constexpr int designed_width = 466;
    static constexpr int designed_height = 251;

    explicit Tentry_window_shell(QWidget* parent = nullptr);
};
