#pragma once

// The text-box editor.

#include <QWidget>

class Ttextbox : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 400;
    static constexpr int designed_height = 300;

    explicit Ttextbox(QWidget* parent = nullptr);
};
