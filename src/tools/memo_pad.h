#pragma once

// The memo pad window: a plain modeless window with a tool strip of three
// small buttons whose clicks do nothing. It shows and stores nothing.

#include <QWidget>

class QToolBar;
class QToolButton;

class TLogForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 438;
    static constexpr int designed_height = 480;

    explicit TLogForm(QWidget* parent = nullptr);

    QToolBar* ToolBar1 = nullptr;
    QToolButton *CutButton = nullptr, *CopyButton = nullptr, *PasteButton = nullptr;

    void CutButtonClick();
    void CopyButtonClick();
    void PasteButtonClick();
};
