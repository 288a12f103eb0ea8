#pragma once

// The environment variables dialog: how graphs are computed.

#include <QWidget>

class TEnvironmentForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 420;
    static constexpr int designed_height = 400;

    explicit TEnvironmentForm(QWidget* parent = nullptr);
};
