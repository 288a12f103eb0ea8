// The main window's remaining commands: tool buttons of the view, the
// settings dialogs, Clear, the windows of the tool bar and Help.
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/axes_dialog.h"
#include "app/display_options_dialog.h"
#include "app/environment_dialog.h"
#include "app/pointset.h"
#include "app/quick_help.h"
#include "app/range_of_t_window.h"
#include "app/startup.h"
#include "files/svg_window.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "shapes/chalk.h"
#include "shapes/transformation_window.h"
#include "shapes/wire.h"
#include "tools/area_tool.h"
#include "tools/label_boxes.h"
#include "tools/memo_pad.h"
#include "tools/tangent.h"
#include "tools/textbox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>
#include <QUrl>

namespace {

// Passed where guarded and information_box take their further explanation text.
const QString no_more_info = QStringLiteral("-");

// Converting a Twindow_later makes its window on first use. It is null before create_windows, and
// then nothing happens. raise brings a window that is already open to the front.
void show_modeless(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
}

} // namespace

// Gives <application directory>/help/kurvex.html, next to the executable.
QString TForm2::help_file_path()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/kurvex.html"));
}

// ---- tools -------------------------------------------------------------------------

void TForm2::SpeedButton8Click()
{
    // Each command here first erases the green path on display. Mode -2 is the arrow cursor.
    // Setting it also drops empty wires and duplicate wires, and any throw is reported under code
    // 135.
    green_path::erase_shown(*this);
    guarded(135, no_more_info, QStringLiteral("Error occured resetting arrow cursor"), [this] {
        set_cursor(-2);
        delete_empty_wires();
        delete_duplicate_wires();
    });
}

void TForm2::DragbtnClick()
{
    green_path::erase_shown(*this);
    // Mode 30 is the paper drag. Clearing mouse_down keeps a press made earlier from carrying on
    // as a drag.
    set_cursor(30);
    mouse_down = false;
}

namespace {

// Mode 2 zooms in and mode 3 zooms out, matching zoom_rectangle. The clear brush keeps shapes
// drawn on the canvas unfilled.
void start_zoom(TForm2& form, int mode)
{
    green_path::erase_shown(form);
    form.set_cursor(mode);
    form.SpeedButton8->setChecked(true);
    form.canvas().brush.style = platform::bsClear;
    form.mouse_down = false;
}

} // namespace

void TForm2::Zoomin1Click()
{
    start_zoom(*this, 2);
}

void TForm2::Zoomout1Click()
{
    start_zoom(*this, 3);
}

void TForm2::hw11Click()
{
    // equal_scales throws EMathError when the view cannot be squared. guarded then shows code 128
    // with the accuracy hint.
    green_path::erase_shown(*this);
    guarded(128, QStringLiteral("You may have zoomed in or out beyond the accuracy of the computer."),
            QStringLiteral("Unable to change the axes"), [this] { equal_scales(); });
}

// The tool buttons have already toggled themselves when this runs, and the menu items pass
// put_down to check theirs. update_paper then rebuilds the axes flags from the button states,
// without whole-number steps.
void TForm2::paper_command(QToolButton* button, bool put_down)
{
    green_path::erase_shown(*this);
    if (put_down)
        button->setChecked(true);
    update_paper(false, false);
    repaint_now();
}

// ---- settings dialogs ------------------------------------------------------------------

void TForm2::Changescale1Click()
{
    green_path::erase_shown(*this);
    // The try and catch make refresh_calc run even when the dialog throws. The exception is then
    // rethrown, so guarded still reports it under code 100.
    guarded(100,
            QStringLiteral("Perhaps the new axes you are attempting to use are causing overflow errors in some of "
                           "the functions."),
            QStringLiteral("An error has occured setting new axes values"), [this] {
                // The view is recalculated whatever the dialog's outcome.
                try {
                    if (AxesForm)
                        platform::show_modal(*AxesForm);
                } catch (...) {
                    refresh_calc(false);
                    throw;
                }
                refresh_calc(false);
            });
}

void TForm2::EnvirementVariables1Click()
{
    green_path::erase_shown(*this);
    guarded(136, no_more_info, QStringLiteral("An error has occured changing environment variables"), [this] {
        // settings_changed is cleared before the dialog opens, so only a change made in the dialog
        // starts a recalculation. A cancelled dialog does nothing more.
        settings_changed = false;
        if (EnvironmentForm)
            platform::show_modal(*EnvironmentForm);
        if (!settings_changed)
            return;
        // When update_dummy fails, that is reported through report_dummy_circle before the view is
        // recalculated.
        if (!update_dummy())
            report_dummy_circle();
        refresh_calc(false);
    });
}

void TForm2::Tangentslinestyle1Click()
{
    green_path::erase_shown(*this);
    guarded(173, no_more_info, QStringLiteral("Error occured setting display options"), [this] {
        // A changed setting recomputes the graphs. Otherwise repainting with the current data is
        // enough.
        settings_changed = false;
        if (DisplayOptionsForm)
            platform::show_modal(*DisplayOptionsForm);
        if (settings_changed)
            refresh_calc(false);
        else
            repaint_now();
    });
}

// ---- Clear --------------------------------------------------------------------------------

void TForm2::Clear1Click()
{
    // The file name and title are reset first. reset_document_state then nulls the window's graph
    // pointers and indexes before any graph is freed.
    guarded(143, no_more_info, QStringLiteral("Error occured in clear command"), [this] {
        file_name.clear();
        setWindowTitle(QStringLiteral("Kurvex"));
        reset_document_state();
        restart_tool();

        // Copies that share a formula go before the graph that owns it.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = pointsets.count() - 1; i >= 0; --i)
                if (pass == 1 || !pointsets[i].owns_formula)
                    free_pointset(pointsets[i]);
        // Tangents 0 and 1 are kept. The rest are freed from the highest index down.
        for (int i = tangents.count() - 1; i >= 2; --i)
            tangents.free(i);
        coords.clear();
        areas.clear();
        angles.clear();
        textboxes.clear();
        wires.clear();
        chalks.clear();
        // The scatter lists may be null and are cleared only when present.
        if (scatter_x)
            scatter_x->clear();
        if (scatter_y)
            scatter_y->clear();
        repaint_now();
    });
}

void TForm2::reset_document_state()
{
    // -1 means no item for each of these indexes, and the graph pointers are nulled.
    selected_var = -1;
    changed_var = -1;
    dummy_enabled(false);
    if (Panel4)
        Panel4->hide();
    de_pointset = fit_pointset = param_pointset = plot_pointset = nullptr;
    new_pointset_index = -1;
    popup_graph = -1;
    current_tangent = nullptr;
    popup_coord = popup_area = popup_angle = -1;
    wires_changed = false;
    read_lines_view.reset();
    end_click_sequences();
}

void TForm2::end_click_sequences()
{
    // The centre or invariant line of a transformation goes with the shapes,
    // the area tool's path with the lines it runs along.
    static_cast<Tclick_sequence&>(*this) = Tclick_sequence{};
    // made() asks without making a window, so Clear never creates the transformation window just
    // to end its setup.
    if (Form12.made())
        Form12->end_setup();
}

// ---- windows ------------------------------------------------------------------------------

void TForm2::Showmemopad1Click()
{
    green_path::erase_shown(*this);
    show_modeless(LogForm);
}

void TForm2::SpeedButton31Click()
{
    green_path::erase_shown(*this);
    show_modeless(Param_form);
}

void TForm2::About1Click()
{
    green_path::erase_shown(*this);
    // Each modal window is made on its first use. Before create_windows it is null, and then
    // nothing is shown.
    if (Aboutbox)
        platform::show_modal(*Aboutbox);
}

void TForm2::QuickHelp1Click()
{
    green_path::erase_shown(*this);
    if (quickhelp)
        platform::show_modal(*quickhelp);
}

void TForm2::Help1Click()
{
    green_path::erase_shown(*this);
    const QString path = help_file_path();
    // The help page is used only when it exists as a file and the viewer accepts it. Otherwise
    // information box 157 names the path in native separators.
    if (QFileInfo(path).isFile() && platform::open_in_viewer(QUrl::fromLocalFile(path)))
        return;
    information_box(157, QStringLiteral("The help file ") + QDir::toNativeSeparators(path) +
                             QStringLiteral(" could not be shown."),
                    QStringLiteral("Help file not loaded successfully"));
}

void TForm2::SVG_write_btnClick()
{
    green_path::erase_shown(*this);
    if (SVGForm)
        platform::show_modal(*SVGForm);
}

// ---- connections ---------------------------------------------------------------------------

void TForm2::create_tool_commands()
{
    // Both helpers bind a member-function pointer in a lambda. Every handler therefore runs on
    // this form and takes no arguments from the signal.
    const auto button = [this](QToolButton* b, void (TForm2::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    const auto action = [this](QAction* a, void (TForm2::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    button(SpeedButton8, &TForm2::SpeedButton8Click);
    button(Dragbtn, &TForm2::DragbtnClick);
    button(SpeedButton15, &TForm2::Zoomin1Click);
    action(Zoomin1, &TForm2::Zoomin1Click);
    button(SpeedButton16, &TForm2::Zoomout1Click);
    action(Zoomout1, &TForm2::Zoomout1Click);
    button(SpeedButton34, &TForm2::hw11Click);
    action(hw11, &TForm2::hw11Click);
    action(Changescale1, &TForm2::Changescale1Click);
    action(EnvirementVariables1, &TForm2::EnvirementVariables1Click);
    action(Tangentslinestyle1, &TForm2::Tangentslinestyle1Click);
    action(Clear1, &TForm2::Clear1Click);
    button(SpeedButton33, &TForm2::Showmemopad1Click);
    action(Showmemopad1, &TForm2::Showmemopad1Click);
    button(SpeedButton31, &TForm2::SpeedButton31Click);
    action(About1, &TForm2::About1Click);
    action(QuickHelp1, &TForm2::QuickHelp1Click);
    button(SpeedButton35, &TForm2::Help1Click);
    action(Help1, &TForm2::Help1Click);
    button(SVG_write_btn, &TForm2::SVG_write_btnClick);
    action(Saveasbmp1, &TForm2::Saveasbmp1Click);
    action(Saveasjpg1, &TForm2::Saveasjpg1Click);
    action(Print1, &TForm2::Print1Click);
    action(PrinterSetup1, &TForm2::Printersetup1Click);

    // The paper buttons toggle themselves; the menu items put theirs down.
    const std::pair<QToolButton*, QAction*> paper[] = {
        {SpeedButton9, Plainpaper1}, {SpeedButton10, Dottedpaper1}, {SpeedButton11, Squaredpaper1}};
    // The button is captured by value for each pair. The menu item checks that button, while the
    // button's own click leaves its state alone.
    for (const auto& [b, a] : paper) {
        QToolButton* target = b;
        connect(b, &QToolButton::clicked, this, [this, target] { paper_command(target, false); });
        connect(a, &QAction::triggered, this, [this, target] { paper_command(target, true); });
    }

    // Open, Save and Print on the tool bar run the File menu's commands.
    const std::pair<QToolButton*, QAction*> files[] = {
        {SpeedButton36, Open1}, {SpeedButton37, Save1}, {SpeedButton38, Print1}};
    // The tool-bar buttons trigger the menu actions rather than calling the handlers. The same
    // connected handlers therefore run, after the green path is erased.
    for (const auto& [b, a] : files) {
        QAction* target = a;
        connect(b, &QToolButton::clicked, this, [this, target] {
            green_path::erase_shown(*this);
            target->trigger();
        });
    }
}
