#pragma once

// The scatter window: the table of the document's scatter points, their statistics and point files.

#include <QWidget>

class TScatter2Form : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 341;
    static constexpr int designed_height = 480;

    explicit TScatter2Form(QWidget* parent = nullptr);
};
