/*
 * Shows the program's dialogs through a replaceable service, with a Qt-based one as default. Modal
 * runs nest: show_modal registers a run, shows the window and spins a nested event loop until
 * end_modal, hiding or destroying the window gives it a result. dialogs() first releases any held
 * drawing, then returns the installed service or the Qt one. The free helpers turn the program's
 * file filter strings and starting folders into what QFileDialog takes.
 */
#include "platform/dialogs.h"

#include "platform/application.h"
#include "platform/canvas.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <vector>

namespace platform {

DialogService::~DialogService() = default;

// Default for services that do not override it: the question with the text alone.
int DialogService::information_question(const QString& text)
{
    return question(text);
}

namespace {

// One modal run of a window: the nested loop and the result that ends it.
struct ModalRun {
    QPointer<QWidget> window;
    QEventLoop loop;
    int result = mrNone;

    // Only the first result counts; later calls, such as the hide that follows end_modal, are
    // ignored.
    void finish(int r)
    {
        if (result == mrNone) {
            result = r;
            loop.exit(0);
        }
    }
};

// Ends a modal run when its window is hidden by anything but end_modal.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(ModalRun& run) : run_(run) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any hide not preceded by a result, such as the user closing the window, ends the run as
        // a cancel; false lets the event go on as usual.
        if (watched == run_.window && event->type() == QEvent::Hide)
            run_.finish(mrCancel);
        return false;
    }

private:
    ModalRun& run_;
};

QWidget* dialog_parent()
{
    // The active modal window comes first so a box stacks over an open dialog; the active window
    // may be null, and the box is then top-level.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString application_title()
{
    if (Application* app = Application::instance())
        return app->title();
    return QCoreApplication::applicationName();
}

int run_box(QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, dialog_parent());
    // Plain text, so text that looks like markup is shown as written.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

// Qt's own dialogs keep their history and view state in the user's Qt
// settings file (~/.config/QtProject.conf). The program keeps nothing outside
// its documents, so before the first of them opens, Qt's user settings are
// sent for the rest of the run to a temporary folder, removed at exit.
void keep_qt_settings_for_this_run()
{
    static QTemporaryDir folder;
    // Runs once per process; if the temporary folder cannot be made, Qt keeps its default settings
    // location.
    static const bool redirected = [] {
        if (!folder.isValid())
            return false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        return true;
    }();
    (void)redirected;
}

QString run_file_dialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    keep_qt_settings_for_this_run();
    QFileDialog dialog(dialog_parent(), request.caption, dialog_folder(request));
    dialog.setAcceptMode(mode);
    // Opening needs an existing file; saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = qt_name_filters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // A default extension is taken with or without its dot: ".txt" becomes "txt".
    QString ext = request.default_ext;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    if (!request.file_name.isEmpty())
        dialog.selectFile(request.file_name);
    // Cancel gives an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

class QtDialogService final : public DialogService {
public:
    int show_modal(QWidget& window) override
    {
        // A window already in a run gets mrCancel at once and is not shown again.
        for (const ModalRun* run : runs_) {
            if (run->window == &window)
                return mrCancel; // already shown modally: it cannot be made modal again
        }
        ModalRun run;
        run.window = &window;
        HideWatcher watcher(run);
        // Registered before show, so an end_modal reached during show finds the run.
        runs_.push_back(&run);
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        // Raising and activating are skipped on the offscreen platform.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            window.raise();
            window.activateWindow();
        }
        window.installEventFilter(&watcher);
        // The loop is the connection's context, so the connection ends with the run.
        QObject::connect(&window, &QObject::destroyed, &run.loop, [&run] { run.finish(mrCancel); });
        // If a result came during show, or the window did not become visible, the loop is skipped
        // and the run ends as a cancel.
        if (run.result == mrNone && window.isVisible())
            run.loop.exec(QEventLoop::DialogExec);
        // The filter comes off before the final hide, and run.window is null if the window was
        // destroyed.
        std::erase(runs_, &run);
        if (run.window) {
            run.window->removeEventFilter(&watcher);
            run.window->hide();
            run.window->setWindowModality(Qt::NonModal);
        }
        return run.result == mrNone ? int(mrCancel) : run.result;
    }

    bool end_modal(QWidget& window, int result) override
    {
        // mrNone would exit the loop without a result, so it is refused.
        if (result == mrNone)
            return false;
        // Searched innermost first; finishing a run that already has a result still returns true.
        for (auto it = runs_.rbegin(); it != runs_.rend(); ++it) {
            if ((*it)->window == &window) {
                (*it)->finish(result);
                return true;
            }
        }
        return false;
    }

    int question(const QString& text, const QString& caption) override
    {
        // With a caption the box has no icon and that caption; without one it gets the question
        // icon and "Confirm".
        const bool plain = !caption.isEmpty();
        const int answer = run_box(plain ? QMessageBox::NoIcon : QMessageBox::Question,
                                   plain ? caption : QStringLiteral("Confirm"), text,
                                   QMessageBox::Yes | QMessageBox::No);
        return answer == QMessageBox::Yes ? mrYes : mrNo;
    }

    int information_question(const QString& text) override
    {
        const int answer = run_box(QMessageBox::Information, QStringLiteral("Information"), text,
                                   QMessageBox::Yes | QMessageBox::No);
        return answer == QMessageBox::Yes ? mrYes : mrNo;
    }

    void message(const QString& text, const QString& caption) override
    {
        run_box(QMessageBox::NoIcon, caption.isEmpty() ? application_title() : caption, text,
                QMessageBox::Ok);
    }

    void error(const QString& text) override
    {
        run_box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
    }

    void fatal(const QString& text) override
    {
        // Only an Abort button; the call returns once the box closes.
        run_box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Abort);
    }

    QString open_file(const FileDialogRequest& request) override
    {
        return run_file_dialog(request, QFileDialog::AcceptOpen);
    }

    QString save_file(const FileDialogRequest& request) override
    {
        return run_file_dialog(request, QFileDialog::AcceptSave);
    }

    // Shown also with no printer installed: the dialog offers printing to a
    // PDF file.
    bool printer_setup(QPrinter& printer) override
    {
        keep_qt_settings_for_this_run();
        QPrintDialog dialog(&printer, dialog_parent());
        return dialog.exec() == QDialog::Accepted;
    }

private:
    std::vector<ModalRun*> runs_; // innermost last
};

// Null means Qt's own service is used.
DialogService* installed = nullptr;

} // namespace

DialogService& qt_dialogs()
{
    static QtDialogService service;
    return service;
}

DialogService& dialogs()
{
    // A dialog lets the screen show the windows behind it as they stand.
    HeldDrawing::show_all();
    return installed ? *installed : qt_dialogs();
}

DialogService* install_dialogs(DialogService* service)
{
    // Never returns null, so the result can always be installed again; installing null returns to
    // Qt's service.
    DialogService* previous = installed ? installed : &qt_dialogs();
    installed = service;
    return previous;
}

int show_modal(QWidget& window)
{
    return dialogs().show_modal(window);
}

bool end_modal(QWidget& window, int result)
{
    return dialogs().end_modal(window, result);
}

// Pairs of "description|patterns" become Qt filters: "Text files|*.txt;*.log" gives "Text files
// (*.txt *.log)", and "|*.bmp" gives "*.bmp (*.bmp)".
QStringList qt_name_filters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A trailing description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        QString description = parts[i].trimmed();
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        result << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

QString dialog_folder(const FileDialogRequest& request)
{
    const QString folder = request.initial_folder;
    const bool drive_root = folder.compare(QStringLiteral("C:\\"), Qt::CaseInsensitive) == 0
                            || folder.compare(QStringLiteral("C:/"), Qt::CaseInsensitive) == 0;
    // An empty folder, the root of drive C written with either slash in any case, or a path that
    // is not an existing folder starts in the home folder.
    if (folder.isEmpty() || drive_root || !QFileInfo(folder).isDir())
        return QDir::homePath();
    return folder;
}

} // namespace platform
