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

Tedit_form* edit_form = nullptr;
TAxesForm* AxesForm = nullptr;
TGraphColourForm* GraphColourForm = nullptr;
TEnvironmentForm* EnvironmentForm = nullptr;
TDisplayOptionsForm* DisplayOptionsForm = nullptr;
TForm12* Form12 = nullptr;
TAboutbox* Aboutbox = nullptr;
TParam_form* Param_form = nullptr;
Tquickhelp* quickhelp = nullptr;
Tpasswordform* passwordform = nullptr;
Tsetpassform* setpassform = nullptr;
TScatter2Form* Scatter2Form = nullptr;
TLogForm* LogForm = nullptr;
Ttextbox* textbox = nullptr;
TSVGForm* SVGForm = nullptr;

namespace {

template <class T>
T* make_window(T*& global)
{
    global = new T;
    return global;
}

void centre_on_screen(QWidget& window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
}

} // namespace

void create_windows()
{
    make_window(Form2)->create();
    make_window(edit_form)->create();
    make_window(AxesForm);
    make_window(GraphColourForm);
    make_window(EnvironmentForm);
    make_window(DisplayOptionsForm);
    make_window(Form12);
    make_window(Aboutbox);
    make_window(Param_form);
    make_window(quickhelp);
    make_window(passwordform);
    make_window(setpassform);
    make_window(Scatter2Form);
    make_window(LogForm);
    create_error_form();
    make_window(textbox);
    make_window(SVGForm);
}

std::vector<QWidget*> windows_in_order()
{
    if (!Form2)
        return {};
    return {Form2,        edit_form, AxesForm,     GraphColourForm, EnvironmentForm, DisplayOptionsForm,
            Form12,       Aboutbox,  Param_form,   quickhelp,       passwordform,    setpassform,
            Scatter2Form, LogForm,   error_form,   textbox,         SVGForm};
}

void place_windows()
{
    // The system's default size for a main window: three quarters of the screen.
    // The client area takes it at once, so that a document read before the
    // window is shown is traced at its final size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        Form2->set_bounds(Form2->x(), Form2->y(), area.width() * 3 / 4, area.height() * 3 / 4);
    }
    centre_on_screen(*passwordform);
    centre_on_screen(*setpassform);
    SVGForm->move(svg_window_left, svg_window_top);
}

void destroy_windows()
{
    const auto gone = [](auto*& window) {
        delete window;
        window = nullptr;
    };
    gone(SVGForm);
    gone(textbox);
    gone(LogForm);
    gone(Scatter2Form);
    gone(setpassform);
    gone(passwordform);
    gone(quickhelp);
    gone(Param_form);
    gone(Aboutbox);
    gone(Form12);
    gone(DisplayOptionsForm);
    gone(EnvironmentForm);
    gone(GraphColourForm);
    gone(AxesForm);
    gone(edit_form);
    gone(Form2);
}

QString command_line_document(const QStringList& arguments)
{
    return arguments.join(' ');
}

DocumentReader document_reader_for(const QString& name)
{
    QString trimmed = name;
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
    if (argc < 1 || !argv || !argv[0]) {
        argc = 1;
        argv = fallback_;
    }
}

QStringList document_arguments(const QStringList& arguments)
{
    return arguments.mid(1);
}

int tallix98(int argc, char** argv)
{
    Tprogram_arguments started(argc, argv);
    platform::Application app(started.argc, started.argv);
    show_splash_window();
    QCoreApplication::processEvents();
    app.set_title("Kurvex");

    create_windows();
    place_windows();

    load_command_line_document(*Form2, command_line_document(document_arguments(app.arguments())));

    QObject::connect(Form2, &TForm2::closed, &app, &QCoreApplication::quit);
    Form2->show();
    const int code = app.run();
    destroy_windows();
    free_splash_window();
    return code;
}
