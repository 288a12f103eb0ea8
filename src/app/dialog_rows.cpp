/*
 * Creates the widgets that the settings dialogs share. Each widget is parented to the page or
 * dialog passed in, so Qt deletes it with that parent. Object names are built from Latin-1 C
 * strings.
 */
#include "app/dialog_rows.h"

#include "app/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>

#include <stdexcept>

namespace dialog_rows {

TForm2& main_window()
{
    // Form2 is the global main window. Calling this without one throws instead of dereferencing
    // null.
    if (!Form2)
        throw std::logic_error("no main window");
    return *Form2;
}

QWidget* add_page(QTabWidget* pages, const char* name, const QString& caption)
{
    // The page is created without a parent; addTab reparents it to the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pages->addTab(page, caption);
    return page;
}

QLineEdit* add_edit(QWidget* parent, const char* name, int x, int y, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, width, 21);
    return edit;
}

QLineEdit* add_captioned_edit(QWidget* parent, const char* name, const QString& caption, const Tedit_row& row, int y)
{
    auto* label = new QLabel(caption, parent);
    // The caption sits 2 pixels below the edit's top, so an edit at y 8 gets its caption at y 10.
    label->setGeometry(row.label_x, y + 2, row.label_width, 17);
    QLineEdit* edit = add_edit(parent, name, row.edit_x, y, row.edit_width);
    // The buddy link lets the caption's mnemonic move focus to the edit.
    label->setBuddy(edit);
    return edit;
}

QPushButton* add_button(QWidget* dialog, const char* name, const QString& caption, int x, int y, int width,
                        QStyle::StandardPixmap icon)
{
    auto* button = new QPushButton(caption, dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, width, 25);
    // SP_CustomBase names no standard icon, so it serves as the no-icon marker.
    if (icon != QStyle::SP_CustomBase)
        button->setIcon(dialog->style()->standardIcon(icon));
    return button;
}

} // namespace dialog_rows
