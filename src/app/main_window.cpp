/*
 * Builds and tears down the main window and sets its starting state. The constructor only sets the
 * title and creates the controls; FormCreate then runs numbered start-up steps whose order
 * matters. The environment defaults supply the sizes the work arrays use, and setdefaults9
 * supplies the font height that spaces the value boxes. The idle handler installed there calls
 * AppIdle until the destructor removes it. The remaining functions give slide page file names and
 * ask before the window closes.
 */
#include "app/main_window.h"

#include "app/box_var.h"
#include "app/pointset.h"
#include "app/splash.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/maths95.h"
#include "platform/application.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "tools/tangent.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QShowEvent>
#include <QWidget>

#include <climits>

// The destructor clears it only while it still names the window being destroyed.
TForm2* Form2 = nullptr;

namespace {

// Cursor names by slot (tool mode).
const char* const cursor_names[] = {
    nullptr,          "variable",      "zoomin",        "zoomout",      "angle_1",      "normal",
    "solve_1",        "diff_equation", "diff2_equation", "diff_grad0",  "area_1",       "area_2",
    "scatter",        "delete",        "move",          "wire",         "rotate",       "reflect",
    "enlarge",        "stretch",       "shear",         "solve_2",      "tangent",      "angle_2",
    "length_1",       "length_2",      "length_3",      "length_4",     nullptr,        "chalk",
    "drag",           "delete_chalk",  "move_chalk",    "copy_chalk",   "rotate_chalk", "grow_chalk",
    "shrink_chalk",
};
// 37 slots, one for each tool mode 0 .. 36; slots 0 and 28 hold no name.
constexpr int cursor_slot_count = static_cast<int>(sizeof cursor_names / sizeof cursor_names[0]);

// A solid pen of the given colour and width. With pmXor, as the tangent pen uses, a second
// identical stroke restores the pixels under it.
constexpr platform::Pen solid_pen(platform::Colour colour, int width, platform::PenMode mode = platform::pmCopy)
{
    return platform::Pen{colour, width, platform::psSolid, mode};
}

} // namespace

TForm2::TForm2(QWidget* parent) : TForm3(parent)
{
    setWindowTitle("Kurvex");
    create_controls();
}

// The three collections are emptied in this order before the members are destroyed. The idle
// lambda captures this, so it is replaced by an empty handler, but only when this window installed
// it and the application still exists.
TForm2::~TForm2()
{
    // Graphs refer to formulas and variables: free the document before the
    // collections go, graphs first.
    pointsets.clear();
    tangents.clear();
    wires.clear();
    if (installed_idle_ && platform::Application::instance())
        platform::Application::instance()->set_idle_handler({});
    if (Form2 == this)
        Form2 = nullptr;
}

// A fatal error raised in any step passes through unchanged; any other exception becomes the
// single fatal error below.
void TForm2::FormCreate()
{
    try {
        // 1. The axes window's creation (the base plot window's first).
        TForm3::FormCreate();

        // 2. Interaction state.
        shade_true_region = false;
        shading_spacing = 10;
        show_de_no_points = show_param_no_points = show_param_off_screen = true;
        show_polar_no_points = show_polar_off_screen = true;
        show_stopped_graphs = true;
        tool_mode = -2;
        force_tangent_field = false;

        // 3. Both file dialogs start in the user's home folder.
        open_dialog_folder = save_dialog_folder = QDir::homePath();

        // 4.
        set_environment_defaults();

        // 5.
        exact_mouse = false;
        current_tangent = nullptr;
        wires_changed = false;
        repaint_requested = false;
        idle_stage = 0;
        // Installed only when an application instance exists; installed_idle_ tells the destructor
        // whether to remove it.
        if (auto* app = platform::Application::instance()) {
            app->set_idle_handler([this] { return AppIdle(); });
            installed_idle_ = true;
        }
        file_name.clear();
        if (Shape1)
            Shape1->hide();
        direction_x = direction_y = 0;
        axes_only_paint = false;

        // 6. Work arrays, pens and brushes.
        scatter_x = std::make_unique<Trealdata>(0, 0, array_initial_size, array_increment, true);
        scatter_y = std::make_unique<Trealdata>(0, 0, array_initial_size, array_increment, true);
        saved_pen = platform::Pen{};
        // Step 7's setdefaults9 sets these pens and the scatter style again to the same values;
        // area_pen and length_pen are set only here.
        scatter_pen = solid_pen(platform::clBlue, 1);
        scatter_brush = platform::Brush{platform::clBlue, platform::bsSolid};
        scatter_style = 0;
        graph_pen = solid_pen(platform::clRed, 1);
        tangent_pen = solid_pen(platform::clNavy, 1, platform::pmXor);
        shape_pen = solid_pen(platform::clGreen, 1);
        chalk_pen = solid_pen(platform::clMaroon, 3);
        tangent_field_pen = solid_pen(platform::clSilver, 1);
        area_pen = solid_pen(platform::clLime, 3);
        length_pen = solid_pen(platform::clYellow, 3);

        // 7.
        setdefaults9();

        // 8. The view.
        setup_axes(10, 64, -6, 6, -4, 4, -10, -29, 0, 15);

        // 9. Tool cursors.
        for (int slot = 0; slot < cursor_slot_count; ++slot)
            if (cursor_names[slot])
                platform::register_cursor(slot, cursor_names[slot]);

        // 10 - 12. The collections exist with the window; the variables, in
        // the order that fixes their indices.
        variables.clear();
        // Value boxes of dummy variables stack down from pixel 56 by variable_font_height + 4.
        // With the height of 14 from step 7 that is 18 pixels, giving tops 56, 74, 92 and so on.
        // Built-in variables get a range and no box.
        int value_box_top = 56;
        for (const Tstandard_variable& s : standard_variables) {
            if (s.kind == variable_kind::dummy) {
                Tbox_var::Create(variables, s.name, s.greek, s.kind, s.value, 2, value_box_top, *this);
                value_box_top += variable_font_height + 4;
            } else {
                Tbox_var::CreateBuiltin(variables, s.name, s.greek, s.kind, s.range_low, s.range_high);
            }
        }

        // 13. The two axis lines.
        Ttangent::CreateAxis(tangents, 0, 0, 0, 1, aqua_pen, *this);
        Ttangent::CreateAxis(tangents, 0, 0, 1, 0, aqua_pen, *this);

        // 14. The first free slide page.
        page_number = first_free_page_number();
    } catch (const EFatalError&) {
        throw;
    } catch (...) {
        fatal_error("Unable to set up initial window");
    }
}

// Resets the numeric settings and then the document state, ending in tool mode -2 with no button
// held and no parametric pair under way.
void TForm2::set_environment_defaults()
{
    scan_interval = 10;
    implicit_scan_interval = 10;
    implicit_step_length = 2.0L;
    integer_latitude = 0.3L;
    de_step_length = 2.0L;
    swap_parameter = 5.0L;
    loop_latitude = 4.0L;
    de_method = 1;
    array_initial_size = 1600;
    array_increment = 1000;
    angle_in_degrees = false;
    check_loops = true;
    descent_step = 0.0001L;
    theta_min = 0;
    // One full turn, in radians.
    theta_max = 2 * extended_pi;
    t_min = -10;
    t_max = 10;
    spare_range_flag = false;
    keep_old_graphs = false;
    keep_tangents = false;
    scatter_cross = false;
    x_pi_scale = false;
    y_pi_scale = false;

    // The boxes' z-order counter starts again at 1.
    next_tag = 1;
    // No current objects, no selected variable, every click sequence ended.
    reset_document_state();
    // set_cursor sets tool_mode as well as the cursor.
    set_cursor(-2);
    mouse_down = false;
    param_entry_state = 0;
}

// The axes window's display defaults come first; this window's own are set on top of them.
void TForm2::setdefaults9()
{
    TForm3::setdefaults9();
    frequency_bar_spacing = 10;
    graph_pen = solid_pen(platform::clRed, 1);
    tangent_pen = solid_pen(platform::clNavy, 1, platform::pmXor);
    tangent_field_pen = solid_pen(platform::clSilver, 1);
    tangent_field_spacing = 20;
    show_tangent_field = true;
    shape_pen = solid_pen(platform::clGreen, 1);
    chalk_pen = solid_pen(platform::clMaroon, 3);
    scatter_pen = solid_pen(platform::clBlue, 1);
    scatter_brush = platform::Brush{platform::clBlue, platform::bsSolid};
    scatter_style = 0;
    formula_font_height = 27;
    variable_font_height = coordinate_font_height = area_font_height = angle_font_height = length_font_height = 14;
    variable_digits = coordinate_digits = area_digits = 8;
    angle_digits = length_digits = 6;
}

// Slots out of range, such as the select mode -2, give nullptr, as do slots 0 and 28.
const char* TForm2::tool_cursor_name(int slot)
{
    return slot >= 0 && slot < cursor_slot_count ? cursor_names[slot] : nullptr;
}

// Example: n = 3 gives the home folder followed by /Tallix95_pages/page3.tl2.
QString TForm2::page_file_name(std::int32_t n)
{
    return QDir::homePath() + "/Tallix95_pages/page" + QString::number(n) + ".tl2";
}

// Tests page1, page2 and so on in turn: with page1 and page2 present and page3 absent it returns
// 3. The scan stops at INT32_MAX, which is returned even when that file exists.
std::int32_t TForm2::first_free_page_number()
{
    std::int32_t n = 1;
    while (n < INT32_MAX && QFileInfo::exists(page_file_name(n)))
        ++n;
    return n;
}

void TForm2::FormShow()
{
    free_splash_window();
}

// Any answer other than Yes keeps the window open.
bool TForm2::FormCloseQuery()
{
    return platform::dialogs().question("Close Kurvex ?") == platform::mrYes;
}

// closed is emitted only when the close is accepted.
void TForm2::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery()) {
        event->accept();
        emit closed();
    } else {
        event->ignore();
    }
}

// The base class handles the event first; FormShow, and with it the splash window's release, runs
// only at the first showing.
void TForm2::showEvent(QShowEvent* event)
{
    TForm3::showEvent(event);
    if (!shown_once_) {
        shown_once_ = true;
        FormShow();
    }
}
