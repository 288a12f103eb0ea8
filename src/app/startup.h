#pragma once

// Start-up: every window of the program, created once in a fixed order and
// reached through one global reference each, their placement, and the
// document named on the command line.

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;
class TForm2;
class Tedit_form;
class TAxesForm;
class TGraphColourForm;
class TEnvironmentForm;
class TDisplayOptionsForm;
class TForm12;
class TAboutbox;
class TParam_form;
class Tquickhelp;
class Tpasswordform;
class Tsetpassform;
class TScatter2Form;
class TLogForm;
class Terror_form;
class Ttextbox;
class TSVGForm;

// A window made when it is first reached: null before create_windows() and
// after destroy_windows(); in between, the first use makes it (the same window
// with the same size and place as one made at start-up), and every later use
// gets that one. While its constructor runs it is still null, as it was when
// every window was made at start-up. Assigning a window puts that one in
// place and makes none later (nullptr: none at all).
template <class T>
class Twindow_later {
public:
    constexpr Twindow_later() = default;
    Twindow_later(const Twindow_later&) = delete;
    Twindow_later& operator=(const Twindow_later&) = delete;

    T* get() const;
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    Twindow_later& operator=(T* window)
    {
        window_ = window;
        may_make_ = false;
        return *this;
    }

    // True once the window exists (asking does not make it).
    bool made() const { return window_ != nullptr; }
    // Lets the first use make the window.
    void make_on_first_use() { may_make_ = true; }
    // Deletes the window if it was made; null afterwards.
    void destroy();

private:
    mutable T* window_ = nullptr;
    mutable bool may_make_ = false;
};

// The windows besides the main window (Form2, app/main_window.h) and the
// information box (error_form, mathlib/error_unit.h).
extern Twindow_later<Tedit_form> edit_form;
extern Twindow_later<TAxesForm> AxesForm;
extern Twindow_later<TGraphColourForm> GraphColourForm;
extern Twindow_later<TEnvironmentForm> EnvironmentForm;
extern Twindow_later<TDisplayOptionsForm> DisplayOptionsForm;
extern Twindow_later<TForm12> Form12;
extern Twindow_later<TAboutbox> Aboutbox;
extern Twindow_later<TParam_form> Param_form;
extern Twindow_later<Tquickhelp> quickhelp;
extern Twindow_later<Tpasswordform> passwordform;
extern Twindow_later<Tsetpassform> setpassform;
extern Twindow_later<TScatter2Form> Scatter2Form;
extern Twindow_later<TLogForm> LogForm;
extern Twindow_later<Ttextbox> textbox;
extern Twindow_later<TSVGForm> SVGForm;

// Creates every window once: the main window at once, the information box
// when it is first shown (mathlib/error_unit.h), the others (formula entry
// window, axes dialog, graph editor, environment dialog, display options
// dialog, transformation window, about box, range-of-t window, quick help,
// view-password and set-password dialogs, scatter window, memo pad, text-box
// editor, SVG export window) at their first use.
void create_windows();
// Every window in this order: main window, formula entry window, axes
// dialog, graph editor, environment dialog, display options dialog,
// transformation window, about box, range-of-t window, quick help,
// view-password and set-password dialogs, scatter window, memo pad,
// information box, text-box editor, SVG export window; those not yet made
// are made now (empty before create_windows).
std::vector<QWidget*> windows_in_order();
// Places them: the main window at the system's default place and size, the
// password dialogs centred on the screen, the SVG export window at its
// designed place (a window made later is placed as it is made); the others
// keep their designed sizes.
void place_windows();
// Destroys the windows that create_windows made, the last in the order above
// first (the information box stays: it lives as long as the application
// object).
void destroy_windows();

// The SVG export window's designed place on the screen.
inline constexpr int svg_window_left = 96;
inline constexpr int svg_window_top = 64;

// The document named by the command-line arguments: the arguments joined by
// single blanks (no trailing blank); empty when there are none.
QString command_line_document(const QStringList& arguments);

// Which reader a document name asks for: the extension, with trailing blanks
// removed, compared case-sensitively with ".tl1" and ".tl2".
enum class DocumentReader { none, older, current };
DocumentReader document_reader_for(const QString& name);

// The argument vector handed to the application object, which needs the
// program's name first: argv itself, or the name alone when the vector the
// program was started with holds none (argc 0, or no argv[0]).
class Tprogram_arguments {
public:
    Tprogram_arguments(int argc, char** argv);
    Tprogram_arguments(const Tprogram_arguments&) = delete;
    Tprogram_arguments& operator=(const Tprogram_arguments&) = delete;

    int argc;
    char** argv;

private:
    char name_[7] = "kurvex";
    char* fallback_[2] = {name_, nullptr};
};

// The application's arguments after the program's name (none when the list
// is empty).
QStringList document_arguments(const QStringList& arguments);

// The program: splash window, application title, windows, placement, the
// command-line document, the message loop. Returns the exit code.
int tallix98(int argc, char** argv);
