// The transformation window worked through its own controls, on the real
// main window.

#include "shapes/transformation_window.h"

#include "../app/main_window_fixture.h"
#include "mathlib/colours.h"
#include "mathlib/maths95.h"
#include "platform/colour_grid.h"
#include "plotwindow/papercanvas.h"
#include "shapes/wire.h"
#include "tools/tangent.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Ends = std::array<extended, 4>;

// Ends are compared as doubles, so a difference below this on values near 1 counts as equal;
// anything larger is a real error in the mapping.
constexpr double tolerance = 1e-15;

// Builds on MainWindowTest, which supplies form, and works on Form12 as the window under test,
// shown so that isVisibleTo and the heights read as they do on screen.
class TransformationWindow : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first so that the main window and Form12 exist; ASSERT_NE then
        // stops the test before any null window is used.
        support::MainWindowTest::SetUp();
        window = Form12;
        ASSERT_NE(window, nullptr);
        // HeightsFollowTheCommands expects bare_height straight after this show.
        window->show();
    }

    // A closed polygon through the world points; selected unless told.
    Twire& shape(const std::vector<std::array<extended, 2>>& points, bool selected = true)
    {
        // Edge i joins point i to point i + 1 modulo the count, so the last edge closes the
        // polygon: the square's four points give four edges, the fourth from (0, 1) back to (0,
        // 0).
        Twire& s = Twire::Create(form->wires, *form);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            Ttangent& e = Ttangent::CreateEdge(form->tangents, &s, a[0], a[1], b[0], b[1], form->shape_pen, *form);
            // Each edge carries the same selected flag as the shape, so a shape and its edges are
            // either all selected or all unselected.
            e.selected = selected;
            if (!s.first_edge)
                s.first_edge = &e;
        }
        // point_count is one more than the number of points given, 5 for the unit square.
        s.point_count = static_cast<std::int32_t>(points.size()) + 1;
        s.selected = selected;
        return s;
    }
    Twire& unit_square(bool selected = true) { return shape({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, selected); }
    // Set-ups append their images, so the last wire is the image of the most recent shape made or
    // transformed.
    Twire& last_shape() { return form->wires[form->wires.count() - 1]; }

    // Gives x1, y1, x2, y2 per edge in the order edges() yields them; every comparison below
    // depends on that order matching.
    static std::vector<Ends> ends(const Twire& s)
    {
        std::vector<Ends> all;
        for (const Ttangent* e : s.edges())
            all.push_back({e->x1, e->y1, e->x2, e->y2});
        return all;
    }
    static void expect_near(const std::vector<Ends>& got, const std::vector<Ends>& expected)
    {
        // ASSERT_EQ here only returns from this helper, so a size mismatch still lets the test go
        // on, but it skips the per-end loop that would index past the shorter list.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(double(got[i][k]), double(expected[i][k]), tolerance) << "edge " << i << " end " << k;
    }
    // Every end point of the edges mapped.
    template <class Map>
    static std::vector<Ends> mapped(const std::vector<Ends>& all, Map map)
    {
        // Works on a copy of each Ends; map rewrites (x1, y1) and then (x2, y2) in place, so the
        // input list stays as it was.
        std::vector<Ends> out;
        for (const Ends& e : all) {
            Ends m = e;
            map(m[0], m[1]);
            map(m[2], m[3]);
            out.push_back(m);
        }
        return out;
    }

    // The centre click's part of a rotation or enlargement set-up.
    void centre_at_origin(Tslider_preset preset)
    {
        // Both centres are set so the same helper serves rotation and enlargement; they are set
        // before setup_new_wires builds the images, so later slider changes measure from the
        // origin.
        form->rotate_centre_x = form->rotate_centre_y = 0;
        form->enlarge_centre_x = form->enlarge_centre_y = 0;
        form->set_cursor(-2);
        window->show_preset(preset);
        form->setup_new_wires();
    }
    void enter_value(const QString& text)
    {
        // Typing alone applies nothing; SpeedButton13 is the button that takes the typed value.
        window->Edit1->setText(text);
        window->SpeedButton13->click();
    }
    // Edit2 to Edit5 are a, b, c, d with x' = a x + b y and y' = c x + d y;
    // MatrixAndInverseOfAGeneralMatrix traces 2, 1, 0.5, 3 as x' = 2x + y, y' = 0.5x + 3y.
    void set_matrix(const char* a, const char* b, const char* c, const char* d)
    {
        window->Edit2->setText(a);
        window->Edit3->setText(b);
        window->Edit4->setText(c);
        window->Edit5->setText(d);
    }
    // Forgets the marks that a transformation leaves.
    void clear_marks()
    {
        // Both flags are cleared so that a later transformed() reflects only what the next action
        // did.
        form->wires_changed = false;
        form->repaint_requested = false;
    }
    // Either flag counts, since a change to the wires or a repaint request each mark that a
    // transformation ran.
    bool transformed() const { return form->wires_changed || form->repaint_requested; }

    TForm12* window = nullptr;
};

TEST_F(TransformationWindow, ModeButtonsSetStatusModeAndKind)
{
    // Member pointers let one loop click each of the five window buttons and check the same
    // outcome for each.
    struct Case {
        QToolButton* TForm12::*button;
        const char* status;
        int mode, kind;
    };
    const Case cases[] = {
        {&TForm12::SpeedButton1, "Click Centre of Rotation", 16, 1},
        {&TForm12::SpeedButton2, "Click Invariant Line", 17, 2},
        {&TForm12::SpeedButton3, "Click Centre of Enlargement", 18, 4},
        {&TForm12::SpeedButton4, "Click Invariant Line", 19, 5},
        {&TForm12::SpeedButton5, "Click Invariant Line", 20, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The status slot is emptied first, so a text left over from the previous case cannot make
        // the check pass.
        form->set_status_text(2, "");
        (window->*c.button)->click();
        EXPECT_EQ(form->status_text(2), c.status);
        EXPECT_EQ(form->tool_mode, c.mode);
        EXPECT_EQ(form->transform_type, c.kind);
        // Choosing a mode hides the slider panel and returns the window to its bare height.
        EXPECT_EQ(window->height(), TForm12::bare_height);
        EXPECT_FALSE(window->Panel3->isVisibleTo(window));
        EXPECT_TRUE((window->*c.button)->isChecked());
    }
    // One group: the last button pressed is the only one down, and a
    // second click raises it.
    EXPECT_FALSE(window->SpeedButton1->isChecked());
    // After the loop SpeedButton5 is the one down, so SpeedButton1 is already up; clicking
    // SpeedButton5 a second time raises it, leaving none down.
    window->SpeedButton5->click();
    EXPECT_FALSE(window->SpeedButton5->isChecked());
}

TEST_F(TransformationWindow, ModeButtonsRemoveEmptyShapesAndReflectMakesImages)
{
    Twire& base = unit_square();
    // A wire with no edges beside the square; a count of 2 after the click means it was removed
    // and one image of the square added.
    Twire::Create(form->wires, *form); // no edges
    window->SpeedButton2->click();
    ASSERT_EQ(form->wires.count(), 2);
    EXPECT_EQ(last_shape().base_wire, &base);
    EXPECT_TRUE(form->wires_changed);
}

TEST_F(TransformationWindow, HeightsFollowTheCommands)
{
    EXPECT_EQ(window->height(), TForm12::bare_height); // shown
    // A window that has never been shown keeps created_height and has Panel1 and Panel2 hidden.
    TForm12 fresh;
    EXPECT_EQ(fresh.height(), TForm12::created_height);
    EXPECT_FALSE(fresh.Panel1->isVisibleTo(&fresh));
    EXPECT_FALSE(fresh.Panel2->isVisibleTo(&fresh));

    struct Step {
        const char* what;
        void (*act)(TForm12&);
        int height;
        bool slider, matrix, vector, colours;
    };
    // The steps run in order on the same window; each row gives the height and which of the
    // slider, matrix (Panel1 with Panel4), vector and colour panels are visible afterwards.
    const Step steps[] = {
        {"slider shown", [](TForm12& w) { w.show_panel3(); }, TForm12::slider_height, true, false, false, false},
        {"colours", [](TForm12& w) { w.SpeedButton11->click(); }, TForm12::colour_height, false, false, false, true},
        {"matrix", [](TForm12& w) { w.SpeedButton6->click(); }, TForm12::matrix_height, false, true, false, false},
        {"translate", [](TForm12& w) { w.SpeedButton7->click(); }, TForm12::matrix_height, true, false, true,
         false},
        {"rotate", [](TForm12& w) { w.SpeedButton1->click(); }, TForm12::bare_height, false, false, false, false},
        {"slider hidden", [](TForm12& w) { w.rubout_panel3(); }, TForm12::bare_height, false, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(*window);
        EXPECT_EQ(window->height(), s.height);
        // No command changes the width; only the height follows the panels.
        EXPECT_EQ(window->width(), TForm12::designed_width);
        EXPECT_EQ(window->Panel3->isVisibleTo(window), s.slider);
        EXPECT_EQ(window->Panel1->isVisibleTo(window), s.matrix);
        EXPECT_EQ(window->Panel4->isVisibleTo(window), s.matrix);
        EXPECT_EQ(window->Panel2->isVisibleTo(window), s.vector);
        EXPECT_EQ(window->Panel5->isVisibleTo(window), s.colours);
    }
}

TEST_F(TransformationWindow, SliderPositionRotatesTheImage)
{
    Twire& base = unit_square();
    const auto before = ends(base);
    window->SpeedButton1->click();
    // The rotate preset is -250 to 250 at position 50; each slider step is 500 / 100 = 5 degrees,
    // so position 37 gives -250 + 37 * 5 = -65.
    centre_at_origin(Tslider_preset::rotate);
    window->TrackBar1->setValue(37);
    EXPECT_EQ(window->Edit1->text(), "-65");
    // -65 degrees: anticlockwise by 65.
    const extended theta = -65 * extended_pi / 180;
    const extended c = std::cos(theta), s = std::sin(theta);
    // With theta = -65 degrees, x' = x cos + y sin and y' = -x sin + y cos; the test's own comment
    // says this is 65 degrees anticlockwise.
    expect_near(ends(last_shape()), mapped(before, [&](extended& x, extended& y) {
                    const extended px = x, py = y;
                    x = px * c + py * s;
                    y = -px * s + py * c;
                }));
    // Only the image moves; the base keeps its ends exactly.
    EXPECT_EQ(ends(base), before);
}

TEST_F(TransformationWindow, EnteredValueWidensTheLimits)
{
    struct Case {
        const char* value;
        int minimum, maximum, position;
    };
    // Each case starts from the enlarge preset, -1 to 4 at value 1; the expected position is the
    // value's place in the new range on a 0 to 100 scale, dropping the fraction: 9 in -1 to 10 is
    // 10 / 11 * 100 = 90.9, expected 90.
    const Case cases[] = {
        {"7.3", -1, 8, 92}, {"7.5", -1, 8, 94}, {"9", -1, 10, 90}, {"-3", -4, 4, 12}, {"-2", -2, 4, 0},
        {"2", -1, 4, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        window->show_preset(Tslider_preset::enlarge);
        enter_value(c.value);
        EXPECT_EQ(window->SpinEdit1->value(), c.minimum);
        EXPECT_EQ(window->SpinEdit2->value(), c.maximum);
        EXPECT_EQ(window->TrackBar1->value(), c.position);
        // Edit1 keeps the typed text as entered, not a value recomputed from the slider.
        EXPECT_EQ(window->Edit1->text(), c.value);
    }
}

TEST_F(TransformationWindow, EnteredValueIsAppliedExactly)
{
    unit_square();
    window->SpeedButton3->click();
    centre_at_origin(Tslider_preset::enlarge);
    // Exact equality checks that the typed 7.3 is used rather than the slider's position 92, which
    // would give -1 + 92 * 9 / 100 = 7.28.
    enter_value("7.3");
    const auto got = ends(last_shape());
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0][2], 7.3L); // (1, 0) enlarged from the origin
    EXPECT_EQ(got[1][3], 7.3L);
}

TEST_F(TransformationWindow, InvalidEnteredValueDoesNothing)
{
    unit_square();
    window->show_preset(Tslider_preset::enlarge);
    clear_marks();
    support::ScriptedDialogs script;
    // The information box numbered 516 is expected once for the unreadable text.
    script.expect_information_box(516);
    enter_value("abc");
    // The limits stay at the preset's -1 to 4 and the position stays at 40, its value 1.
    EXPECT_EQ(window->SpinEdit2->value(), 4);
    EXPECT_EQ(window->TrackBar1->value(), 40);
    EXPECT_FALSE(transformed());
    // Still only the square: a preset and a rejected entry make no image.
    EXPECT_EQ(form->wires.count(), 1);
}

TEST_F(TransformationWindow, LimitsKeepMinimumBelowMaximum)
{
    struct Case {
        const char* what;
        QSpinBox* TForm12::*box;
        int set, minimum, maximum;
        const char* value;
        int position;
    };
    // Each case starts from -1 to 4 at value 1. Raising the minimum to 4 pushes the maximum to 5,
    // with value 4 at position 0; lowering the maximum to -3 pushes the minimum to -4, with value
    // -3 at position 100; raising the maximum to 9 keeps the value 1 at (1 + 1) / 10 = 20.
    const Case cases[] = {
        {"minimum up to the maximum", &TForm12::SpinEdit1, 4, 4, 5, "4", 0},
        {"maximum below the minimum", &TForm12::SpinEdit2, -3, -4, -3, "-3", 100},
        {"maximum raised", &TForm12::SpinEdit2, 9, -1, 9, "1", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->show_preset(Tslider_preset::enlarge); // -1 ... 4, value 1
        (window->*c.box)->setValue(c.set);
        EXPECT_EQ(window->SpinEdit1->value(), c.minimum);
        EXPECT_EQ(window->SpinEdit2->value(), c.maximum);
        EXPECT_EQ(window->Edit1->text(), c.value);
        EXPECT_EQ(window->TrackBar1->value(), c.position);
    }
}

TEST_F(TransformationWindow, LimitsStopAtTheirBound)
{
    constexpr int bound = TForm12::limit_bound;
    window->show_preset(Tslider_preset::rotate);
    // The maximum is raised to the bound first, so a minimum asked for at the bound can only reach
    // bound - 1; the second block is the mirror case at -bound.
    window->SpinEdit2->setValue(bound);
    window->SpinEdit1->setValue(bound);
    EXPECT_EQ(window->SpinEdit1->value(), bound - 1);
    EXPECT_EQ(window->SpinEdit2->value(), bound);

    window->show_preset(Tslider_preset::rotate);
    window->SpinEdit1->setValue(-bound);
    window->SpinEdit2->setValue(-bound);
    EXPECT_EQ(window->SpinEdit1->value(), -bound);
    EXPECT_EQ(window->SpinEdit2->value(), -bound + 1);

    struct Case {
        const char* value;
        int minimum, maximum, position;
    };
    // Values past the bound, even 1E4000, which parses only into a long double, set that end of
    // the range to the bound and put the slider at its end, leaving the other limit at the rotate
    // preset's.
    const Case cases[] = {{"1E9", -250, bound, 100}, {"-1E9", -bound, 250, 0}, {"1E4000", -250, bound, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        window->show_preset(Tslider_preset::rotate);
        enter_value(c.value);
        EXPECT_EQ(window->SpinEdit1->value(), c.minimum);
        EXPECT_EQ(window->SpinEdit2->value(), c.maximum);
        EXPECT_EQ(window->TrackBar1->value(), c.position);
    }
}

TEST_F(TransformationWindow, PresetsAndNeutralValues)
{
    struct Case {
        Tslider_preset preset;
        QToolButton* TForm12::*button;
        int minimum, maximum, position;
        // Stretch and translate are set up without writing Edit1, so it keeps the marker text
        // written below.
        const char* value; // nullptr: Edit1 unchanged
        extended neutral;
    };
    const Case cases[] = {
        {Tslider_preset::rotate, &TForm12::SpeedButton1, -250, 250, 50, "0", 0},
        {Tslider_preset::enlarge, &TForm12::SpeedButton3, -1, 4, 40, "1", 1},
        {Tslider_preset::stretch, &TForm12::SpeedButton4, -1, 4, 40, nullptr, 1},
        {Tslider_preset::shear, &TForm12::SpeedButton5, -2, 3, 40, "0", 0},
        {Tslider_preset::translate, &TForm12::SpeedButton7, -5, 5, 50, nullptr, 0},
    };
    unit_square();
    for (const Case& c : cases) {
        // A number unique to each row, such as -249750 for -250 to 250, stands in for a name in
        // the trace.
        SCOPED_TRACE(c.minimum * 1000 + c.maximum);
        // The slider starts disabled so the check after show_preset shows that the preset enables
        // it.
        window->TrackBar1->setEnabled(false);
        clear_marks();
        window->quiet_change([&] { window->Edit1->setText("untouched"); });
        window->show_preset(c.preset);
        EXPECT_TRUE(window->Panel3->isVisibleTo(window));
        EXPECT_TRUE(window->TrackBar1->isEnabled());
        EXPECT_EQ(window->SpinEdit1->value(), c.minimum);
        EXPECT_EQ(window->SpinEdit2->value(), c.maximum);
        EXPECT_EQ(window->TrackBar1->value(), c.position);
        EXPECT_EQ(window->Edit1->text(), c.value ? c.value : "untouched");
        // The preset's start position maps back to the transformation's neutral value: 0 for
        // rotate, shear and translate, 1 for enlarge and stretch.
        EXPECT_EQ(window->slider_value(c.position), c.neutral);

        // The neutral value back on the slider by the button that is down.
        (window->*c.button)->setChecked(true);
        window->quiet_change([&] { window->TrackBar1->setValue(3); });
        window->reset_trackbar();
        EXPECT_EQ(window->TrackBar1->value(), c.position);
        EXPECT_EQ(window->Edit1->text(), c.neutral == 0 ? "0" : "1");
        (window->*c.button)->setChecked(false);

        // None of it transformed anything.
        EXPECT_FALSE(transformed());
        EXPECT_EQ(form->wires.count(), 1);
    }
}

TEST_F(TransformationWindow, ResetWithoutSliderKindLeavesTheSlider)
{
    // Reflect and matrix have no slider value, so reset_trackbar leaves position 7; with no button
    // down at all it also leaves it.
    for (QToolButton* TForm12::*button : {&TForm12::SpeedButton2, &TForm12::SpeedButton6}) {
        window->show_preset(Tslider_preset::rotate);
        window->quiet_change([&] { window->TrackBar1->setValue(7); });
        (window->*button)->setChecked(true);
        window->reset_trackbar();
        EXPECT_EQ(window->TrackBar1->value(), 7);
        (window->*button)->setChecked(false);
    }
    window->reset_trackbar();
    EXPECT_EQ(window->TrackBar1->value(), 7);
}

TEST_F(TransformationWindow, UserChangesTransformOnce)
{
    unit_square();
    window->SpeedButton3->click();
    centre_at_origin(Tslider_preset::enlarge);
    // The set-up has already made the one image that every change below moves.
    ASSERT_EQ(form->wires.count(), 2);
    // The image of (1, 0) enlarged from the origin lies at (factor, 0).
    struct Case {
        const char* what;
        void (*act)(TForm12&);
        const char* value;
        extended factor;
    };
    // In order: position 60 in -1 to 4 is 2; a minimum of 3 above the value 2 makes the value 3; a
    // maximum of 10 leaves 3; the typed 2.5 is used as is.
    const Case cases[] = {
        {"slider", [](TForm12& w) { w.TrackBar1->setValue(60); }, "2", 2},
        {"minimum", [](TForm12& w) { w.SpinEdit1->setValue(3); }, "3", 3},
        {"maximum", [](TForm12& w) { w.SpinEdit2->setValue(10); }, "3", 3},
        {"enter value",
         [](TForm12& w) {
             w.Edit1->setText("2.5");
             w.SpeedButton13->click();
         },
         "2.5", 2.5L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_marks();
        c.act(*window);
        EXPECT_TRUE(transformed());
        EXPECT_EQ(window->Edit1->text(), c.value);
        // The first edge runs from (0, 0) to (1, 0), so its x2 after enlargement from the origin
        // is the factor itself.
        EXPECT_EQ(last_shape().first_edge->x2, c.factor);
    }
    // Images stay images: no new shapes on the way.
    EXPECT_EQ(form->wires.count(), 2);
}

TEST_F(TransformationWindow, MatrixStepsAccumulate)
{
    Twire& base = unit_square();
    const auto before = ends(base);
    window->SpeedButton6->click();
    // The matrix button sets transform_type 9 and makes the image at once.
    EXPECT_EQ(form->transform_type, 9);
    ASSERT_EQ(form->wires.count(), 2);
    Twire& image = last_shape();
    // This matrix maps (x, y) to (-y, x), a quarter turn, so each apply turns the image a quarter
    // further.
    set_matrix("0", "-1", "1", "0");

    window->SpeedButton9->click();
    window->SpeedButton9->click();
    // M squared is minus the identity.
    expect_near(ends(image), mapped(before, [](extended& x, extended& y) {
                    x = -x;
                    y = -y;
                }));
    window->SpeedButton9->click();
    // SpeedButton8 applies the inverse to the current image: three quarter turns and one back
    // leave two, again minus the identity.
    window->SpeedButton8->click(); // undoes one apply
    expect_near(ends(image), mapped(before, [](extended& x, extended& y) {
                    x = -x;
                    y = -y;
                }));
    window->SpeedButton9->click();
    window->SpeedButton9->click();
    // Two more quarter turns make four in all, the identity, while the base never moved.
    expect_near(ends(image), before);
    EXPECT_EQ(ends(base), before);
    EXPECT_EQ(form->wires.count(), 2);
}

TEST_F(TransformationWindow, MatrixAndInverseOfAGeneralMatrix)
{
    unit_square();
    window->SpeedButton6->click();
    Twire& image = last_shape();
    const auto before = ends(image);
    // Its determinant is 2 * 3 - 1 * 0.5 = 5.5, so the inverse exists and restores the ends within
    // tolerance.
    set_matrix("2", "1", "0.5", "3");
    window->SpeedButton9->click();
    expect_near(ends(image), mapped(before, [](extended& x, extended& y) {
                    const extended px = x, py = y;
                    x = 2 * px + py;
                    y = 0.5L * px + 3 * py;
                }));
    window->SpeedButton8->click();
    expect_near(ends(image), before);
    // The edge's equation follows its new ends.
    set_matrix("0", "-1", "1", "0");
    window->SpeedButton9->click();
    EXPECT_TRUE(image.first_edge->line.vertical);
}

TEST_F(TransformationWindow, InverseOfASingularMatrixLeavesTheEdges)
{
    unit_square();
    window->SpeedButton6->click();
    Twire& image = last_shape();
    const auto before = ends(image);
    // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse and the ends must stay exactly
    // as they were.
    set_matrix("1", "2", "2", "4");
    window->SpeedButton8->click();
    EXPECT_EQ(ends(image), before);
}

TEST_F(TransformationWindow, MatrixEntryThatIsNoNumberFails)
{
    unit_square();
    window->SpeedButton6->click();
    Twire& image = last_shape();
    const auto before = ends(image);
    for (QToolButton* TForm12::*button : {&TForm12::SpeedButton9, &TForm12::SpeedButton8}) {
        set_matrix("abc", "0", "0", "1");
        // The scripted dialog lives for one pass of the loop; apply expects box 510 and inverse
        // box 511.
        support::ScriptedDialogs script;
        script.expect_information_box(button == &TForm12::SpeedButton9 ? 510 : 511);
        (window->*button)->click();
        EXPECT_EQ(ends(image), before);
    }
}

TEST_F(TransformationWindow, MatrixStepBeyondTheRealRangeFails)
{
    unit_square();
    window->SpeedButton6->click();
    Twire& image = last_shape();
    // 1E4000 is beyond the double range but within extended, so the first apply scales x2 of the
    // first edge to exactly 1e4000.
    set_matrix("1E4000", "0", "0", "1");
    window->SpeedButton9->click();
    const auto once = ends(image);
    EXPECT_EQ(once[0][2], 1e4000L);
    support::ScriptedDialogs script;
    script.expect_information_box(510);
    // A second apply would need about 1e8000, past the extended range, so box 510 appears and the
    // ends stay as after the first apply.
    window->SpeedButton9->click();
    EXPECT_EQ(ends(image), once);
}

TEST_F(TransformationWindow, DeleteSelectedAndUnselectedShapes)
{
    struct Case {
        QToolButton* TForm12::*button;
        bool kept_selected;
    };
    // SpeedButton10 removes the selected shapes, keeping the unselected square, 1 shape of 4
    // edges; SpeedButton12 removes the unselected, keeping the two triangles, 2 shapes of 6 edges.
    for (const Case& c : {Case{&TForm12::SpeedButton10, false}, Case{&TForm12::SpeedButton12, true}}) {
        SCOPED_TRACE(c.kept_selected);
        form->wires.clear();
        // The tangent count before any shape is made, so the check below shows that removed edges
        // also leave the tangents list.
        const int axes = form->tangents.count();
        shape({{0, 0}, {1, 0}, {0, 1}}, true);
        shape({{3, 3}, {4, 3}, {4, 4}, {3, 4}}, false);
        shape({{-3, 0}, {-2, 0}, {-2, 2}}, true);
        form->set_cursor(16);
        (window->*c.button)->click();
        ASSERT_EQ(form->wires.count(), c.kept_selected ? 2 : 1);
        int edges = 0;
        for (int i = 0; i < form->wires.count(); ++i) {
            EXPECT_EQ(form->wires[i].selected, c.kept_selected);
            edges += static_cast<int>(form->wires[i].edges().size());
        }
        EXPECT_EQ(edges, c.kept_selected ? 6 : 4);
        EXPECT_EQ(form->tangents.count(), axes + edges);
        EXPECT_EQ(form->tool_mode, -2);
        EXPECT_TRUE(form->repaint_requested);
    }
}

TEST_F(TransformationWindow, UpdateGivesSelectedEdgesTheNewPen)
{
    Twire& chosen = unit_square();
    Twire& other = shape({{3, 3}, {4, 3}, {4, 4}}, false);
    const platform::Pen old_pen = other.first_edge->pen;
    window->SpeedButton11->click();
    // Foreground index 12 and width 3 go to every selected edge by Button1, with solid style and
    // copy mode; the unselected triangle keeps its old pen.
    window->ColorGrid1->pick_foreground(12);
    window->Edit9->setText("3");
    window->Button1->click();
    for (const Ttangent* e : chosen.edges()) {
        EXPECT_EQ(e->pen.colour, colour_of_index(12));
        EXPECT_EQ(e->pen.width, 3);
        EXPECT_EQ(e->pen.style, platform::psSolid);
        EXPECT_EQ(e->pen.mode, platform::pmCopy);
    }
    for (const Ttangent* e : other.edges())
        EXPECT_EQ(e->pen, old_pen);
}

TEST_F(TransformationWindow, PenWidthThatIsNoWidthFails)
{
    Twire& chosen = unit_square();
    const platform::Pen old_pen = chosen.first_edge->pen;
    // The grid starts on foreground index 2.
    EXPECT_EQ(window->ColorGrid1->foreground_index(), 2);
    // Each width fails with box 513 and leaves the pen alone: text that is no number, 0, the
    // fraction 1.5 and 51; width 3 passes in the previous test.
    for (const char* width : {"abc", "0", "1.5", "51"}) {
        SCOPED_TRACE(width);
        window->Edit9->setText(width);
        support::ScriptedDialogs script;
        script.expect_information_box(513);
        window->Button1->click();
        for (const Ttangent* e : chosen.edges())
            EXPECT_EQ(e->pen, old_pen);
    }
}

TEST_F(TransformationWindow, ClosingErasesTheCentreAndReturnsToSelect)
{
    form->transform_type = 1;
    form->rotate_centre_x = 2;
    form->rotate_centre_y = 3;
    form->set_centre_shown();
    // The centre label at (2, 3) is drawn straight onto the screen; two pixels right of the centre
    // must be marked before the close.
    form->label_centre(*form->screen_canvas, 2, 3);
    int out = 0;
    const int cx = form->screenx(2, out), cy = form->screeny(3, out);
    ASSERT_NE(form->canvas().pixel(cx + 2, cy), platform::clWhite);
    form->set_cursor(16);
    // The rotate button on the main toolbar is down before the close, so SpeedButton8 being
    // checked afterwards shows the close moved the toolbar off it.
    form->SpeedButton24->setChecked(true);

    // Closing rubs out the centre back to white paper, clears both marker flags and puts tool_mode
    // at -2.
    window->close();
    EXPECT_FALSE(form->centre_shown);
    EXPECT_FALSE(form->invariant_shown);
    EXPECT_EQ(form->canvas().pixel(cx + 2, cy), platform::clWhite);
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_TRUE(form->SpeedButton8->isChecked());
}

TEST_F(TransformationWindow, SetUpDuringShapeEntryEndsTheEntry)
{
    struct Case {
        const char* what;
        void (*act)(TForm12&);
    };
    const Case cases[] = {
        {"matrix apply", [](TForm12& w) { w.SpeedButton9->click(); }},
        {"matrix button", [](TForm12& w) { w.SpeedButton6->click(); }},
        {"translate button", [](TForm12& w) { w.SpeedButton7->click(); }},
        {"slider", [](TForm12& w) { w.TrackBar1->setValue(w.TrackBar1->value() == 10 ? 11 : 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->wires.clear();
        // Each case starts a fresh entry, mode 15, and enters three vertices by their screen
        // positions, so the action interrupts a shape still open.
        form->SpeedButton23Click();
        ASSERT_EQ(form->tool_mode, 15);
        int out = 0;
        for (auto p : {std::array<extended, 2>{0, 0}, {1, 0}, {1, 1}})
            form->shape_vertex(form->screenx(p[0], out), form->screeny(p[1], out));
        c.act(*window);
        EXPECT_EQ(form->tool_mode, -2);
        EXPECT_TRUE(form->SpeedButton8->isChecked());
        EXPECT_EQ(form->current_wire, nullptr);
        // Every selected edge still has the base it is moved from.
        for (int i = 0; i < form->tangents.count(); ++i) {
            const Ttangent& e = form->tangents[i];
            if (e.wire && e.selected) {
                EXPECT_NE(e.base_line, nullptr);
            }
        }
        // A new entry starts a new shape.
        form->SpeedButton23Click();
        form->shape_vertex(10, 10);
        form->shape_vertex(40, 10);
        // Two clicks in a fresh entry give one edge with no base, proving the old entry is closed;
        // reset_arrow readies the next case.
        EXPECT_EQ(last_shape().edges().size(), 1u);
        EXPECT_EQ(last_shape().base_wire, nullptr);
        form->reset_arrow();
    }
}

} // namespace
