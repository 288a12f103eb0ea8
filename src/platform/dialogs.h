#pragma once

// The one road to every modal window, question, message and common dialog.
// The program calls platform::dialogs() (or the show_modal / end_modal
// shorthands); the real service shows Qt dialogs, tests install a scripted one.

#include "platform/modal.h"

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace platform {

// An open or save dialog as the program describes it.
struct FileDialogRequest {
    QString initial_folder; // empty: the user's home folder
    QString filter;         // "description|*.ext|description|*.a;*.b"
    QString default_ext;    // "bmp" or ".bmp"; added to a name typed without one
    QString file_name;      // name offered at first; may be empty
    QString caption;        // empty: the platform's own caption
};

class DialogService {
public:
    virtual ~DialogService();

    // Shows the window modally and waits until end_modal(window, result) is
    // called for it; a window hidden in any other way gives mrCancel.
    virtual int show_modal(QWidget& window) = 0;
    // Ends the innermost modal run of the window with result (not mrNone).
    // Returns false, doing nothing, when the window is not shown modally.
    virtual bool end_modal(QWidget& window, int result) = 0;

    // Yes/No question: mrYes or mrNo. An empty caption gives the standard
    // confirmation dialog; a caption gives a plain message box so captioned.
    virtual int question(const QString& text, const QString& caption = QString()) = 0;
    // Yes/No question with the information icon, captioned "Information":
    // mrYes or mrNo. A service that shows no icons asks it as question(text).
    virtual int information_question(const QString& text);
    // Plain message with an OK button; an empty caption gives the title of
    // the application.
    virtual void message(const QString& text, const QString& caption = QString()) = 0;
    // Error dialog (error icon) with an OK button.
    virtual void error(const QString& text) = 0;
    // Error dialog (error icon) with a single Abort button.
    virtual void fatal(const QString& text) = 0;

    // Chosen path, or empty when the user cancels.
    virtual QString open_file(const FileDialogRequest& request) = 0;
    virtual QString save_file(const FileDialogRequest& request) = 0;

    // Lets the user choose and set up the printer, or a PDF file to print
    // to; false when cancelled.
    virtual bool printer_setup(QPrinter& printer) = 0;
};

// The installed service (the Qt one unless another is installed).
DialogService& dialogs();
// Installs a service and returns the one it replaces; nullptr restores the
// Qt service. The caller keeps ownership.
DialogService* install_dialogs(DialogService* service);
// The service that shows real Qt dialogs.
DialogService& qt_dialogs();

// Shorthands for the installed service.
int show_modal(QWidget& window);
bool end_modal(QWidget& window, int result);

// "bitmap files|*.bmp|all|*.*" -> {"bitmap files (*.bmp)", "all (*.*)"}.
QStringList qt_name_filters(const QString& filter);
// The folder a dialog opens in: the request's, else the home folder.
QString dialog_folder(const FileDialogRequest& request);

} // namespace platform
