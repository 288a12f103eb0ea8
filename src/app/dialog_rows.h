#pragma once

// Building blocks of the settings dialogs' pages: their window flags, the
// main window they edit, tab pages, edits with a caption to their left and
// the buttons along the bottom.

#include <QStyle>
#include <Qt>

class QLineEdit;
class QPushButton;
class QString;
class QTabWidget;
class QWidget;
class TForm2;

namespace dialog_rows {

// A fixed dialog with a title and a close button only.
inline constexpr Qt::WindowFlags dialog_flags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The main window that the dialog edits; std::logic_error while there is none.
TForm2& main_window();

// An empty page appended to pages under the caption.
QWidget* add_page(QTabWidget* pages, const char* name, const QString& caption);

// Where a captioned edit's two parts stand across its row.
struct Tedit_row {
    int label_x;
    int label_width;
    int edit_x;
    int edit_width;
};

// An edit 21 pixels high.
QLineEdit* add_edit(QWidget* parent, const char* name, int x, int y, int width);

// An edit with its top at y and its caption (17 pixels high, 2 lower, the
// edit as its buddy) to its left.
QLineEdit* add_captioned_edit(QWidget* parent, const char* name, const QString& caption, const Tedit_row& row, int y);

// A push button 25 pixels high, with the style's icon unless icon is
// QStyle::SP_CustomBase.
QPushButton* add_button(QWidget* dialog, const char* name, const QString& caption, int x, int y, int width,
                        QStyle::StandardPixmap icon);

} // namespace dialog_rows
