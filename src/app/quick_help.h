#pragma once

// The quick help window: pages of text beside pictures of the tool buttons
// they speak of (buttons without any action) and example pictures.

#include <QWidget>

class QPushButton;
class QTabWidget;

class Tquickhelp : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 720;
    static constexpr int designed_height = 440;
    static constexpr int picture_width = 220, picture_height = 120;

    explicit Tquickhelp(QWidget* parent = nullptr);

    // One page a topic; each line of a page is a row widget named "line"
    // holding its text pieces (labels) and button pictures in reading order.
    QTabWidget* PageControl1 = nullptr;
    QPushButton* OKButton = nullptr;
};
