/*
 * Builds the memo pad window. A tool strip sits at the top of a vertical layout with no margins,
 * and a stretch below keeps the strip at its natural height. Three picture buttons with tooltips
 * are wired to handlers that do nothing.
 */
#include "tools/memo_pad.h"

#include "resources/button_pictures.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TLogForm::TLogForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("LogForm");
    setWindowTitle("LogForm");
    // Opens at its designed size; the layout keeps the strip at the top whatever the size.
    resize(designed_width, designed_height);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    layout->addWidget(ToolBar1);
    layout->addStretch();
    ToolBar1->setIconSize(resources::button_picture_size);
    // Each button gets the strip's picture size, so its icon matches the strip's icon size.
    const auto button = [this](const char* name, const char* picture, const char* hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setIcon(resources::button_picture(picture));
        b->setIconSize(resources::button_picture_size);
        b->setToolTip(hint);
        ToolBar1->addWidget(b);
        return b;
    };
    CutButton = button("CutButton", "cut", "Cut");
    CopyButton = button("CopyButton", "copy", "Copy");
    PasteButton = button("PasteButton", "paste", "Paste");
    connect(CutButton, &QToolButton::clicked, this, [this] { CutButtonClick(); });
    connect(CopyButton, &QToolButton::clicked, this, [this] { CopyButtonClick(); });
    connect(PasteButton, &QToolButton::clicked, this, [this] { PasteButtonClick(); });
}

// The pad holds no text, so there is nothing to cut, copy or paste into.
void TLogForm::CutButtonClick() {}
void TLogForm::CopyButtonClick() {}
void TLogForm::PasteButtonClick() {}
