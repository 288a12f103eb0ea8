// The popup menus of the coordinate, area, length and angle labels and their
// commands, on the real main window with fixed text metrics (a text of n
// characters at font height 14 is 7n x 14 pixels).

#include "tools/label_boxes.h"

#include "../app/main_window_fixture.h"
#include "mathlib/maths95.h"
#include "support/fake_metrics.h"
#include "support/recording_canvas.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::clBlack;
using platform::clNavy;
using platform::clWhite;

// Local alias so every angle and direction below reads in radians, as in pi / 2.
constexpr extended pi = extended_pi;

// Fixture on the real main window (form). The FakeMetrics member gives each text the fixed 7n x 14
// size that the box widths below rely on, and its fail flag is what the guarded-command test
// switches on.
class LabelCommands : public support::MainWindowTest {
protected:
    Tbox_coord& coord(extended x, extended y, int left, int top)
    {
        // Adds the point (x, y) to form->coords, taking its tag from the form's own counter. The
        // box is then moved to the given pixel corner so each test knows exactly where the frame
        // lies.
        Tbox_coord& c = Tbox_coord::Create(form->coords, x, y, *form, form->next_tag);
        c.box.left = left;
        c.box.top = top;
        return c;
    }
    Tbox_area& area(extended value, extended x, extended y, bool length = false)
    {
        // Area and length labels share form->areas and are told apart by is_length, which the
        // deletion tests read back to see which kind stayed.
        return length ? Tbox_area::CreateLength(form->areas, value, x, y, *form, form->next_tag)
                      : Tbox_area::Create(form->areas, value, x, y, *form, form->next_tag);
    }
    Tbox_angle& angle(extended a, extended t1, extended t2, extended vx, extended vy)
    {
        // Creates an angle of size a between the directions t1 and t2 with its vertex at (vx, vy).
        // The box is then shifted 40 pixels right and 60 up from where Create put it, since rows
        // grow downwards.
        Tbox_angle& g = Tbox_angle::Create(form->angles, a, t1, t2, vx, vy, *form, form->next_tag);
        g.box.left += 40;
        g.box.top -= 60;
        return g;
    }
    // The picture as the paint draws it, with the staged repaint done.
    void paint()
    {
        // Draws at once, then lets the pending idle work finish, so any repaint a command staged
        // has also landed before pixels are read.
        form->repaint_now();
        idle_until_done();
    }
    platform::Colour pixel(int x, int y) { return form->canvas().pixel(x, y); }
    // Whether the frame of a box as it was is on the picture.
    bool framed(const Tbox& box)
    {
        // Only the top-left and bottom-right corners are tested. A copy of a box taken before a
        // delete still names the old rectangle, so the same call can show that the frame was
        // wiped.
        return pixel(box.left, box.top) == clBlack &&
               pixel(box.left + box.width - 1, box.top + box.height - 1) == clBlack;
    }
    // Navy is the colour of the angle arcs and strokes. With no area given, the empty QRect is
    // passed to count_colour unchanged.
    int navy_pixels(QRect area = QRect()) { return support::count_colour(form->image(), clNavy, area); }
    QPoint pixel_of(extended x, extended y)
    {
        int out = 0;
        // Plot coordinates go to client pixels through the form's own mapping; the out flag the
        // mapping sets is not looked at.
        return QPoint(form->screenx(x, out), form->screeny(y, out));
    }

    support::FakeMetrics metrics;
};

std::vector<std::string> item_texts(const QMenu& menu)
{
    // Captions in menu order, skipping separators, with " [tick]" added to checkable items. One
    // comparison therefore covers text, order and which items can carry a tick.
    std::vector<std::string> texts;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            texts.push_back(a->text().toStdString() + (a->isCheckable() ? " [tick]" : ""));
    return texts;
}

TEST_F(LabelCommands, MenusHoldTheirItems)
{
    using texts = std::vector<std::string>;
    // The coordinate menu has five entries, and only Polar and Cartesian are checkable.
    EXPECT_EQ(item_texts(*form->PopupMenu1),
              (texts{"Delete coords", "Delete all coords", "Polar [tick]", "Cartesian [tick]", "Display options..."}));
    EXPECT_EQ(item_texts(*form->PopupMenu2), (texts{"Delete area", "Delete all areas", "Display Options..."}));
    EXPECT_EQ(item_texts(*form->PopupMenu3), (texts{"Delete angle", "Delete all angles", "Radians [tick]",
                                                    "Degrees [tick]", "Display Options..."}));
    EXPECT_EQ(item_texts(*form->PopupMenu4), (texts{"Delete length", "Delete all lengths", "Display Options..."}));
    // Polar and Cartesian are one radio group.
    form->Polar2->setChecked(true);
    EXPECT_FALSE(form->Cartesian2->isChecked());
}

TEST_F(LabelCommands, OpeningAMenuRecordsTheLabelAndTicksItsDisplay)
{
    // The coordinate at index 1 is made polar and the one at index 0 stays Cartesian, so each
    // opening must set the ticks from its own label.
    coord(1, 1, 100, 100);
    Tbox_coord& polar = coord(2, 1, 100, 200);
    polar.polar = true;
    area(1, 0, 0);
    // Index 0 is an area label and index 1 a length label; both record popup_area but open
    // different menus.
    area(2, 1, 0, true);
    Tbox_angle& radians = angle(1, 0, 1, 0, 0);
    Tbox_angle& degrees = angle(1, 0, 1, 1, 1);
    radians.degrees = false;
    degrees.degrees = true;

    // Each row gives the label kind and index to open, the menu that must show, a pointer to the
    // form member that must record the index, and the items whose ticks must follow the label's
    // display. The area and length rows have no such pair.
    struct Case {
        int kind, index;
        QMenu* menu;
        std::int32_t TForm2::*recorded;
        QAction *ticked, *unticked;
    } cases[] = {
        {TForm2::box_kind::coordinate, 1, form->PopupMenu1, &TForm2::popup_coord, form->Polar2, form->Cartesian2},
        {TForm2::box_kind::coordinate, 0, form->PopupMenu1, &TForm2::popup_coord, form->Cartesian2, form->Polar2},
        {TForm2::box_kind::area, 0, form->PopupMenu2, &TForm2::popup_area, nullptr, nullptr},
        {TForm2::box_kind::area, 1, form->PopupMenu4, &TForm2::popup_area, nullptr, nullptr},
        {TForm2::box_kind::angle, 1, form->PopupMenu3, &TForm2::popup_angle, form->degrees1, form->radians1},
        {TForm2::box_kind::angle, 0, form->PopupMenu3, &TForm2::popup_angle, form->radians1, form->degrees1},
    };
    for (const Case& c : cases) {
        // Reset to -1 first, so that a row whose opening records nothing cannot pass on a value
        // left by the row before.
        form->*c.recorded = -1;
        form->open_label_popup(c.kind, c.index, 120, 130);
        EXPECT_EQ(form->*c.recorded, c.index) << c.kind;
        EXPECT_TRUE(c.menu->isVisible()) << c.kind << " " << c.index;
        if (c.ticked) {
            EXPECT_TRUE(c.ticked->isChecked()) << c.ticked->text().toStdString();
            EXPECT_FALSE(c.unticked->isChecked()) << c.unticked->text().toStdString();
        }
        // Hidden again because PopupMenu1 and PopupMenu3 are each opened twice, and the visibility
        // check must see the second opening.
        c.menu->hide();
    }
}

TEST_F(LabelCommands, DeleteCoordsWipesTheLabelAndItsLeader)
{
    // Two labels, so the command must remove only the one at popup_coord 0 and keep the one with x
    // = 2.
    Tbox_coord& first = coord(-2, -1, 300, 200);
    coord(2, 1, 500, 150);
    paint();
    const Tbox box = first.box;
    ASSERT_TRUE(framed(box));
    // The leader runs from the box's bottom left corner down to the point.
    const QPoint p = pixel_of(-2, -1);
    // The integer midpoint between the box's bottom-left corner and the point's pixel lies on the
    // straight leader.
    const QPoint on_leader((box.left + p.x()) / 2, (box.top + box.height + p.y()) / 2);
    ASSERT_EQ(pixel(on_leader.x(), on_leader.y()), clBlack);

    // The delete commands act on the index the menu opening would have recorded, so it is set here
    // by hand.
    form->popup_coord = 0;
    form->Deletecoords1->trigger();
    ASSERT_EQ(form->coords.count(), 1);
    EXPECT_EQ(form->coords[0].x, 2);
    // The frame and the leader are gone before any idle work runs, so the command erases them
    // itself.
    EXPECT_FALSE(framed(box));
    EXPECT_EQ(pixel(box.left + 5, box.top + 5), clWhite);
    EXPECT_NE(pixel(on_leader.x(), on_leader.y()), clBlack);
    // The whole-picture repaint is only staged; running it draws the surviving label's frame
    // again.
    EXPECT_TRUE(form->repaint_requested);
    idle_until_done();
    EXPECT_TRUE(framed(form->coords[0].box));
}

TEST_F(LabelCommands, DeleteAllCoordsFreesEveryCoordinateLabel)
{
    std::vector<Tbox> boxes;
    // Three coordinates 150 pixels apart, so their frames do not overlap.
    for (int i = 0; i < 3; ++i)
        coord(i, 1, 200 + 150 * i, 150);
    // An area label is added to show that Delete all coords leaves the other kinds alone.
    area(3, 0, -2);
    paint();
    // Boxes are copied after painting because drawing is what gives them their size.
    for (int i = 0; i < 3; ++i)
        boxes.push_back(form->coords[i].box);
    form->Deleteallcoords1->trigger();
    EXPECT_EQ(form->coords.count(), 0);
    EXPECT_EQ(form->areas.count(), 1);
    for (const Tbox& box : boxes)
        EXPECT_FALSE(framed(box));
    EXPECT_TRUE(form->repaint_requested);
}

TEST_F(LabelCommands, DeletingAreasAndLengthsKeepsTheOtherKind)
{
    // Take the list area, length, area, length. Delete area at popup 0 drops the first area,
    // leaving {true, false, true}. Delete length at popup 1 drops the first length, leaving
    // {false, false, true}. The delete-all rows take no index and use -1.
    struct Case {
        const char* name;
        QAction* TForm2::*item;
        int popup;
        std::vector<bool> left;  // is_length of the labels that stay
    } cases[] = {
        {"Delete area", &TForm2::Deletearea1, 0, {true, false, true}},
        {"Delete length", &TForm2::Deletelength1, 1, {false, false, true}},
        {"Delete all areas", &TForm2::Deleteallareas1, -1, {true, true}},
        {"Delete all lengths", &TForm2::Deletealllengths1, -1, {false, false}},
    };
    for (const Case& c : cases) {
        // Cleared each round, so every command starts from the same four labels.
        form->areas.clear();
        area(1, -3, 2);
        area(2, -1, 2, true);
        area(3, 1, 2);
        area(4, 3, 2, true);
        paint();
        std::vector<Tbox> boxes;
        for (int i = 0; i < 4; ++i)
            boxes.push_back(form->areas[i].box);
        // popup_area indexes the shared list, so index 1 is the first length.
        form->popup_area = c.popup;
        (form->*c.item)->trigger();
        std::vector<bool> left;
        for (int i = 0; i < form->areas.count(); ++i)
            left.push_back(form->areas[i].is_length);
        EXPECT_EQ(left, c.left) << c.name;
        // Every freed label's rectangle is repainted at once.
        int freed = 0;
        for (const Tbox& box : boxes) {
            bool kept = false;
            for (int i = 0; i < form->areas.count(); ++i)
                kept = kept || form->areas[i].box.left == box.left;
            if (!kept) {
                ++freed;
                EXPECT_FALSE(framed(box)) << c.name;
            }
        }
        // Delete all areas leaves two labels, so 4 - 2 = 2 freed boxes must have lost their
        // frames.
        EXPECT_EQ(freed, 4 - static_cast<int>(c.left.size())) << c.name;
        EXPECT_TRUE(form->repaint_requested) << c.name;
        idle_until_done();
    }
}

TEST_F(LabelCommands, DeletingAnglesWipesTheirArcs)
{
    // A right angle at (-2, 0) and a 60 degree angle at (2, 0); the square around the first vertex
    // holds only the first angle's navy.
    angle(pi / 2, 0, pi / 2, -2, 0);
    angle(pi / 3, 0, pi / 3, 2, 0);
    paint();
    ASSERT_GT(navy_pixels(), 100);
    const Tbox first = form->angles[0].box;
    ASSERT_TRUE(framed(first));

    const QPoint vertex = pixel_of(-2, 0);
    // A 90-pixel square centred on the first vertex. It holds that angle's arc and strokes, which
    // the drawing tests show reach twice the 20-pixel arc radius.
    const QRect around_first(vertex.x() - 45, vertex.y() - 45, 90, 90);
    ASSERT_GT(navy_pixels(around_first), 50);

    form->popup_angle = 0;
    form->deleteangle1->trigger();
    ASSERT_EQ(form->angles.count(), 1);
    EXPECT_EQ(form->angles[0].vertex_x, 2);
    EXPECT_FALSE(framed(first));
    // Checked right after the command and again after the staged repaint, so the repaint must not
    // bring the arc back and must keep the second angle.
    EXPECT_EQ(navy_pixels(around_first), 0);
    EXPECT_GT(navy_pixels(), 50);
    idle_until_done();
    EXPECT_EQ(navy_pixels(around_first), 0);
    EXPECT_GT(navy_pixels(), 50);

    // Delete all angles ignores popup_angle.
    form->deleteallangles1->trigger();
    EXPECT_EQ(form->angles.count(), 0);
    EXPECT_EQ(navy_pixels(), 0);
    idle_until_done();
    EXPECT_EQ(navy_pixels(), 0);
}

TEST_F(LabelCommands, PolarAndCartesianSwitchTheTextAndTheTicks)
{
    Tbox_coord& label = coord(-1, 0, 300, 150);
    paint();
    const Tbox cartesian = label.box;
    EXPECT_EQ(cartesian.width, 8 * 7 + 2);  // "(-1 , 0)"

    form->popup_coord = 0;
    // Acts on the label at popup_coord 0. It redraws that label at once with its new, wider polar
    // text.
    form->Polar2->trigger();
    EXPECT_TRUE(label.polar);
    EXPECT_TRUE(form->Polar2->isChecked());
    EXPECT_FALSE(form->Cartesian2->isChecked());
    EXPECT_EQ(label.box.width, 17 * 7 + 2);  // "(r=1 , a=3.14159)"
    EXPECT_TRUE(framed(label.box));

    const Tbox polar = label.box;
    form->Cartesian2->trigger();
    EXPECT_FALSE(label.polar);
    EXPECT_TRUE(form->Cartesian2->isChecked());
    EXPECT_FALSE(form->Polar2->isChecked());
    EXPECT_EQ(label.box.width, cartesian.width);
    EXPECT_TRUE(framed(label.box));
    // Nothing of the wider polar box is left beside the narrower one.
    EXPECT_EQ(pixel(polar.left + polar.width - 1, polar.top + polar.height - 1), clWhite);
    // Nothing black is left in the 60 pixels beyond the new right edge, where the polar frame and
    // text used to be.
    EXPECT_EQ(support::count_colour(form->image(), clBlack,
                                    QRect(label.box.left + label.box.width + 1, polar.top, 60, polar.height)),
              0);
    // Switching redraws the label alone and stages no repaint of the whole picture.
    EXPECT_FALSE(form->repaint_requested);
}

TEST_F(LabelCommands, RadiansAndDegreesSwitchTheTextButNotTheTicks)
{
    // The ticks are set to radians by hand below, so the test can see that the click handlers
    // leave them as they are.
    Tbox_angle& label = angle(pi / 2, 0, pi / 2, 0, 0);
    label.degrees = false;
    paint();
    EXPECT_EQ(label.box.width, 6 * 7 + 2);  // "1.5708"
    form->popup_angle = 0;
    form->radians1->setChecked(true);
    form->degrees1->setChecked(false);

    // The handler is called directly rather than through the action, so Qt does not toggle any
    // checkable state.
    form->degrees1Click();
    EXPECT_TRUE(label.degrees);
    EXPECT_EQ(label.box.width, 2 * 7 + 2);  // "90"
    EXPECT_TRUE(framed(label.box));
    EXPECT_TRUE(form->radians1->isChecked());
    EXPECT_FALSE(form->degrees1->isChecked());

    form->radians1Click();
    EXPECT_FALSE(label.degrees);
    EXPECT_EQ(label.box.width, 6 * 7 + 2);
    EXPECT_TRUE(form->radians1->isChecked());
    EXPECT_FALSE(form->degrees1->isChecked());
}

// Each row gives the action, the id the script expects for the information box, its message, and a
// reader of the state afterwards with its expected value. For Polar and Cartesian that reader is
// the first coordinate's polar flag.
TEST_F(LabelCommands, AFailingCommandShowsItsBoxAndKeepsWhatItDid)
{
    struct Case {
        const char* name;
        QAction* TForm2::*item;
        int box;
        const char* message;
        std::function<int(TForm2&)> count;  // labels left of the kind the command frees
        int left;
    } cases[] = {
        {"Delete coords", &TForm2::Deletecoords1, 140, "An error has occured deleting coordinates",
         [](TForm2& f) { return f.coords.count(); }, 1},
        {"Delete all coords", &TForm2::Deleteallcoords1, 141, "An error has occured deleting coordinates",
         [](TForm2& f) { return f.coords.count(); }, 0},
        {"Delete area", &TForm2::Deletearea1, 144, "Error occured deleting area box",
         [](TForm2& f) { return f.areas.count(); }, 2},
        {"Delete all areas", &TForm2::Deleteallareas1, 145, "Error occured deleting area boxes",
         [](TForm2& f) { return f.areas.count(); }, 1},
        {"Polar", &TForm2::Polar2, 159, "Error occured setting Polar coordinates",
         [](TForm2& f) { return f.coords[0].polar ? 1 : 0; }, 1},
        {"Cartesian", &TForm2::Cartesian2, 160, "Error occured resetting Cartesian coordinates",
         [](TForm2& f) { return f.coords[0].polar ? 1 : 0; }, 0},
        // Erasing the angle fails before it is freed.
        {"Delete angle", &TForm2::deleteangle1, 162, "Error occured deleting angle",
         [](TForm2& f) { return f.angles.count(); }, 2},
        {"Delete all angles", &TForm2::deleteallangles1, 163, "Error occured deleting angle boxes",
         [](TForm2& f) { return f.angles.count(); }, 2},
        {"Delete length", &TForm2::Deletelength1, 165, "Error occured deleting length box",
         [](TForm2& f) { return f.areas.count(); }, 2},
        {"Delete all lengths", &TForm2::Deletealllengths1, 166, "Error occured deleting length boxes",
         [](TForm2& f) { return f.areas.count(); }, 1},
    };
    for (const Case& c : cases) {
        form->coords.clear();
        form->areas.clear();
        form->angles.clear();
        coord(1, 1, 200, 150);
        coord(2, 1, 400, 150);
        // The first coordinate starts polar only in the Cartesian row; the values 1 and 0 then
        // show that each switch took effect before the failure.
        form->coords[0].polar = c.box == 160;
        area(1, -3, 2);
        area(2, -1, 2, true);
        // The third area label is a length only in the Delete all lengths row. Two lengths are
        // freed there, leaving the area: count 1.
        area(3, 1, -2, c.box == 166);
        angle(1, 0, 1, -2, -2);
        angle(1, 0, 1, 2, -2);
        paint();
        form->popup_coord = 0;
        // For Delete length, index 1 is the length label; every other row points at the first
        // entry.
        form->popup_area = c.box == 165 ? 1 : 0;
        form->popup_angle = 1;

        // While fail is set, the fake metrics make text measuring fail, so each command hits its
        // failure while drawing. Work already done stays, for example Delete all areas still
        // leaves only the length.
        metrics.fail = true;
        support::ScriptedDialogs script;
        script.expect_information_box(c.box);
        (form->*c.item)->trigger();
        // Cleared before the checks, so the idle repaint that follows measures normally.
        metrics.fail = false;
        script.verify();
        ASSERT_EQ(script.information_boxes().size(), 1u) << c.name;
        EXPECT_EQ(script.information_boxes()[0].message.toStdString(), c.message) << c.name;
        EXPECT_EQ(script.information_boxes()[0].more_info.toStdString(), "-") << c.name;
        EXPECT_EQ(c.count(*form), c.left) << c.name;
        idle_until_done();
    }
}

TEST_F(LabelCommands, RadiansAndDegreesAreNotGuarded)
{
    // With no expected box, these two handlers must let the failure out as an exception.
    angle(1, 0, 1, 0, 0);
    paint();
    form->popup_angle = 0;
    metrics.fail = true;
    support::ScriptedDialogs script;  // no information box
    EXPECT_ANY_THROW(form->degrees1Click());
    EXPECT_ANY_THROW(form->radians1Click());
    metrics.fail = false;
}

TEST_F(LabelCommands, DisplayOptionsItemsOpenTheDisplayOptionsDialog)
{
    coord(1, 1, 200, 150);
    paint();
    // All four menus' display option items open the same modal dialog. The script answers Cancel,
    // and the coordinate label must still be framed afterwards.
    for (QAction* item : {form->Displayoptions1, form->Displayoptions2, form->Displayoptions3, form->Displayoptions4}) {
        support::ScriptedDialogs script;
        script.expect_modal("DisplayOptionsForm", platform::mrCancel);
        item->trigger();
        script.verify();
        EXPECT_TRUE(framed(form->coords[0].box)) << item->objectName().toStdString();
    }
}

TEST_F(LabelCommands, AngleAndLengthButtonsSelectTheirToolModes)
{
    // Only the resulting tool_mode values are checked, read right after each click.
    form->SpeedButton18->click();
    EXPECT_EQ(form->tool_mode, 4);
    form->SpeedButton19->click();
    EXPECT_EQ(form->tool_mode, 24);
}

} // namespace
