#pragma once

// The transformation window: kind, slider, matrix and vector of a shape transformation.

#include <QWidget>

class QLineEdit;

class TForm12 : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 241;
    static constexpr int designed_height = 150;

    explicit TForm12(QWidget* parent = nullptr);

    // Puts the neutral value of the transformation whose mode button is down
    // on the slider.
    void reset_trackbar();

    // The translation vector (a, b), read by every translation step.
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
};
