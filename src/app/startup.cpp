/*
 * Creates the program's windows and runs the program. The main window is made at once; every other
 * window sits in a Twindow_later and is constructed on its first get(), then finished and, once
 * place_windows has run, placed. tallix98 drives the order: splash, creation, placing, loading the
 * document named on the command line, the event loop, then destroy_windows and freeing the splash.
 */
#include "app/startup.h"

#include "app/about_box.h"
#include "app/axes_dialog.h"
#include "app/display_options_dialog.h"
#include "app/environment_dialog.h"
#include "app/graph_editor.h"
#include "app/main_window.h"
#include "app/quick_help.h"
#include "app/range_of_t_window.h"
#include "app/splash.h"
#include "files/document_file.h"
#include "files/svg_window.h"
#include "formula/editor_window.h"
#include "formula/password_dialogs.h"
#include "mathlib/error_unit.h"
#include "platform/application.h"
#include "scatter/scatter_window.h"
#include "shapes/transformation_window.h"
#include "tools/memo_pad.h"
#include "tools/textbox_editor.h"

#include <QGuiApplication>
#include <QScreen>

Twindow_later<Tedit_form> edit_form;
Twindow_later<TAxesForm> AxesForm;
Twindow_later<TGraphColourForm> GraphColourForm;
Twindow_later<TEnvironmentForm> EnvironmentForm;
Twindow_later<TDisplayOptionsForm> DisplayOptionsForm;
Twindow_later<TForm12> Form12;
Twindow_later<TAboutbox> Aboutbox;
Twindow_later<TParam_form> Param_form;
Twindow_later<Tquickhelp> quickhelp;
Twindow_later<Tpasswordform> passwordform;
Twindow_later<Tsetpassform> setpassform;
Twindow_later<TScatter2Form> Scatter2Form;
Twindow_later<TLogForm> LogForm;
Twindow_later<Ttextbox> textbox;
Twindow_later<TSVGForm> SVGForm;

namespace {

// Set by place_windows: windows made after it take their places as they are made.
bool windows_placed = false;

void centre_on_screen(QWidget& window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
}

// What a window needs besides its constructor before its first use (the
// global already refers to it).
void finish_window(QWidget&) {}
// Overload resolution picks the most specific overload for the window's type; all other types fall
// back to the empty QWidget one.
void finish_window(Tedit_form& window)
{
    window.create();
}
void place_window(QWidget&) {}
// Only the two password windows are centred and the SVG window moved to a fixed spot; other
// windows keep the places they are made with.
void place_window(Tpasswordform& window)
{
    centre_on_screen(window);
}
void place_window(Tsetpassform& window)
{
    centre_on_screen(window);
}
void place_window(TSVGForm& window)
{
    window.move(svg_window_left, svg_window_top);
}

template <class T>
void place_if_made(const Twindow_later<T>& window)
{
    // Windows not yet made are skipped; get() places them when they are made, since windows_placed
    // is already set.
    if (window.made())
        place_window(*window);
}

} // namespace

template <class T>
T* Twindow_later<T>::get() const
{
    // may_make_ is cleared before construction, so a get() reached again from inside T's
    // constructor or finish_window returns nullptr instead of making a second window.
    if (!window_ && may_make_) {
        may_make_ = false;
        window_ = new T;
        finish_window(*window_);
        if (windows_placed)
            place_window(*window_);
    }
    return window_;
}

template <class T>
void Twindow_later<T>::destroy()
{
    delete window_;
    window_ = nullptr;
    // With may_make_ false, get() after destroy returns nullptr and makes nothing.
    may_make_ = false;
}

// get and destroy are defined in this file, so each window type used with Twindow_later is
// instantiated here.
template class Twindow_later<Tedit_form>;
template class Twindow_later<TAxesForm>;
template class Twindow_later<TGraphColourForm>;
template class Twindow_later<TEnvironmentForm>;
template class Twindow_later<TDisplayOptionsForm>;
template class Twindow_later<TForm12>;
template class Twindow_later<TAboutbox>;
template class Twindow_later<TParam_form>;
template class Twindow_later<Tquickhelp>;
template class Twindow_later<Tpasswordform>;
template class Twindow_later<Tsetpassform>;
template class Twindow_later<TScatter2Form>;
template class Twindow_later<TLogForm>;
template class Twindow_later<Ttextbox>;
template class Twindow_later<TSVGForm>;

void create_windows()
{
    Form2 = new TForm2;
    Form2->create();
    // make_on_first_use only allows each window to be made later; none of them is constructed
    // here.
    const auto later = [](auto&... windows) { (windows.make_on_first_use(), ...); };
    later(edit_form, AxesForm, GraphColourForm, EnvironmentForm, DisplayOptionsForm, Form12, Aboutbox, Param_form,
          quickhelp, passwordform, setpassform, Scatter2Form, LogForm, textbox, SVGForm);
}

std::vector<QWidget*> windows_in_order()
{
    // Empty until create_windows has set Form2.
    if (!Form2)
        return {};
    return {Form2,        edit_form, AxesForm,     GraphColourForm, EnvironmentForm, DisplayOptionsForm,
            Form12,       Aboutbox,  Param_form,   quickhelp,       passwordform,    setpassform,
            Scatter2Form, LogForm,   &create_error_form(), textbox,   SVGForm};
}

void place_windows()
{
    // The system's default size for a main window: three quarters of the screen.
    // The client area takes it at once, so that a document read before the
    // window is shown is traced at its final size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The main window keeps its position; an available area of 1920 x 1040 gives it 1440 x
        // 780.
        Form2->set_bounds(Form2->x(), Form2->y(), area.width() * 3 / 4, area.height() * 3 / 4);
    }
    windows_placed = true;
    place_if_made(passwordform);
    place_if_made(setpassform);
    place_if_made(SVGForm);
}

void destroy_windows()
{
    // Windows go in reverse order of their declaration, the main window last; clearing
    // windows_placed means windows made later are not placed.
    SVGForm.destroy();
    textbox.destroy();
    LogForm.destroy();
    Scatter2Form.destroy();
    setpassform.destroy();
    passwordform.destroy();
    quickhelp.destroy();
    Param_form.destroy();
    Aboutbox.destroy();
    Form12.destroy();
    DisplayOptionsForm.destroy();
    EnvironmentForm.destroy();
    GraphColourForm.destroy();
    AxesForm.destroy();
    edit_form.destroy();
    delete Form2;
    Form2 = nullptr;
    windows_placed = false;
}

QString command_line_document(const QStringList& arguments)
{
    // Joining with single spaces rebuilds a path the shell split at its spaces: the arguments "my"
    // and "graph.tl2" give "my graph.tl2".
    return arguments.join(' ');
}

DocumentReader document_reader_for(const QString& name)
{
    QString trimmed = name;
    // Trailing spaces are dropped before the extension test, which is case-sensitive, so ".TL2"
    // gives none.
    while (trimmed.endsWith(' '))
        trimmed.chop(1);
    if (trimmed.endsWith(".tl1"))
        return DocumentReader::older;
    if (trimmed.endsWith(".tl2"))
        return DocumentReader::current;
    return DocumentReader::none;
}

Tprogram_arguments::Tprogram_arguments(int count, char** vector) : argc(count), argv(vector)
{
    // A missing or empty argument vector is replaced by the one-entry fallback_, so the
    // application object always gets a program name in argv[0].
    if (argc < 1 || !argv || !argv[0]) {
        argc = 1;
        argv = fallback_;
    }
}

QStringList document_arguments(const QStringList& arguments)
{
    // The first argument is the program itself.
    return arguments.mid(1);
}

int tallix98(int argc, char** argv)
{
    // started is declared before app, so its argc and argv outlive the application object that is
    // given them.
    Tprogram_arguments started(argc, argv);
    platform::Application app(started.argc, started.argv);
    show_splash_window();
    // Lets the splash window reach the screen before window creation starts.
    QCoreApplication::processEvents();
    app.set_title("Kurvex");

    create_windows();
    place_windows();

    // The document is drawn once, when the window first shows.
    Form2->drop_drawing_until_shown();
    load_command_line_document(*Form2, command_line_document(document_arguments(app.arguments())));

    // Closing the main window ends the event loop; run's result becomes the exit code after
    // windows and splash are freed.
    QObject::connect(Form2, &TForm2::closed, &app, &QCoreApplication::quit);
    Form2->show();
    const int code = app.run();
    destroy_windows();
    free_splash_window();
    return code;
}
