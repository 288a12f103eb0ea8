/*
 * Google Test checks of the program's start-up. A fixture points HOME at a temporary folder, and
 * its start() runs create_windows. Each test then inspects the global window handles, the main
 * window's defaults, its variables and axis lines, the windows made at first use, the idle loop,
 * the close question and the splash picture. TearDown destroys every window and the splash before
 * restoring HOME, so each test begins with no windows and an empty home folder of its own. Plain
 * tests at the end cover the command-line helpers: joining arguments, padding an empty argument
 * vector and choosing a reader by extension.
 */
#include "app/about_box.h"
#include "app/box_var.h"
#include "app/main_window.h"
#include "app/quick_help.h"
#include "app/splash.h"
#include "app/startup.h"
#include "files/document_file.h"
#include "files/svg_window.h"
#include "formula/editor_window.h"
#include "formula/password_dialogs.h"
#include "mathlib/maths95.h"
#include "platform/application.h"
#include "shapes/transformation_window.h"
#include "support/recording_canvas.h"
#include "support/scripted_dialogs.h"
#include "tools/textbox_editor.h"
#include "tools/tangent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the real start-up routine with HOME pointed at a temporary folder.
class StartUp : public ::testing::Test {
protected:
    // Stops the test if the temporary folder could not be made. The previous HOME is saved before
    // being replaced so that TearDown can put it back; the page folder and the dialog folders are
    // then resolved under the temporary home.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        old_home = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
    }
    // Windows and splash are freed before HOME is restored, so no global window outlives the test
    // and the next test starts from null handles.
    void TearDown() override
    {
        destroy_windows();
        free_splash_window();
        qputenv("HOME", old_home);
    }
    // A fatal assertion inside this helper returns only from the helper, not from the calling
    // test; the later dereferences of Form2 in callers depend on create_windows having set it.
    void start()
    {
        create_windows();
        ASSERT_NE(Form2, nullptr);
    }
    // Creates an empty page file numbered n, making the pages folder on the first call; an empty
    // file is enough to mark that number as taken.
    void make_page(int n)
    {
        QDir(home.path()).mkpath("Tallix95_pages");
        QFile f(home.path() + "/Tallix95_pages/page" + QString::number(n) + ".tl2");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // A fresh, empty folder for each test, removed with the fixture.
    QTemporaryDir home;
    // Value of HOME before SetUp, written back in TearDown.
    QByteArray old_home;
};

// The windows from windows_in_order must match this table one to one: same count, same Qt class
// name and caption at each index, and none visible straight after start-up.
TEST_F(StartUp, EveryWindowOnceInOrderWithItsCaption)
{
    start();
    struct Expected {
        const char* class_name;
        const char* caption;
    };
    // Order matters. Later tests use index 12 for the scatter window, 13 for the memo pad and the
    // last entry for the SVG window. The scatter window's caption is expected to be empty.
    const std::vector<Expected> expected = {
        {"TForm2", "Kurvex"},
        {"Tedit_form", "Formula entry window"},
        {"TAxesForm", "Axes"},
        {"TGraphColourForm", "Graph Editor"},
        {"TEnvironmentForm", "Environment Variables"},
        {"TDisplayOptionsForm", "Display options"},
        {"TForm12", "Transformation"},
        {"TAboutbox", "About Kurvex"},
        {"TParam_form", "Range of t"},
        {"Tquickhelp", "Quick Help"},
        {"Tpasswordform", "View formula access"},
        {"Tsetpassform", "Set password"},
        {"TScatter2Form", ""},
        {"TLogForm", "LogForm"},
        {"Terror_form", "Tallix 98 Information"},
        {"Ttextbox", "textbox"},
        {"TSVGForm", "SVGForm"},
    };
    const std::vector<QWidget*> windows = windows_in_order();
    // Asserted, not expected, so that the indexing below cannot run past either vector.
    ASSERT_EQ(windows.size(), expected.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(expected[i].class_name);
        ASSERT_NE(windows[i], nullptr);
        EXPECT_STREQ(windows[i]->metaObject()->className(), expected[i].class_name);
        EXPECT_EQ(windows[i]->windowTitle(), expected[i].caption);
        EXPECT_FALSE(windows[i]->isVisible());
    }
}

// place_windows must keep designed sizes and put the last window, the SVG window, at
// svg_window_left and svg_window_top; the indices follow the table of the previous test.
TEST_F(StartUp, PlacementKeepsDesignedSizesAndPutsTheSvgWindowAtItsPlace)
{
    start();
    place_windows();
    const std::vector<QWidget*> windows = windows_in_order();
    EXPECT_EQ(windows.back()->pos(), QPoint(svg_window_left, svg_window_top));
    EXPECT_EQ(windows.back()->size(), QSize(806, 675));
    EXPECT_EQ(windows[13]->size(), QSize(438, 480));  // memo pad
    EXPECT_EQ(windows[12]->size(), QSize(341, 480));  // scatter window
}

// Every numeric default the main window holds after start-up, compared as extended so integer and
// floating fields share one table. Equality is exact, so for example 0.3L must be the very value
// stored, not a double rounded to it.
TEST_F(StartUp, EnvironmentDefaults)
{
    start();
    const TForm2& f = *Form2;
    struct Real {
        const char* name;
        extended actual;
        extended expected;
    };
    const Real reals[] = {
        {"scan_interval", static_cast<extended>(f.scan_interval), 10},
        {"implicit_scan_interval", static_cast<extended>(f.implicit_scan_interval), 10},
        {"implicit_step_length", f.implicit_step_length, 2},
        {"integer_latitude", f.integer_latitude, 0.3L},
        {"de_step_length", f.de_step_length, 2},
        {"swap_parameter", f.swap_parameter, 5},
        {"loop_latitude", f.loop_latitude, 4},
        {"de_method", static_cast<extended>(f.de_method), 1},
        {"array_initial_size", static_cast<extended>(f.array_initial_size), 1600},
        {"array_increment", static_cast<extended>(f.array_increment), 1000},
        {"descent_step", f.descent_step, 0.0001L},
        {"theta_min", f.theta_min, 0},
        {"theta_max", f.theta_max, 2 * extended_pi},
        {"t_min", f.t_min, -10},
        {"t_max", f.t_max, 10},
        {"frequency_bar_spacing", static_cast<extended>(f.frequency_bar_spacing), 10},
        {"tangent_field_spacing", static_cast<extended>(f.tangent_field_spacing), 20},
        {"scatter_style", static_cast<extended>(f.scatter_style), 0},
        {"min_label_distance", static_cast<extended>(f.min_label_distance), 40},
        {"formula_font_height", static_cast<extended>(f.formula_font_height), 27},
        {"variable_font_height", static_cast<extended>(f.variable_font_height), 14},
        {"coordinate_font_height", static_cast<extended>(f.coordinate_font_height), 14},
        {"area_font_height", static_cast<extended>(f.area_font_height), 14},
        {"angle_font_height", static_cast<extended>(f.angle_font_height), 14},
        {"length_font_height", static_cast<extended>(f.length_font_height), 14},
        {"variable_digits", static_cast<extended>(f.variable_digits), 8},
        {"coordinate_digits", static_cast<extended>(f.coordinate_digits), 8},
        {"area_digits", static_cast<extended>(f.area_digits), 8},
        {"angle_digits", static_cast<extended>(f.angle_digits), 6},
        {"length_digits", static_cast<extended>(f.length_digits), 6},
        {"shading_spacing", static_cast<extended>(f.shading_spacing), 10},
        {"spare_int", static_cast<extended>(f.spare_int), 0},
        {"x_min", f.x_min, -6},
        {"x_max", f.x_max, 6},
        {"y_min", f.y_min, -4},
        {"y_max", f.y_max, 4},
        {"plot_left", static_cast<extended>(f.plot_left), 10},
        {"plot_top", static_cast<extended>(f.plot_top), 64},
        {"plot_right", static_cast<extended>(f.plot_right), -10},
        {"plot_bottom", static_cast<extended>(f.plot_bottom), -29},
        {"margin", static_cast<extended>(f.margin), 0},
        {"axes_flags", static_cast<extended>(f.axes_flags), 15},
        {"next_tag", static_cast<extended>(f.next_tag), 9},  // 1, then the eight value boxes
        {"tool_mode", static_cast<extended>(f.tool_mode), -2},
        {"drag_kind", static_cast<extended>(f.drag_kind), 8},
        {"transform_type", static_cast<extended>(f.transform_type), 0},
        {"selected_var", static_cast<extended>(f.selected_var), -1},
        {"idle_stage", static_cast<extended>(f.idle_stage), 0},
    };
    for (const Real& r : reals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.actual, r.expected);
    }

    // Boolean fields, and the checked or enabled state of menu items and tool buttons, after
    // start-up.
    struct Flag {
        const char* name;
        bool actual;
        bool expected;
    };
    const Flag flags[] = {
        {"angle_in_degrees", f.angle_in_degrees, false},
        {"check_loops", f.check_loops, true},
        {"spare_range_flag", f.spare_range_flag, false},
        {"keep_old_graphs", f.keep_old_graphs, false},
        {"keep_tangents", f.keep_tangents, false},
        {"scatter_cross", f.scatter_cross, false},
        {"x_pi_scale", f.x_pi_scale, false},
        {"y_pi_scale", f.y_pi_scale, false},
        {"show_tangent_field", f.show_tangent_field, true},
        {"shade_true_region", f.shade_true_region, false},
        {"show_de_no_points", f.show_de_no_points, true},
        {"show_param_no_points", f.show_param_no_points, true},
        {"show_param_off_screen", f.show_param_off_screen, true},
        {"show_polar_no_points", f.show_polar_no_points, true},
        {"show_polar_off_screen", f.show_polar_off_screen, true},
        {"spare_flag", f.spare_flag, false},
        {"green_shown", f.green_shown, false},
        {"green_rubout_armed", f.green_rubout_armed, true},
        {"exact_mouse", f.exact_mouse, false},
        {"repaint_requested", f.repaint_requested, false},
        {"axes_only_paint", f.axes_only_paint, false},
        {"move text boxes with drag", f.Movetextboxeswithdrag1->isChecked(), true},
        {"Keep Old Graphs tick", f.Keepoldgraphs1->isChecked(), false},
        {"Select mode down", f.SpeedButton8->isChecked(), true},
        {"Standard axes down", f.SpeedButton9->isChecked(), true},
        {"dummy tools disabled", f.addbutton->isEnabled(), false},
    };
    for (const Flag& g : flags) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.actual, g.expected);
    }
    // The label shows an underscore, no file name is set and no point set or current tangent
    // exists yet.
    EXPECT_EQ(f.Label1->text(), "_");
    EXPECT_TRUE(f.file_name.isEmpty());
    EXPECT_EQ(f.de_pointset, nullptr);
    EXPECT_EQ(f.fit_pointset, nullptr);
    EXPECT_EQ(f.current_tangent, nullptr);
    // Both file dialogs start in the home folder, which here is the temporary one.
    EXPECT_EQ(f.open_dialog_folder, home.path());
    EXPECT_EQ(f.save_dialog_folder, home.path());
    EXPECT_EQ(f.pointsets.count(), 0);
    // Every kind of drawn object starts empty, so their counts sum to zero.
    EXPECT_EQ(f.coords.count() + f.areas.count() + f.angles.count() + f.chalks.count() + f.textboxes.count() +
                  f.wires.count(),
              0);
    // Start-up must install an idle handler on the application object; the idle stages are tested
    // further down.
    ASSERT_TRUE(platform::Application::instance());
    EXPECT_TRUE(platform::Application::instance()->has_idle_handler());
}

// Pens are compared whole: colour, width, style and mode. In this table only tangent_pen uses the
// XOR mode; every other pen is solid and drawn in copy mode.
TEST_F(StartUp, PensBrushesAndWorkArrays)
{
    start();
    const TForm2& f = *Form2;
    using platform::Pen;
    struct PenCase {
        const char* name;
        Pen actual;
        Pen expected;
    };
    // Builds a solid, copy-mode pen of the given colour and width, which most pens below use.
    const auto solid = [](platform::Colour c, int w) { return Pen{c, w, platform::psSolid, platform::pmCopy}; };
    const PenCase pens[] = {
        {"graph_pen", f.graph_pen, solid(platform::clRed, 1)},
        {"tangent_pen", f.tangent_pen, Pen{platform::clNavy, 1, platform::psSolid, platform::pmXor}},
        {"tangent_field_pen", f.tangent_field_pen, solid(platform::clSilver, 1)},
        {"shape_pen", f.shape_pen, solid(platform::clGreen, 1)},
        {"chalk_pen", f.chalk_pen, solid(platform::clMaroon, 3)},
        {"scatter_pen", f.scatter_pen, solid(platform::clBlue, 1)},
        {"axes_pen", f.axes_pen, solid(platform::clBlue, 1)},
        {"dotted_paper_pen", f.dotted_paper_pen, solid(platform::clAqua, 1)},
        {"squared_paper_pen", f.squared_paper_pen, solid(platform::clAqua, 1)},
        {"area_pen", f.area_pen, solid(platform::clLime, 3)},
        {"length_pen", f.length_pen, solid(platform::clYellow, 3)},
    };
    for (const PenCase& p : pens) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.actual, p.expected);
    }
    // The scatter brush is solid blue, and the axis font is black at size 14.
    EXPECT_EQ(f.scatter_brush, (platform::Brush{platform::clBlue, platform::bsSolid}));
    EXPECT_EQ(f.axis_font.colour, platform::clBlack);
    EXPECT_EQ(f.axis_font.size(), 14);

    // Each of the five work arrays starts empty, with capacity and increment taken from
    // array_initial_size (1600) and array_increment (1000), and expands on its own.
    for (const Tdata* a : {static_cast<const Tdata*>(f.scatter_x.get()), static_cast<const Tdata*>(f.scatter_y.get()),
                           static_cast<const Tdata*>(f.green_x.get()), static_cast<const Tdata*>(f.green_y.get()),
                           static_cast<const Tdata*>(f.green_links.get())}) {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->size, 0);
        EXPECT_EQ(a->capacity, 1600);
        EXPECT_EQ(a->increment, 1000);
        EXPECT_TRUE(a->auto_expand);
        EXPECT_EQ(a->reserved3, 0);
    }
}

// The fifteen variables in index order. Indices 0 to 6 are x, y, R, q (shown as Greek), t and the
// two derivatives. Their kinds are the powers of two 1, 2, 4, 8, 16, 128 and 256; none has a value
// box, and each carries a range, such as x from -6 to 6 like the view. Indices 7 to 14 are letters
// of kind 64, each with value 1 and a value box.
TEST_F(StartUp, VariablesWithTheirIndicesKindsValuesAndValueBoxes)
{
    start();
    const Tvariables& v = Form2->variables;
    struct Expected {
        const char* name;
        bool greek;
        int kind;
        extended value;
        extended low, high;
    };
    const Expected expected[] = {
        {"x", false, 1, -6, -6, 6},       {"y", false, 2, -4, -4, 4},
        {"R", false, 4, 0, 0, 0},         {"q", true, 8, 0, 0, 2 * extended_pi},
        {"t", false, 16, -10, -10, 10},   {"dy/dx", false, 128, 0, 0, 0},
        {"d2y/dx2", false, 256, 0, 0, 0}, {"a", false, 64, 1, 0, 0},
        {"b", false, 64, 1, 0, 0},        {"c", false, 64, 1, 0, 0},
        {"d", false, 64, 1, 0, 0},        {"i", false, 64, 1, 0, 0},
        {"k", false, 64, 1, 0, 0},        {"r", false, 64, 1, 0, 0},
        {"n", false, 64, 1, 0, 0},
    };
    // Asserted so the table lookup by k below stays within its fifteen entries.
    ASSERT_EQ(v.count(), 15);
    for (int k = 0; k < v.count(); ++k) {
        const Expected& e = expected[k];
        SCOPED_TRACE(e.name);
        // A reference dynamic_cast throws std::bad_cast if an entry is not a Tbox_var; gtest
        // reports that as a failure of this test.
        const auto& var = dynamic_cast<const Tbox_var&>(v[k]);
        EXPECT_EQ(var.name, e.name);
        EXPECT_EQ(var.greek, e.greek);
        EXPECT_EQ(var.kind, e.kind);
        EXPECT_EQ(var.get_value(), e.value);
        // Only the boxed letters are tied to a form.
        EXPECT_EQ(var.form != nullptr, k >= 7);
        if (k < 7) {
            EXPECT_EQ(var.box, nullptr);
            EXPECT_EQ(var.range_low, e.low);
            EXPECT_EQ(var.range_high, e.high);
        } else {
            // Boxes are stacked one row apart. For 'c' (k = 9) the top is 56 + 2 * 18 = 92 and the
            // tag is 3; the eight tags run from 1 to 8, which is why next_tag ends at 9.
            ASSERT_NE(var.box, nullptr);
            EXPECT_EQ(var.box->left, 2);
            EXPECT_EQ(var.box->top, 56 + (k - 7) * 18);  // font height 14 + 4
            EXPECT_EQ(var.box->width, 2);
            EXPECT_EQ(var.box->height, 2);
            EXPECT_EQ(var.box->tag, k - 6);
            EXPECT_EQ(var.step, 1);
            EXPECT_EQ(var.factor, 2);
        }
    }
}

// Start-up adds two lines for the axes. Index 0 is the vertical line x = 0 and index 1 is the
// horizontal line y = 0x + 0. Both use aqua_pen, belong to the main window and are tied to no wire
// or point set.
TEST_F(StartUp, TheTwoAxisLines)
{
    start();
    const TForm2& f = *Form2;
    ASSERT_EQ(f.tangents.count(), 2);
    const Ttangent& y_axis = f.tangents[0];
    const Ttangent& x_axis = f.tangents[1];
    EXPECT_TRUE(y_axis.line.vertical);
    EXPECT_EQ(y_axis.line.x_const, 0);
    EXPECT_FALSE(x_axis.line.vertical);
    EXPECT_FALSE(x_axis.line.degenerate);
    EXPECT_EQ(x_axis.line.m, 0);
    EXPECT_EQ(x_axis.line.c, 0);
    for (const Ttangent* t : {&y_axis, &x_axis}) {
        EXPECT_EQ(t->pen, f.aqua_pen);
        EXPECT_EQ(t->wire, nullptr);
        EXPECT_EQ(t->pointset, nullptr);
        EXPECT_EQ(t->form, &f);
    }
    // Clipped to the view: the y axis from y -4 to 4, the x axis from x -6 to 6.
    EXPECT_EQ(y_axis.x1, 0);
    EXPECT_EQ(y_axis.x2, 0);
    // Only the span of each line is checked, not which end comes first.
    EXPECT_EQ(std::min(y_axis.y1, y_axis.y2), -4);
    EXPECT_EQ(std::max(y_axis.y1, y_axis.y2), 4);
    EXPECT_EQ(std::min(x_axis.x1, x_axis.x2), -6);
    EXPECT_EQ(std::max(x_axis.x1, x_axis.x2), 6);
    EXPECT_EQ(x_axis.y1, 0);
    // Making the axis lines must leave the maths error at zero.
    EXPECT_EQ(f.maths_error, 0);
}

// Called before start(), so first_free_page_number and page_file_name are static and need no
// windows. With no files, page 1 is free. With pages 1, 2 and 4 present the answer is 3, not 5, so
// gaps are filled. Start-up then records that number in page_number.
TEST_F(StartUp, SlidePageIsTheFirstWithoutAFile)
{
    EXPECT_EQ(TForm2::first_free_page_number(), 1);
    make_page(1);
    make_page(2);
    make_page(4);
    EXPECT_EQ(TForm2::first_free_page_number(), 3);
    EXPECT_EQ(TForm2::page_file_name(3), home.path() + "/Tallix95_pages/page3.tl2");
    start();
    EXPECT_EQ(Form2->page_number, 3);
}

// Changes fields covered by both reset routines, then checks which fields each one restores.
TEST_F(StartUp, ResetRoutinesRestoreTheirSettings)
{
    start();
    TForm2& f = *Form2;
    f.scan_interval = 3;
    f.integer_latitude = 0.1L;
    f.angle_in_degrees = true;
    f.keep_tangents = true;
    f.next_tag = 40;
    f.selected_var = 9;
    f.set_cursor(22);
    f.x_pi_scale = true;
    f.graph_pen.colour = platform::clLime;
    f.variable_digits = 3;
    f.axes_pen.width = 5;
    f.min_label_distance = 90;
    f.shading_spacing = 33;  // set at creation only

    // set_environment_defaults restores calculation and tool state, including tool_mode back to -2
    // after set_cursor(22). It returns next_tag to 1, although start-up leaves 9, and it leaves
    // pens untouched.
    f.set_environment_defaults();
    EXPECT_EQ(f.scan_interval, 10);
    EXPECT_EQ(f.integer_latitude, 0.3L);
    EXPECT_FALSE(f.angle_in_degrees);
    EXPECT_FALSE(f.keep_tangents);
    EXPECT_EQ(f.next_tag, 1);
    EXPECT_EQ(f.selected_var, -1);
    EXPECT_EQ(f.tool_mode, -2);
    EXPECT_FALSE(f.x_pi_scale);
    EXPECT_EQ(f.graph_pen.colour, platform::clLime);  // a display setting

    // setdefaults9 restores display settings: pen colour and width, digits and label distance.
    // Neither routine touches shading_spacing.
    f.setdefaults9();
    EXPECT_EQ(f.graph_pen.colour, platform::clRed);
    EXPECT_EQ(f.variable_digits, 8);
    EXPECT_EQ(f.axes_pen.width, 1);
    EXPECT_EQ(f.min_label_distance, 40);
    EXPECT_EQ(f.shading_spacing, 33);
}

// The reference binds straight to the main window as its Tevaluation_settings base, so a change
// made through Form2 is seen through it at once, with no copy.
TEST_F(StartUp, TheMainWindowIsTheFormulasEvaluationSettings)
{
    start();
    const Tevaluation_settings& settings = *Form2;
    Form2->angle_in_degrees = true;
    Form2->integer_latitude = 0.25L;
    EXPECT_TRUE(settings.angle_in_degrees);
    EXPECT_EQ(settings.integer_latitude, 0.25L);
}

// tool_cursor_name maps a tool slot to its cursor name, or null where a slot has none. The gaps
// tested are the default mode -2, 0, 28 and 37.
TEST_F(StartUp, ToolCursorSlots)
{
    struct Slot {
        int slot;
        const char* name;
    };
    const Slot slot_cases[] = {{1, "variable"},   {2, "zoomin"},      {4, "angle_1"},     {11, "area_2"},
                          {21, "solve_2"},   {22, "tangent"},    {24, "length_1"},   {27, "length_4"},
                          {29, "chalk"},     {30, "drag"},       {36, "shrink_chalk"}};
    for (const Slot& s : slot_cases) {
        SCOPED_TRACE(s.slot);
        ASSERT_NE(TForm2::tool_cursor_name(s.slot), nullptr);
        EXPECT_STREQ(TForm2::tool_cursor_name(s.slot), s.name);
    }
    for (int none : {-2, 0, 28, 37})
        EXPECT_EQ(TForm2::tool_cursor_name(none), nullptr) << none;
}

// ScriptedDialogs checks the question's text and answers it with the given result. Each script
// lives in its own scope so it ends before the next step. Answering No makes close() return false,
// keeps the window shown and emits no closed signal. Yes hides the window and emits closed exactly
// once.
TEST_F(StartUp, CloseQuestionNoKeepsTheWindowYesEndsTheProgram)
{
    start();
    Form2->show();
    // Counts emissions of closed, the signal that tells the program to end.
    QSignalSpy ended(Form2, &TForm2::closed);
    {
        support::ScriptedDialogs script;
        script.expect_question("Close Kurvex ?", platform::mrNo);
        EXPECT_FALSE(Form2->close());
    }
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(ended.count(), 0);
    {
        support::ScriptedDialogs script;
        script.expect_question("Close Kurvex ?", platform::mrYes);
        EXPECT_TRUE(Form2->close());
    }
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(ended.count(), 1);
}

// The splash, shown before start-up, must survive create_windows while the main window is hidden.
// The first show of the main window frees it and nulls Splashscreen. The window is 393 by 333, and
// its stored picture is 393 by 273.
TEST_F(StartUp, SplashIsFreedWhenTheMainWindowIsFirstShown)
{
    show_splash_window();
    ASSERT_NE(Splashscreen, nullptr);
    EXPECT_EQ(Splashscreen->size(), QSize(393, 333));
    start();
    EXPECT_NE(Splashscreen, nullptr);  // still there while the main window is hidden
    Form2->show();
    EXPECT_EQ(Splashscreen, nullptr);
    const QImage picture = TSplashscreen::splash_picture();
    EXPECT_EQ(picture.size(), QSize(393, 273));
}

// A document named on the command line is drawn once, by the first show,
// and the window shows at once what the earlier start-up showed after its
// queued paint: every graph, shading and label.
TEST_F(StartUp, ACommandLineDocumentFirstShowsAsBefore)
{
    const QString name = qEnvironmentVariable("KURVEX_TEST_DATA") + "/three_graphs.tl2";
    // Starts fresh windows and places them, optionally telling the main window to drop drawing
    // until it is first shown. It then loads the document and returns the picture as it stands
    // before any show. copy() detaches the result from later drawing.
    const auto started = [&](bool dropping) {
        start();
        place_windows();
        if (dropping)
            Form2->drop_drawing_until_shown();
        EXPECT_TRUE(load_command_line_document(*Form2, name));
        return Form2->image().copy();
    };
    // First run without dropping. The load draws at once, and showing plus processing queued
    // events gives the reference picture.
    const QImage drawn_by_load = started(false);
    Form2->show();
    QApplication::processEvents();
    const QImage earlier = Form2->image().copy();
    // Destroyed so that the second run starts from null handles, as at program start.
    destroy_windows();

    // Second run with dropping. The picture before show must differ from the first run's
    // (image_difference gives an empty string only when the images match), which shows the load's
    // drawing was dropped.
    const QImage left_undrawn = started(true);
    EXPECT_NE(support::image_difference(left_undrawn, drawn_by_load), "") << "the load drew nothing to drop";
    Form2->show();
    // The first show alone must already give the reference picture, and neither queued events nor
    // a forced repaint may change it afterwards.
    EXPECT_EQ(support::image_difference(Form2->image(), earlier), "");
    QApplication::processEvents();
    EXPECT_EQ(support::image_difference(Form2->image(), earlier), "");
    Form2->repaint_now();
    EXPECT_EQ(support::image_difference(Form2->image(), earlier), "");
}

// The splash picture's design, from which the stored picture was made (saved
// pixel for pixel as resources/splash.ppm).
QImage splash_picture_drawn()
{
    constexpr int width = TSplashscreen::client_width, height = TSplashscreen::picture_height;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A sky gradient from dark blue at the top to lighter blue at the bottom, overlaid by a faint
    // 20-pixel grid in translucent white.
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(16, 40, 96));
    sky.setColorAt(1, QColor(40, 110, 170));
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int x = 0; x < width; x += 20)
        p.drawLine(x, 0, x, height);
    for (int y = 0; y < height; y += 20)
        p.drawLine(0, y, width, y);
    // The origin is centred across and 20 pixels below the middle; the axes leave a 10-pixel
    // margin at each end.
    const int ox = width / 2, oy = height / 2 + 20;
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.drawLine(10, oy, width - 10, oy);
    p.drawLine(ox, 10, ox, height - 10);
    QPainterPath wave, parabola;
    // For each pixel column from 10 to width - 10, u is the distance from the origin in units of
    // 30 pixels. The wave sits 40 sin u above the x axis, and the parabola rises 6u² from a vertex
    // 90 pixels below it. At x = ox + 30 (u = 1): the wave is at oy - 33.7 and the parabola at oy
    // + 84.
    for (int x = 10; x <= width - 10; ++x) {
        const double u = (x - ox) / 30.0;
        const QPointF w(x, oy - 40.0 * std::sin(u)), b(x, oy - 6.0 * (u * u) + 90.0);
        // The first column starts each path; the later ones extend it.
        if (x == 10) {
            wave.moveTo(w);
            parabola.moveTo(b);
        } else {
            wave.lineTo(w);
            parabola.lineTo(b);
        }
    }
    p.setPen(QPen(QColor(255, 90, 70), 3));
    p.drawPath(wave);
    p.setPen(QPen(QColor(120, 230, 120), 3));
    p.drawPath(parabola);
    // The exact pixel match in the next test depends on this font and this renderer producing the
    // same glyphs as when the stored picture was made.
    QFont title("Liberation Serif");
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 14, width, 70), Qt::AlignHCenter | Qt::AlignVCenter, "Kurvex");
    return image;
}

// Any single pixel that differs between the stored picture and the drawing fails the test.
TEST_F(StartUp, StoredSplashPictureIsItsDesign)
{
    const QImage picture = TSplashscreen::splash_picture();
    const QImage whole = splash_picture_drawn();
    ASSERT_EQ(picture.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += picture.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// --- windows made at their first use ------------------------------------------

template <class T>
int windows_of_class()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<T*>(w) != nullptr;
    return n;
}

// quickhelp, Scatter2Form, edit_form and the other handles make their window when first converted
// or dereferenced, and made() tells whether that has happened. Before start-up the conversion
// yields null, and after start-up and placement none of these is made yet.
TEST_F(StartUp, WindowsBesidesTheMainWindowAreMadeAtTheirFirstUse)
{
    EXPECT_EQ(static_cast<Tquickhelp*>(quickhelp), nullptr);  // nothing before start-up
    start();
    place_windows();
    EXPECT_FALSE(quickhelp.made());
    EXPECT_FALSE(Scatter2Form.made());
    EXPECT_FALSE(edit_form.made());
    EXPECT_EQ(windows_of_class<Tquickhelp>(), 0);

    // This conversion is the first use, so it makes exactly one hidden help window.
    Tquickhelp* help = quickhelp;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(quickhelp.made());
    EXPECT_EQ(quickhelp.operator->(), help);  // the same window at every use
    EXPECT_EQ(&*quickhelp, help);
    EXPECT_EQ(windows_of_class<Tquickhelp>(), 1);
    EXPECT_EQ(help->windowTitle(), "Quick Help");
    EXPECT_FALSE(help->isVisible());

    // Made after placement, a window still takes its place and its designed size.
    EXPECT_EQ(SVGForm->pos(), QPoint(svg_window_left, svg_window_top));
    EXPECT_EQ(SVGForm->size(), QSize(806, 675));
    // Both password windows are centred on the primary screen's available area: their top-left is
    // its centre minus half their own size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* centred : {static_cast<QWidget*>(passwordform), static_cast<QWidget*>(setpassform)})
        EXPECT_EQ(centred->pos(), screen.center() - QPoint(centred->width() / 2, centred->height() / 2));
    // The formula entry window is set up as it is made.
    EXPECT_NE(edit_form->image_surface, nullptr);
}

// Two runs must agree on class, caption, size and place. In the first, windows_in_order makes each
// window only after place_windows has run. In the second, every window is made before placement.
// So placement must reach windows made later as well.
TEST_F(StartUp, WindowsMadeLaterAreThoseMadeAtOnce)
{
    // Made at start-up order by order, or each at its first use: the same
    // classes, captions, sizes and places.
    start();
    place_windows();
    struct Seen {
        QString class_name, caption;
        QSize size;
        QPoint place;
    };
    std::vector<Seen> first_use;
    for (QWidget* w : windows_in_order())
        first_use.push_back({w->metaObject()->className(), w->windowTitle(), w->size(), w->pos()});
    destroy_windows();
    start();
    const std::vector<QWidget*> made_at_once = windows_in_order();
    place_windows();
    ASSERT_EQ(made_at_once.size(), first_use.size());
    for (std::size_t i = 0; i < made_at_once.size(); ++i) {
        SCOPED_TRACE(first_use[i].class_name.toStdString());
        EXPECT_EQ(made_at_once[i]->metaObject()->className(), first_use[i].class_name);
        EXPECT_EQ(made_at_once[i]->windowTitle(), first_use[i].caption);
        EXPECT_EQ(made_at_once[i]->size(), first_use[i].size);
        EXPECT_EQ(made_at_once[i]->pos(), first_use[i].place);
    }
}

// Assigning a pointer makes the handle stand in for its window. Assigning null leaves the handle
// null, and later reads must not make a window, so made() stays false. Null is assigned while own
// is still alive, so the handle never holds a pointer to a destroyed window.
TEST_F(StartUp, AnAssignedWindowStandsInAndNoneIsMadeAfterNull)
{
    start();
    Ttextbox own;
    textbox = &own;
    EXPECT_EQ(static_cast<Ttextbox*>(textbox), &own);
    textbox = nullptr;
    EXPECT_EQ(static_cast<Ttextbox*>(textbox), nullptr);
    EXPECT_FALSE(textbox.made());
    EXPECT_EQ(windows_of_class<Ttextbox>(), 1);  // only the test's own
}

// A shown window is deleted, not just hidden, since the QPointer becomes null. Afterwards every
// handle reads null without making a new window.
TEST_F(StartUp, DestroyingLeavesEveryWindowNullAndMakesNone)
{
    start();
    Form12->show();
    QPointer<QWidget> transformation = Form12.get();
    destroy_windows();
    EXPECT_TRUE(transformation.isNull());
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(static_cast<TForm12*>(Form12), nullptr);
    EXPECT_EQ(static_cast<TAboutbox*>(Aboutbox), nullptr);
    EXPECT_EQ(windows_of_class<TAboutbox>(), 0);
}

// Panels are numbered 0 to 2, and panel 0 starts with the program's caption. Writing to panel 3 is
// ignored, and reading it gives an empty string.
TEST_F(StartUp, StatusBarHasThreePanels)
{
    start();
    EXPECT_EQ(Form2->status_text(0), "Kurvex");
    Form2->set_status_text(2, "(3,4)");
    EXPECT_EQ(Form2->status_text(2), "(3,4)");
    EXPECT_EQ(Form2->status_text(1), "");
    Form2->set_status_text(3, "ignored");
    EXPECT_EQ(Form2->status_text(3), "");
}

// AppIdle runs one stage of idle work per call and returns true while stages remain. The loop is
// capped at 20 calls, so an endless handler fails the test instead of hanging it. After seven
// stages the call returns false. A repaint request restarts the stages: the call that sees it
// clears the flag and leaves idle_stage at 1.
TEST_F(StartUp, IdleStagesRunToSevenAndARepaintRequestRestartsThem)
{
    start();
    TForm2& f = *Form2;
    EXPECT_EQ(f.idle_stage, 0);
    int calls = 0;
    while (f.AppIdle() && calls < 20)
        ++calls;
    EXPECT_EQ(f.idle_stage, 7);
    EXPECT_FALSE(f.AppIdle());
    EXPECT_EQ(f.idle_stage, 7);
    f.repaint_requested = true;
    EXPECT_TRUE(f.AppIdle());
    EXPECT_FALSE(f.repaint_requested);
    EXPECT_EQ(f.idle_stage, 1);

    // The exact coordinates follow the tool mode; the initial-conditions and
    // range-of-t buttons follow the current graphs.
    struct ModeCase {
        int mode;
        bool exact;
    };
    // Modes 5, 15, 20 and 22 enable the exact-mouse button and Edit4, while -2, 6, 21 and 29
    // disable them. Each set_cursor is followed by AppIdle, where the enabling is applied.
    for (const ModeCase& c : {ModeCase{-2, false}, ModeCase{5, true}, ModeCase{6, false}, ModeCase{15, true},
                              ModeCase{20, true}, ModeCase{21, false}, ModeCase{22, true}, ModeCase{29, false}}) {
        f.set_cursor(c.mode);
        f.AppIdle();
        EXPECT_EQ(f.exactmousebutton->isEnabled(), c.exact) << c.mode;
        EXPECT_EQ(f.Edit4->isEnabled(), c.exact) << c.mode;
    }
    // With no graphs loaded, both of these graph-dependent buttons stay disabled.
    EXPECT_FALSE(f.x0y0btn->isEnabled());
    EXPECT_FALSE(f.SpeedButton31->isEnabled());
}

// --- command line -------------------------------------------------------------

TEST(CommandLine, ArgumentsJoinedBySingleBlanks)
{
    // command_line_document joins the arguments with single blanks, so a file name split at a
    // blank is rebuilt; no arguments give an empty name.
    struct Case {
        QStringList arguments;
        QString name;
    };
    const Case cases[] = {
        {{}, ""},
        {{"graph.tl2"}, "graph.tl2"},
        {{"my", "graph.tl2"}, "my graph.tl2"},
        {{"a", "b", "c.tl1"}, "a b c.tl1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(command_line_document(c.arguments), c.name) << c.arguments.join('|').toStdString();
}

// With argc 0, whether argv is an empty vector or null, Tprogram_arguments supplies argc 1 and a
// null-terminated argv whose first entry is the program's name. Otherwise it keeps the given argc
// and the very argv pointer.
TEST(CommandLine, AnEmptyArgumentVectorGetsTheProgramsName)
{
    // Started with argc 0: the application object still gets a name first,
    // and no document is named.
    char* none[] = {nullptr};
    const Tprogram_arguments empty(0, none);
    ASSERT_EQ(empty.argc, 1);
    ASSERT_NE(empty.argv[0], nullptr);
    EXPECT_STREQ(empty.argv[0], "kurvex");
    EXPECT_EQ(empty.argv[1], nullptr);
    const Tprogram_arguments missing(0, nullptr);
    EXPECT_EQ(missing.argc, 1);
    EXPECT_STREQ(missing.argv[0], "kurvex");
    // A vector that has the name is handed on as it is.
    char program[] = "/usr/bin/kurvex", file[] = "graph.tl2";
    char* given[] = {program, file, nullptr};
    const Tprogram_arguments usual(2, given);
    EXPECT_EQ(usual.argc, 2);
    EXPECT_EQ(usual.argv, given);

    // document_arguments drops the first entry, the program's name, and returns the rest; an empty
    // or name-only list gives an empty result.
    EXPECT_EQ(document_arguments({}), QStringList{});
    EXPECT_EQ(document_arguments({"kurvex"}), QStringList{});
    EXPECT_EQ(document_arguments({"kurvex", "my", "graph.tl2"}), (QStringList{"my", "graph.tl2"}));
    EXPECT_EQ(command_line_document(document_arguments({})), "");
}

// document_reader_for ignores trailing blanks and then matches the extension exactly: .tl2 picks
// the current reader and .tl1 the older one. A different letter case, another extension, no dot,
// or text after the extension gives none.
TEST(CommandLine, ExtensionChoosesTheReaderCaseSensitively)
{
    struct Case {
        const char* name;
        DocumentReader reader;
    };
    const Case cases[] = {
        {"graph.tl2", DocumentReader::current}, {"graph.tl1", DocumentReader::older},
        {"graph.tl2  ", DocumentReader::current}, {"my graph.tl1 ", DocumentReader::older},
        {"graph.TL2", DocumentReader::none},    {"graph.Tl1", DocumentReader::none},
        {"graph.txt", DocumentReader::none},    {"", DocumentReader::none},
        {"tl2", DocumentReader::none},          {"graph.tl2.bak", DocumentReader::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(document_reader_for(c.name), c.reader) << c.name;
}

} // namespace
