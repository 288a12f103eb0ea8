#pragma once

// The view-password dialogs of a formula label: asking for the password, and
// setting it.

#include <QWidget>

class Tpasswordform : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 300;
    static constexpr int designed_height = 130;

    explicit Tpasswordform(QWidget* parent = nullptr);
};

class Tsetpassform : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 300;
    static constexpr int designed_height = 130;

    explicit Tsetpassform(QWidget* parent = nullptr);
};
