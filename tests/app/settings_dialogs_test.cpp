// The environment variables and display options dialogs, worked through their
// own controls while the menu commands show them.

#include "app/display_options_dialog.h"
#include "app/environment_dialog.h"
#include "app/pointset.h"
#include "app/radio_group.h"
#include "app/axes_dialog.h"
#include "formula/formula.h"
#include "main_window_fixture.h"
#include "mathlib/colours.h"
#include "mathlib/maths95.h"
#include "platform/colour_grid.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Replaces the edit's text as a user typing would.
void type(QLineEdit* edit, const QString& text)
{
    // Selecting all and pressing backspace clears the field, so keyClicks replaces the text
    // instead of appending. Real keystrokes also fire the edit's typing signals, which setText
    // would not.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void enter(QWidget* field)
{
    // The focus-in event goes straight to the control, so its explanation handler runs even when
    // the dialog is not the active window.
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &event);
}

void pick(Tradio_group* group, int item)
{
    // Clicking the button runs the group's click handlers instead of only setting its checked
    // state.
    group->button(item)->click();
}

} // namespace

class SettingsDialogs : public support::MainWindowTest {
protected:
    using EnvWork = std::function<void(TEnvironmentForm&)>;
    using DisplayWork = std::function<void(TDisplayOptionsForm&)>;

    // Runs the menu command; work acts on the shown dialog, which is
    // cancelled unless work ends it.
    void environment(support::ScriptedDialogs& script, EnvWork work)
    {
        // mrCancel is the result used when work leaves the dialog open. EnvirementVariables1 is
        // the menu command that shows this dialog.
        script.expect_modal(
            "EnvironmentForm", [work](QWidget& w) { work(static_cast<TEnvironmentForm&>(w)); }, platform::mrCancel);
        form->EnvirementVariables1->trigger();
    }
    // Uses a script of its own for callers that do not need to inspect information boxes
    // afterwards.
    void environment(EnvWork work)
    {
        support::ScriptedDialogs script;
        environment(script, std::move(work));
    }
    void display(support::ScriptedDialogs& script, DisplayWork work)
    {
        script.expect_modal(
            "DisplayOptionsForm", [work](QWidget& w) { work(static_cast<TDisplayOptionsForm&>(w)); },
            platform::mrCancel);
        // Tangentslinestyle1 is the command that opens the display options dialog.
        form->Tangentslinestyle1->trigger();
    }
    void display(DisplayWork work)
    {
        support::ScriptedDialogs script;
        display(script, std::move(work));
    }

    // Whether running the command recomputed the graph: the view is moved
    // without recomputing first, so only a recalculation moves the samples.
    bool recalculates(const std::function<void()>& run)
    {
        // The check reads the first graph's samples, so one graph has to exist.
        if (form->pointsets.count() == 0)
            new_equation("y=x");
        // Shifting both ends of the x range by 1 and redrawing the axes leaves the stored samples
        // at the old range. Only a recalculation can then change the first x sample, for example
        // from -10 to -9.
        form->x_min += 1;
        form->x_max += 1;
        form->out_axes();
        const extended before = (*form->pointsets[0].x_values)[0];
        run();
        return (*form->pointsets[0].x_values)[0] != before;
    }

    // AxesForm may not have been created yet; in that case there is no label to read.
    static QLabel* polar_label() { return AxesForm ? AxesForm->findChild<QLabel*>("Label9") : nullptr; }
};

// ---- Environment variables ---------------------------------------------------------------

TEST_F(SettingsDialogs, EnvironmentLoadsTheMainWindowsFields)
{
    form->scan_interval = 7;
    form->implicit_step_length = 2.5L;
    form->integer_latitude = 0.123456L;
    form->loop_latitude = 1.0L / 3;
    form->de_method = 1;
    form->check_loops = true;
    form->frequency_bar_spacing = 12;
    environment([](TEnvironmentForm& d) {
        EXPECT_EQ(d.Edit1->text(), "7");
        EXPECT_EQ(d.Edit4->text(), "2.5");
        // The integer latitude is shown to three decimals (0.123456 appears as "0.123"), while the
        // loop latitude shows fifteen digits of 1/3.
        EXPECT_EQ(d.Edit2->text(), "0.123");
        EXPECT_EQ(d.Edit7->text(), "0.333333333333333");
        EXPECT_EQ(d.RadioGroup2->item_index(), 1);
        EXPECT_EQ(d.RadioGroup1->item_index(), 0);
        EXPECT_TRUE(d.CheckBox1->isChecked());
        EXPECT_EQ(d.Edit10->text(), "12");
        // The explanation memo starts out empty.
        EXPECT_TRUE(d.Memo1->toPlainText().isEmpty());
    });
}

TEST_F(SettingsDialogs, AngleUnitConvertsThePolarRangeAndRelabelsTheAxesDialog)
{
    form->angle_in_degrees = false;
    form->theta_min = 0;
    form->theta_max = 2 * extended_pi;
    environment([](TEnvironmentForm& d) {
        // Item 1 of RadioGroup1 selects degrees, as the following assertion shows.
        pick(d.RadioGroup1, 1);
        d.BitBtn1->click();
    });
    EXPECT_TRUE(form->angle_in_degrees);
    EXPECT_NEAR(double(form->theta_min), 0, 1e-12);
    // The polar range is converted with the unit, so 2π radians becomes 360.
    EXPECT_NEAR(double(form->theta_max), 360, 1e-12);
    ASSERT_NE(polar_label(), nullptr);
    EXPECT_EQ(polar_label()->text(), "Polar coordinates (degrees)");

    environment([](TEnvironmentForm& d) {
        pick(d.RadioGroup1, 0);
        d.BitBtn1->click();
    });
    EXPECT_FALSE(form->angle_in_degrees);
    EXPECT_NEAR(double(form->theta_max), double(2 * extended_pi), 1e-12);
    ASSERT_NE(polar_label(), nullptr);
    EXPECT_EQ(polar_label()->text(), "Polar coordinates (radians)");
}

TEST_F(SettingsDialogs, ScanningIntervalThatIsNotANumberStopsTheWriteAndCloses)
{
    // Radians are set first so the later assertion can show the unit change was written before the
    // bad field stopped the write.
    form->angle_in_degrees = false;
    const std::int32_t scan = form->scan_interval;
    const std::int32_t implicit_scan = form->implicit_scan_interval;
    const std::int32_t size = form->array_initial_size;
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    environment(script, [](TEnvironmentForm& d) {
        pick(d.RadioGroup1, 1);
        type(d.Edit1, "abc");
        type(d.Edit3, "9");
        type(d.Edit8, "500");
        d.BitBtn1->click();
    });
    // A single information box, number 601, reports the failure, with "-" as its more-info text.
    ASSERT_EQ(script.information_box_numbers(), std::vector<int>{601});
    EXPECT_EQ(script.information_boxes().back().more_info, "-");
    EXPECT_EQ(script.information_boxes().back().message, "Error occured updating main window values");
    // The angle unit is written before the scanning interval is read. Fields after the bad one,
    // such as the implicit scan and the array size, keep their old values.
    EXPECT_TRUE(form->angle_in_degrees);
    EXPECT_EQ(form->scan_interval, scan);
    EXPECT_EQ(form->implicit_scan_interval, implicit_scan);
    EXPECT_EQ(form->array_initial_size, size);
    // The dialog closes even though the write stopped part way.
    EXPECT_FALSE(EnvironmentForm->isVisible());
}

TEST_F(SettingsDialogs, EnvironmentControlsThatSetTheSettingsFlag)
{
    struct Case {
        const char* name;
        std::function<void(TEnvironmentForm&)> act;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](TEnvironmentForm&) {}, false},
        {"scanning interval", [](TEnvironmentForm& d) { type(d.Edit1, "3"); }, true},
        {"integer latitude", [](TEnvironmentForm& d) { type(d.Edit2, "0.2"); }, true},
        {"implicit scan", [](TEnvironmentForm& d) { type(d.Edit3, "3"); }, true},
        {"implicit step", [](TEnvironmentForm& d) { type(d.Edit4, "3"); }, true},
        {"swap parameter", [](TEnvironmentForm& d) { type(d.Edit5, "3"); }, true},
        {"d.e. step", [](TEnvironmentForm& d) { type(d.Edit6, "3"); }, true},
        {"loop latitude", [](TEnvironmentForm& d) { type(d.Edit7, "3"); }, true},
        {"initial size", [](TEnvironmentForm& d) { type(d.Edit8, "300"); }, false},
        {"increment", [](TEnvironmentForm& d) { type(d.Edit9, "300"); }, false},
        {"bar spacing", [](TEnvironmentForm& d) { type(d.Edit10, "30"); }, false},
        {"angle units", [](TEnvironmentForm& d) { pick(d.RadioGroup1, 1); }, true},
        {"method", [](TEnvironmentForm& d) { pick(d.RadioGroup2, 0); }, true},
        {"loop check", [](TEnvironmentForm& d) { d.CheckBox1->click(); }, true},
        {"explain", [](TEnvironmentForm& d) { d.Explain->click(); }, false},
        {"page", [](TEnvironmentForm& d) { d.PageControl1->setCurrentIndex(2); }, false},
    };
    // Edit5 is enabled only under method 2, as the method test shows, so typing in it would
    // otherwise have no effect.
    form->de_method = 2; // the swap parameter can be edited
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at true means a case expecting no change fails if the dialog work never ran.
        bool flag = true;
        environment([&](TEnvironmentForm& d) {
            // Each opening starts with the flag clear.
            EXPECT_FALSE(form->settings_changed);
            c.act(d);
            flag = form->settings_changed;
        });
        EXPECT_EQ(flag, c.changed);
    }
}

TEST_F(SettingsDialogs, UntouchedDialogsLeaveTheFlagClearAndRecalculateNothing)
{
    // The second entry closes without touching anything, so the default mrCancel ends the dialog.
    const std::function<void(QPushButton*)> close_with[] = {[](QPushButton* ok) { ok->click(); },
                                                            [](QPushButton*) {}};
    for (const auto& close : close_with) {
        // An untouched dialog, whether confirmed or cancelled, neither recalculates nor sets the
        // settings flag.
        EXPECT_FALSE(recalculates([&] { environment([&](TEnvironmentForm& d) { close(d.BitBtn1); }); }));
        EXPECT_FALSE(form->settings_changed);
        EXPECT_FALSE(recalculates([&] { display([&](TDisplayOptionsForm& d) { close(d.BitBtn1); }); }));
        EXPECT_FALSE(form->settings_changed);
    }
    // Changing the scanning interval and confirming does recalculate, which shows the helper can
    // detect a recalculation.
    EXPECT_TRUE(recalculates([&] {
        environment([](TEnvironmentForm& d) {
            type(d.Edit1, "4");
            d.BitBtn1->click();
        });
    }));
}

TEST_F(SettingsDialogs, ExplainShowsAndHidesTheExplanation)
{
    environment([](TEnvironmentForm& d) {
        EXPECT_TRUE(d.Memo1->isHidden());
        // Showing the explanation makes the dialog 101 pixels taller, from 303 to 404.
        EXPECT_EQ(d.height(), 303);
        d.Explain->click();
        EXPECT_FALSE(d.Memo1->isHidden());
        EXPECT_EQ(d.height(), 404);
        EXPECT_EQ(d.Explain->text(), "Don\"t explain");
        d.Explain->click();
        EXPECT_TRUE(d.Memo1->isHidden());
        EXPECT_EQ(d.height(), 303);
        EXPECT_EQ(d.Explain->text(), "Explain...");
    });
}

TEST_F(SettingsDialogs, EnteringAFieldExplainsIt)
{
    // Only the two array fields, Edit8 and Edit9, append this note to their explanations.
    const QString array_note = "\nChanging this value does not effect equations already entered.";
    struct Case {
        const char* name;
        // A pointer to member lets one table address each edit of whichever dialog instance is
        // shown.
        QLineEdit* TEnvironmentForm::*field;
        QString text;
    };
    const Case cases[] = {
        {"Edit1", &TEnvironmentForm::Edit1,
         "Scanning interval for line searches - this is the initial interval measured roughly in pixels which "
         "Kurvex scans a line to find the closest point."},
        {"Edit3", &TEnvironmentForm::Edit3,
         "Implicit equation initial scan - this is the size in pixels of the grid Kurvex scans to find solution to "
         "implicit equations"},
        {"Edit4", &TEnvironmentForm::Edit4,
         "Implicit equation step length - this is length of the line in pixels drawn on each iteration of the "
         "implicit equation routine"},
        {"Edit2", &TEnvironmentForm::Edit2,
         "Integer rounding latitude - this is the latitude allowed by function such as Int and nCr which require "
         "integer values before they will reject a value as not being an integer."},
        {"Edit6", &TEnvironmentForm::Edit6,
         "Differential equation step length - this is length of the line in pixels drawn on each iteration of the "
         "differential equation routine"},
        {"Edit5", &TEnvironmentForm::Edit5,
         "The swap parameter is used in the intelligent swapping method. It is the gradient above which Kurvex "
         "will swap from Runge-Kutta to Euler"},
        {"Edit7", &TEnvironmentForm::Edit7,
         "Loop latitude - this value helps Kurvex determine whether it has found a closed loop or not. If the "
         "current point lies within loop latitude*step length of the first point then Kurvex will assume it has "
         "found a closed loop. It only applies to differential equations where accuracy can deteriorate over a "
         "curve."},
        {"Edit8", &TEnvironmentForm::Edit8,
         "Inital array size for storing graphs points. If this size is exceeded when drawing the graph of an "
         "implicit equation or a differential equation then you will be prompted if you wish to increase the "
         "array size."
             + array_note},
        {"Edit9", &TEnvironmentForm::Edit9,
         "Amount by which arrays increase in size when full, should you wish to continue plotting the graph."
             + array_note},
    };
    environment([&](TEnvironmentForm& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            enter(d.*(c.field));
            EXPECT_EQ(d.Memo1->toPlainText(), c.text);
        }
        // Radio buttons explain themselves on focus just as the edits do.
        enter(d.RadioGroup1->button(0));
        EXPECT_EQ(d.Memo1->toPlainText(), "Angle measure used by trigonometry functions");
        // Changing page clears the explanation.
        d.PageControl1->setCurrentIndex(1);
        EXPECT_TRUE(d.Memo1->toPlainText().isEmpty());
    });
}

TEST_F(SettingsDialogs, MethodExplanationAndSwapParameterFollowTheMethod)
{
    // Under method 0 the swap parameter starts disabled. It is enabled only while item 2 is
    // chosen.
    form->de_method = 0;
    environment([](TEnvironmentForm& d) {
        EXPECT_FALSE(d.Edit5->isEnabled());
        enter(d.RadioGroup2->button(0));
        EXPECT_EQ(d.Memo1->toPlainText(),
                  "Single step Euler method - this method is simple and robust but not the most accurate.");
        pick(d.RadioGroup2, 2);
        EXPECT_TRUE(d.Edit5->isEnabled());
        EXPECT_EQ(d.Memo1->toPlainText(),
                  "Intelligent swapping method - this method only applies to second order differential equations. "
                  "This method combines the two methods above. Kurvex swaps from Runge-Kutta to Euler when the "
                  "gradient exceeds the value set by the swap parameter.");
        pick(d.RadioGroup2, 1);
        EXPECT_FALSE(d.Edit5->isEnabled());
        EXPECT_EQ(d.Memo1->toPlainText(),
                  "Runge-Kutta method - this method is much more accurate but can suffer stability problems when a "
                  "curve has rapidly changing steep gradients.");
        d.BitBtn1->click();
    });
    // Confirming writes the item that was picked last.
    EXPECT_EQ(form->de_method, 1);
}

TEST_F(SettingsDialogs, LoopNoteFollowsTheCheckBox)
{
    const QString on = "Kurvex will prompt you if you wish to stop when it finds a closed loop in either the "
                       "Parametric equations or the Polar coordinates routine.";
    const QString off = "WARNING: Switching this off may mean that some curves overlap themselves which will cause "
                        "problems in the area and length routines.";
    form->check_loops = false;
    environment([&](TEnvironmentForm& d) {
        // The second memo is filled on opening from check_loops, not only when the box is clicked.
        EXPECT_EQ(d.Memo2->toPlainText(), off);
        d.CheckBox1->click();
        EXPECT_EQ(d.Memo2->toPlainText(), on);
        d.BitBtn1->click();
    });
    EXPECT_TRUE(form->check_loops);
    environment([&](TEnvironmentForm& d) {
        EXPECT_EQ(d.Memo2->toPlainText(), on);
        d.CheckBox1->click();
        EXPECT_EQ(d.Memo2->toPlainText(), off);
    });
    // The second dialog was cancelled, so unchecking the box there leaves the stored value true.
    EXPECT_TRUE(form->check_loops); // cancelled
}

// Every field in the order OK writes it, with a new valid value each.
TEST_F(SettingsDialogs, FieldsOutsideTheirBoundsAreRefusedByName)
{
    struct Field {
        // Each entry pairs an edit with a valid new value, a reader for the matching main-window
        // field, and the number that value should store.
        QLineEdit* TEnvironmentForm::*edit;
        QString value;
        std::function<double(const TForm2&)> read;
        double written;
    };
    const std::vector<Field> order = {
        {&TEnvironmentForm::Edit1, "3", [](const TForm2& f) { return f.scan_interval; }, 3},
        {&TEnvironmentForm::Edit3, "4", [](const TForm2& f) { return f.implicit_scan_interval; }, 4},
        {&TEnvironmentForm::Edit4, "1.5", [](const TForm2& f) { return double(f.implicit_step_length); }, 1.5},
        {&TEnvironmentForm::Edit6, "2.5", [](const TForm2& f) { return double(f.de_step_length); }, 2.5},
        {&TEnvironmentForm::Edit5, "0.5", [](const TForm2& f) { return double(f.swap_parameter); }, 0.5},
        {&TEnvironmentForm::Edit2, "0.25", [](const TForm2& f) { return double(f.integer_latitude); }, 0.25},
        {&TEnvironmentForm::Edit7, "3.5", [](const TForm2& f) { return double(f.loop_latitude); }, 3.5},
        {&TEnvironmentForm::Edit8, "333", [](const TForm2& f) { return f.array_initial_size; }, 333},
        {&TEnvironmentForm::Edit9, "44", [](const TForm2& f) { return f.array_increment; }, 44},
        {&TEnvironmentForm::Edit10, "17", [](const TForm2& f) { return f.frequency_bar_spacing; }, 17},
    };
    struct Case {
        int field; // index into order
        QString text;
        const char* refusal; // empty: accepted
    };
    // Both ends of the array size range, 21 and 64000, are accepted. One step outside either end
    // is refused.
    const Case cases[] = {
        {7, "0", "Initial array size must be a whole number from 21 to 64000"},
        {7, "20", "Initial array size must be a whole number from 21 to 64000"},
        {7, "21", ""},
        {7, "64000", ""},
        {7, "64001", "Initial array size must be a whole number from 21 to 64000"},
        {8, "0", "Array increment must be a whole number from 1 to 64000"},
        {0, "0", "Scanning interval for line searches must be a whole number of at least 1"},
        {0, "-1", "Scanning interval for line searches must be a whole number of at least 1"},
        {1, "0", "Implicit equation scanning interval must be a whole number of at least 1"},
        {1, "-1", "Implicit equation scanning interval must be a whole number of at least 1"},
        {2, "0", "Implicit equation step length must be greater than 0"},
        {3, "0", "Differential equation step length must be greater than 0"},
        {6, "0", "Loop latitude must be greater than 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + " in field " + QString::number(c.field)).toStdString());
        // Defaults are restored so that each case compares against known old values.
        form->set_environment_defaults();
        form->de_method = 2; // the swap parameter can be edited
        std::vector<double> old;
        for (const Field& f : order)
            old.push_back(f.read(*form));
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        environment(script, [&](TEnvironmentForm& d) {
            // Every field is first given a valid value; then the field under test is overwritten
            // with the case's text.
            for (const Field& f : order)
                type(d.*(f.edit), f.value);
            type(d.*(order[c.field].edit), c.text);
            d.BitBtn1->click();
        });
        EXPECT_FALSE(EnvironmentForm->isVisible());
        const bool refused = *c.refusal != '\0';
        if (refused) {
            // A refusal always appears as box 601, with the field's rule as its more-info text.
            ASSERT_EQ(script.information_box_numbers(), std::vector<int>{601});
            EXPECT_EQ(script.information_boxes()[0].more_info, c.refusal);
        } else {
            EXPECT_TRUE(script.information_boxes().empty());
            EXPECT_EQ(order[c.field].read(*form), c.text.toDouble());
        }
        for (int i = 0; i < static_cast<int>(order.size()); ++i) {
            if (i == c.field)
                continue;
            // Refusal stops the write at the refused field. For a refusal in field 7, fields 0 to
            // 6 hold their new values and fields 8 and 9 keep their old ones.
            const bool written = !refused || i < c.field;
            EXPECT_EQ(order[i].read(*form), written ? order[i].written : old[i]) << "field " << i;
        }
    }
}

// ---- Display options -----------------------------------------------------------------------

TEST_F(SettingsDialogs, DisplayNumbersAreClampedIntoTheirRanges)
{
    // Two graphs let the base-size check below cover more than one formula.
    new_equation("y=x");
    new_equation("y=2x");
    struct Case {
        QLineEdit* TDisplayOptionsForm::*edit;
        const char* text;
        std::function<int(const TForm2&)> read;
        int stored;
    };
    // Limits shown here: pen widths 1 to 10, chalk up to 20, shading spacing up to 80, formula
    // font at least 12, variable font at least 10, length font up to 80, digits 1 to 17, label
    // distance 5 to 1000.
    const Case cases[] = {
        {&TDisplayOptionsForm::Edit1, "0", [](const TForm2& f) { return f.graph_pen.width; }, 1},
        {&TDisplayOptionsForm::Edit1, "25", [](const TForm2& f) { return f.graph_pen.width; }, 10},
        {&TDisplayOptionsForm::Edit2, "25", [](const TForm2& f) { return f.tangent_pen.width; }, 10},
        {&TDisplayOptionsForm::Edit3, "0", [](const TForm2& f) { return f.tangent_field_pen.width; }, 1},
        {&TDisplayOptionsForm::Edit10, "25", [](const TForm2& f) { return f.shape_pen.width; }, 10},
        {&TDisplayOptionsForm::Edit11, "25", [](const TForm2& f) { return f.chalk_pen.width; }, 20},
        {&TDisplayOptionsForm::Edit8, "0", [](const TForm2& f) { return f.axes_pen.width; }, 1},
        {&TDisplayOptionsForm::Edit12, "100", [](const TForm2& f) { return f.shading_spacing; }, 80},
        {&TDisplayOptionsForm::Edit4, "0", [](const TForm2& f) { return f.tangent_field_spacing; }, 1},
        {&TDisplayOptionsForm::Edit5, "5", [](const TForm2& f) { return f.formula_font_height; }, 12},
        {&TDisplayOptionsForm::Edit6, "5", [](const TForm2& f) { return f.variable_font_height; }, 10},
        {&TDisplayOptionsForm::Edit17, "99", [](const TForm2& f) { return f.length_font_height; }, 80},
        {&TDisplayOptionsForm::Edit13, "0", [](const TForm2& f) { return f.variable_digits; }, 1},
        {&TDisplayOptionsForm::Edit20, "18", [](const TForm2& f) { return f.length_digits; }, 17},
        {&TDisplayOptionsForm::Edit9, "2000", [](const TForm2& f) { return f.min_label_distance; }, 1000},
        {&TDisplayOptionsForm::Edit9, "2", [](const TForm2& f) { return f.min_label_distance; }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        display([&](TDisplayOptionsForm& d) {
            type(d.*(c.edit), c.text);
            d.BitBtn1->click();
        });
        EXPECT_EQ(c.read(*form), c.stored);
    }
    // Every existing formula takes base size 12, the clamped formula font height from the Edit5
    // case.
    for (int i = 0; i < form->pointsets.count(); ++i)
        EXPECT_EQ(form->pointsets[i].formula->base_size, 12) << "graph " << i;
}

TEST_F(SettingsDialogs, DisplayFieldThatIsNotAnIntegerStopsTheWrite)
{
    const int tangent_width = form->tangent_pen.width;
    const int chalk_width = form->chalk_pen.width;
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    display(script, [](TDisplayOptionsForm& d) {
        type(d.Edit1, "4");
        type(d.Edit2, "wide");
        type(d.Edit11, "7");
        d.BitBtn1->click();
    });
    // Display options report a bad integer as box 702.
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{702});
    // Edit1 is written before Edit2 fails, but Edit11, which comes later, is not.
    EXPECT_EQ(form->graph_pen.width, 4);
    EXPECT_EQ(form->tangent_pen.width, tangent_width);
    EXPECT_EQ(form->chalk_pen.width, chalk_width);
    EXPECT_FALSE(DisplayOptionsForm->isVisible());
}

TEST_F(SettingsDialogs, HiddenTangentFieldStaysHiddenAndPiScalesAreKept)
{
    form->show_tangent_field = false;
    form->x_pi_scale = true;
    form->y_pi_scale = false;
    display([](TDisplayOptionsForm& d) {
        // Checkbox 1 shows checked while show_tangent_field is false. Confirming without touching
        // it leaves the field false.
        EXPECT_TRUE(d.CheckBox1->isChecked());
        EXPECT_TRUE(d.CheckBox2->isChecked());
        EXPECT_FALSE(d.CheckBox3->isChecked());
        d.BitBtn1->click();
    });
    EXPECT_FALSE(form->show_tangent_field);
    EXPECT_TRUE(form->x_pi_scale);
    EXPECT_FALSE(form->y_pi_scale);
}

TEST_F(SettingsDialogs, ColoursAreShownByGridIndexAndWrittenBack)
{
    // A colour outside the grid is shown at index 15, and confirming writes index 15 back as
    // clWhite.
    form->graph_pen.colour = 0x123456; // not among the 16
    form->scatter_cross = true;
    form->shade_true_region = false;
    const int lime = index_of_colour(platform::clLime);
    display([&](TDisplayOptionsForm& d) {
        EXPECT_EQ(d.ColorGrid1->foreground_index(), 15);
        EXPECT_EQ(d.RadioGroup2->item_index(), 0);
        EXPECT_EQ(d.Region->item_index(), 0);
        // ColorGrid7 sets both the scatter pen and the scatter brush.
        d.ColorGrid7->pick_foreground(lime);
        d.ColorGrid2->pick_foreground(index_of_colour(platform::clPurple));
        // Scatter item 1 turns scatter_cross off, and Region item 1 turns shade_true_region on.
        pick(d.RadioGroup2, 1);
        pick(d.Region, 1);
        d.BitBtn1->click();
    });
    EXPECT_EQ(form->graph_pen.colour, platform::clWhite);
    EXPECT_EQ(form->scatter_pen.colour, platform::clLime);
    EXPECT_EQ(form->scatter_brush.colour, platform::clLime);
    EXPECT_EQ(form->tangent_pen.colour, platform::clPurple);
    EXPECT_FALSE(form->scatter_cross);
    EXPECT_TRUE(form->shade_true_region);
}

TEST_F(SettingsDialogs, PaperStyleChoosesWhichPaperColourTheGridEdits)
{
    form->dotted_paper_pen.colour = platform::clAqua;
    form->squared_paper_pen.colour = platform::clGray;
    const int navy = index_of_colour(platform::clNavy);
    const int olive = index_of_colour(platform::clOlive);
    display([&](TDisplayOptionsForm& d) {
        // Item 1 of the paper style is dotted paper, which was the style on opening.
        EXPECT_EQ(d.RadioGroup1->item_index(), 1);
        EXPECT_EQ(d.Label12->text(), "Dot colour");
        EXPECT_EQ(d.ColorGrid5->foreground_index(), index_of_colour(platform::clAqua));
        // ColorGrid5 serves both paper colours. The dialog keeps the dot choice and the squares
        // choice apart, so switching style shows each one's own pick.
        d.ColorGrid5->pick_foreground(navy);
        EXPECT_EQ(d.dot_index(), navy);
        pick(d.RadioGroup1, 2);
        EXPECT_EQ(d.Label12->text(), "Squares colour");
        EXPECT_EQ(d.ColorGrid5->foreground_index(), index_of_colour(platform::clGray));
        d.ColorGrid5->pick_foreground(olive);
        EXPECT_EQ(d.squares_index(), olive);
        EXPECT_EQ(d.dot_index(), navy);
        pick(d.RadioGroup1, 0);
        EXPECT_EQ(d.Label12->text(), "Not available");
        // Item 0 disables the grid because there is no paper colour to edit.
        EXPECT_FALSE(d.ColorGrid5->isEnabled());
        pick(d.RadioGroup1, 1);
        EXPECT_TRUE(d.ColorGrid5->isEnabled());
        EXPECT_EQ(d.ColorGrid5->foreground_index(), navy);
        // Paper colour choices do not set the settings flag.
        EXPECT_FALSE(form->settings_changed);
        d.BitBtn1->click();
    });
    EXPECT_EQ(form->dotted_paper_pen.colour, platform::clNavy);
    EXPECT_EQ(form->squared_paper_pen.colour, platform::clOlive);
}

TEST_F(SettingsDialogs, DisplayControlsThatSetTheSettingsFlag)
{
    struct Case {
        const char* name;
        std::function<void(TDisplayOptionsForm&)> act;
        bool changed;
    };
    // Of these controls, only the pi-scale check boxes set the settings flag.
    const Case cases[] = {
        {"x-axis pi scale", [](TDisplayOptionsForm& d) { d.CheckBox2->click(); }, true},
        {"y-axis pi scale", [](TDisplayOptionsForm& d) { d.CheckBox3->click(); }, true},
        {"line width", [](TDisplayOptionsForm& d) { type(d.Edit1, "3"); }, false},
        {"graph colour", [](TDisplayOptionsForm& d) { d.ColorGrid1->pick_foreground(3); }, false},
        {"tangent field", [](TDisplayOptionsForm& d) { d.CheckBox1->click(); }, false},
        {"paper style", [](TDisplayOptionsForm& d) { pick(d.RadioGroup1, 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting opposite to the expected value makes a case fail if the dialog work never ran.
        bool flag = !c.changed;
        display([&](TDisplayOptionsForm& d) {
            c.act(d);
            flag = form->settings_changed;
        });
        EXPECT_EQ(flag, c.changed);
    }
}

TEST_F(SettingsDialogs, ResetDefaultsActsAtOnceAndStaysAfterCancel)
{
    form->graph_pen.width = 5;
    form->graph_pen.colour = platform::clYellow;
    form->frequency_bar_spacing = 3;
    form->x_pi_scale = true;
    form->scatter_cross = true;
    const bool recalc = recalculates([&] {
        display([](TDisplayOptionsForm& d) {
            // BitBtn3 applies the defaults at once, so the dialog's cancel does not undo them.
            d.BitBtn3->click();
            EXPECT_EQ(d.Edit1->text(), "1");
            EXPECT_EQ(d.ColorGrid1->foreground_index(), index_of_colour(platform::clRed));
            EXPECT_TRUE(d.CheckBox2->isChecked());
        });
    });
    // Resetting the defaults also recalculates the graphs.
    EXPECT_TRUE(recalc);
    EXPECT_EQ(form->graph_pen.width, 1);
    EXPECT_EQ(form->graph_pen.colour, platform::clRed);
    // The bar spacing returns to 10, but the pi scale and scatter cross set before opening are
    // kept.
    EXPECT_EQ(form->frequency_bar_spacing, 10);
    EXPECT_TRUE(form->x_pi_scale);
    EXPECT_TRUE(form->scatter_cross);
}

TEST_F(SettingsDialogs, PagesTheDialogsOpenOn)
{
    environment([](TEnvironmentForm& d) {
        // The environment dialog first opens on "Parameters" and after that reopens on the last
        // page shown.
        EXPECT_EQ(d.PageControl1->tabText(d.PageControl1->currentIndex()), "Parameters");
        d.PageControl1->setCurrentIndex(3);
    });
    environment([](TEnvironmentForm& d) { EXPECT_EQ(d.PageControl1->currentIndex(), 3); });
    display([](TDisplayOptionsForm& d) {
        // The display dialog first opens on "Graphs" and likewise remembers its last page.
        EXPECT_EQ(d.PageControl1->tabText(d.PageControl1->currentIndex()), "Graphs");
        d.PageControl1->setCurrentIndex(TDisplayOptionsForm::paper_page);
    });
    display([](TDisplayOptionsForm& d) { EXPECT_EQ(d.PageControl1->currentIndex(), TDisplayOptionsForm::paper_page); });
    support::ScriptedDialogs script;
    script.expect_modal(
        "DisplayOptionsForm",
        [](QWidget& w) {
            auto& d = static_cast<TDisplayOptionsForm&>(w);
            EXPECT_EQ(d.PageControl1->tabText(d.PageControl1->currentIndex()), "Text");
        },
        platform::mrCancel);
    // Displaytextoptions opens the same dialog on its "Text" page even though the paper page was
    // the last one shown.
    form->Displaytextoptions();
}
