// The popup menus of the coordinate, area, length and angle labels with their
// commands, and the tool buttons of the angle and length tools.
//
// The window repaints a rectangle at once (refresh_box), so a command frees
// or changes its labels before repainting where they were; the staged repaint
// it requests then restores what the white leader lines and arcs crossed.
#include "app/main_window.h"

#include "app/display_options_dialog.h"
#include "app/startup.h"
#include "mathlib/error_unit.h"
#include "platform/dialogs.h"
#include "plotwindow/papercanvas.h"
#include "tools/label_boxes.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QRect>
#include <QToolButton>

namespace {

// Painting a label's leader over with this solid one-pixel white pen rubs it out on the screen.
// The staged repaint that the commands request restores whatever the leader crossed.
const platform::Pen white_pen{platform::clWhite, 1, platform::psSolid, platform::pmCopy};

// QRect(x, y, w, h) covers the pixels left .. left + w - 1, so this rectangle holds the label's
// framed box.
QRect rectangle_of(const Tbox& box) { return QRect(box.left, box.top, box.width, box.height); }

// Gathers the rectangles of freed labels and repaints them as one.
class Freed_rectangles {
public:
    // A box with no width or height adds nothing. A coordinate label that has never been drawn is
    // one such box. The union of (10, 10, 20 x 5) and (40, 30, 10 x 10) is (10, 10, 40 x 30), so
    // the gap between the two boxes is repainted as well.
    void add(const Tbox& box)
    {
        if (box.width > 0 && box.height > 0)
            area_ |= rectangle_of(box);
    }
    // Makes one refresh_box call for the bounding rectangle of every added box, and none when no
    // box was added.
    void repaint(TForm2& form) const
    {
        if (!area_.isEmpty())
            form.refresh_box(area_.left(), area_.top(), area_.width(), area_.height());
    }

private:
    // Starts as a null QRect, so the first |= simply takes the first rectangle.
    QRect area_;
};

} // namespace

// ---- coordinate labels -----------------------------------------------------------

void TForm2::Deletecoords1Click()
{
    // The order matters. The white leader needs the label's box and point, so it is drawn before
    // free. The rectangle is copied into freed before free, and it is repainted only after free,
    // so the repaint no longer finds the label and does not redraw it.
    guarded(140, "An error has occured deleting coordinates", [this] {
        if (green_shown)
            rubout_green();
        // popup_coord is the index that open_label_popup stored when this label's menu opened.
        Tbox_coord& label = coords[popup_coord];
        Freed_rectangles freed;
        freed.add(label.box);
        label.draw_leader(white_pen, *screen_canvas);
        // After this call the reference no longer names a label, so only the copied rectangle is
        // used below.
        coords.free(label);
        // -1 marks that no coordinate label has its menu open.
        popup_coord = -1;
        freed.repaint(*this);
        repaint_requested = true;
    });
}

void TForm2::Deleteallcoords1Click()
{
    guarded(141, "An error has occured deleting coordinates", [this] {
        if (green_shown)
            rubout_green();
        Freed_rectangles freed;
        // The loop counts down, so freeing item i leaves the lower indexes that are still to be
        // visited unchanged.
        for (int i = coords.count() - 1; i >= 0; --i) {
            Tbox_coord& label = coords[i];
            freed.add(label.box);
            label.draw_leader(white_pen, *screen_canvas);
            coords.free(i);
        }
        popup_coord = -1;
        freed.repaint(*this);
        repaint_requested = true;
    });
}

namespace {

// Shows the coordinate label in polar or Cartesian form, ticking that item.
void set_polar(TForm2& form, bool polar)
{
    // The old box is copied before anything changes, because draw refits the box to the new text.
    // A polar text is usually longer, and the old rectangle must still be repainted.
    Tbox_coord& label = form.coords[form.popup_coord];
    const Tbox old = label.box;
    label.draw_leader(white_pen, *form.screen_canvas);
    label.polar = polar;
    // Polar2 and Cartesian2 are in one exclusive group (see create_label_commands). Ticking them
    // here keeps the menu in step with the label's flag.
    form.Polar2->setChecked(polar);
    form.Cartesian2->setChecked(!polar);
    // refresh_box repaints at once, so it must run before draw, or it would paint over the new
    // label.
    form.refresh_box(old.left, old.top, old.width, old.height);
    label.draw(*form.screen_canvas);
}

} // namespace

void TForm2::Polar2Click()
{
    guarded(159, "Error occured setting Polar coordinates", [this] {
        if (green_shown)
            rubout_green();
        set_polar(*this, true);
    });
}

void TForm2::Cartesian2Click()
{
    guarded(160, "Error occured resetting Cartesian coordinates", [this] {
        if (green_shown)
            rubout_green();
        set_polar(*this, false);
    });
}

// ---- area and length labels ------------------------------------------------------

namespace {

// Area and length labels are both in form.areas and have no leader line, so this helper serves
// both delete commands. Only the box is repainted.
void delete_area_label(TForm2& form)
{
    if (form.green_shown)
        form.rubout_green();
    Tbox_area& label = form.areas[form.popup_area];
    Freed_rectangles freed;
    freed.add(label.box);
    form.areas.free(label);
    form.popup_area = -1;
    freed.repaint(form);
    form.repaint_requested = true;
}

// Frees every area label (lengths false) or every length label, the last
// first; the other kind stays.
void delete_all_area_labels(TForm2& form, bool lengths)
{
    if (form.green_shown)
        form.rubout_green();
    Freed_rectangles freed;
    // The loop counts down and skips the other kind. With [area, length, area] and lengths false,
    // it frees index 2 and then index 0, and the length label ends up at index 0.
    for (int i = form.areas.count() - 1; i >= 0; --i) {
        Tbox_area& label = form.areas[i];
        if (label.is_length != lengths)
            continue;
        freed.add(label.box);
        form.areas.free(i);
    }
    // Reset even when the popup label was of the kind that stays, because its index may have
    // shifted.
    form.popup_area = -1;
    freed.repaint(form);
    form.repaint_requested = true;
}

} // namespace

void TForm2::Deletearea1Click()
{
    guarded(144, "Error occured deleting area box", [this] { delete_area_label(*this); });
}

void TForm2::Deleteallareas1Click()
{
    guarded(145, "Error occured deleting area boxes", [this] { delete_all_area_labels(*this, false); });
}

// Length labels share form.areas with area labels, so the area helpers do the work.
void TForm2::Deletelength1Click()
{
    guarded(165, "Error occured deleting length box", [this] { delete_area_label(*this); });
}

void TForm2::Deletealllengths1Click()
{
    guarded(166, "Error occured deleting length boxes", [this] { delete_all_area_labels(*this, true); });
}

// ---- angle labels ----------------------------------------------------------------

namespace {

// Erases the label's arc and strokes and its leader, then frees it; its
// rectangle is added to freed.
void erase_and_free_angle(TForm2& form, int index, Freed_rectangles& freed)
{
    // The erasing draw paints the arc and strokes white. It also recomputes label_x and label_y,
    // and it refits and redraws the box in black; the repaint of freed covers that box. The
    // rectangle is therefore added only after draw, and the white leader uses the fresh leader
    // end.
    Tbox_angle& label = form.angles[index];
    label.draw(*form.screen_canvas, true);
    freed.add(label.box);
    label.draw_leader(white_pen, *form.screen_canvas);
    form.angles.free(index);
}

// Shows the angle label in degrees or radians.
void set_degrees(TForm2& form, bool degrees)
{
    if (form.green_shown)
        form.rubout_green();
    // The old box is copied first because draw refits the box to the text in the new unit.
    // draw_leader uses the old box and the last leader end, and neither depends on the unit. The
    // old rectangle is repainted before the label is drawn again.
    Tbox_angle& label = form.angles[form.popup_angle];
    const Tbox old = label.box;
    label.degrees = degrees;
    label.draw_leader(white_pen, *form.screen_canvas);
    form.refresh_box(old.left, old.top, old.width, old.height);
    label.draw(*form.screen_canvas, false);
}

} // namespace

void TForm2::deleteangle1Click()
{
    guarded(162, "Error occured deleting angle", [this] {
        if (green_shown)
            rubout_green();
        Freed_rectangles freed;
        erase_and_free_angle(*this, popup_angle, freed);
        popup_angle = -1;
        freed.repaint(*this);
        repaint_requested = true;
    });
}

void TForm2::deleteallangles1Click()
{
    guarded(163, "Error occured deleting angle boxes", [this] {
        if (green_shown)
            rubout_green();
        Freed_rectangles freed;
        // The loop counts down, so each free leaves the lower indexes still to be visited in
        // place. Every erased label's rectangle joins the one repaint.
        for (int i = angles.count() - 1; i >= 0; --i)
            erase_and_free_angle(*this, i, freed);
        popup_angle = -1;
        freed.repaint(*this);
        repaint_requested = true;
    });
}

void TForm2::radians1Click()
{
    set_degrees(*this, false);
}

void TForm2::degrees1Click()
{
    set_degrees(*this, true);
}

// ---- opening the menus, display options, tool buttons ----------------------------

void TForm2::open_label_popup(int kind, int index, int x, int y)
{
    // kind and index come from find_box. The index is kept in popup_coord, popup_area or
    // popup_angle for the command that the user picks later, because QMenu::popup returns at once.
    // The ticks are set from the label's stored flag before the menu shows. An unknown kind opens
    // no menu.
    QMenu* menu = nullptr;
    switch (kind) {
    case box_kind::coordinate: {
        const bool polar = coords[index].polar;
        popup_coord = index;
        Polar2->setChecked(polar);
        Cartesian2->setChecked(!polar);
        menu = PopupMenu1;
        break;
    }
    case box_kind::area:
        popup_area = index;
        // Both kinds live in form.areas, and is_length picks the length menu (4) or the area menu
        // (2).
        menu = areas[index].is_length ? PopupMenu4 : PopupMenu2;
        break;
    case box_kind::angle: {
        const bool degrees = angles[index].degrees;
        popup_angle = index;
        degrees1->setChecked(degrees);
        radians1->setChecked(!degrees);
        menu = PopupMenu3;
        break;
    }
    default:
        return;
    }
    menu->popup(client()->mapToGlobal(QPoint(x, y)));
}

void TForm2::Displaytextoptions()
{
    if (green_shown)
        rubout_green();
    // If the options dialog was never created, the only effect is the rubbed-out green path.
    if (!DisplayOptionsForm)
        return;
    DisplayOptionsForm->select_page(TDisplayOptionsForm::text_page);
    // The flag is cleared first, so only a change made while the dialog is shown triggers
    // refresh_calc. Otherwise the window just repaints.
    settings_changed = false;
    platform::dialogs().show_modal(*DisplayOptionsForm);
    if (settings_changed)
        refresh_calc(false);
    else
        repaint_now();
}

void TForm2::SpeedButton18Click()
{
    guarded(
        161, "Error occured setting up angle routine",
        [this] {
            if (green_shown)
                rubout_green();
            // Empty and duplicate shapes go before the angle tool starts. Mode 4 waits for the
            // tool's first click; mouse_dispatch sends modes 4 and 23 to angle_press. On failure
            // the second lambda returns to the arrow.
            delete_empty_wires();
            delete_duplicate_wires();
            set_cursor(4);
        },
        [this] { reset_arrow(); });
}

void TForm2::SpeedButton19Click()
{
    guarded(
        164, "Error occured setting up length routine",
        [this] {
            if (green_shown)
                rubout_green();
            delete_empty_wires();
            delete_duplicate_wires();
            // Mode 24 is the length tool's first-click mode; its later clicks run in modes 25 to
            // 27.
            set_cursor(24);
        },
        [this] { reset_arrow(); });
}

void TForm2::create_label_commands()
{
    // addAction makes the menu the owner of the action. The object name matches the member's name
    // so the action can be found by name.
    const auto item = [](QMenu* menu, const char* name, const char* text, bool checkable = false) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        a->setCheckable(checkable);
        return a;
    };
    // The lambda drops triggered's checked argument. Its context object is this window, so the
    // connection ends with the window.
    const auto on = [this](QAction* action, void (TForm2::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Deletecoords1 = item(PopupMenu1, "Deletecoords1", "Delete coords");
    Deleteallcoords1 = item(PopupMenu1, "Deleteallcoords1", "Delete all coords");
    PopupMenu1->addSeparator();
    Polar2 = item(PopupMenu1, "Polar2", "Polar", true);
    Cartesian2 = item(PopupMenu1, "Cartesian2", "Cartesian", true);
    // A QActionGroup is exclusive by default, so ticking one form unticks the other. Cartesian
    // starts ticked, matching polar's default of false.
    auto* coordinate_form = new QActionGroup(PopupMenu1);
    coordinate_form->addAction(Polar2);
    coordinate_form->addAction(Cartesian2);
    Cartesian2->setChecked(true);
    PopupMenu1->addSeparator();
    Displayoptions1 = item(PopupMenu1, "Displayoptions1", "Display options...");
    on(Deletecoords1, &TForm2::Deletecoords1Click);
    on(Deleteallcoords1, &TForm2::Deleteallcoords1Click);
    on(Polar2, &TForm2::Polar2Click);
    on(Cartesian2, &TForm2::Cartesian2Click);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    Deletearea1 = item(PopupMenu2, "Deletearea1", "Delete area");
    Deleteallareas1 = item(PopupMenu2, "Deleteallareas1", "Delete all areas");
    PopupMenu2->addSeparator();
    Displayoptions2 = item(PopupMenu2, "Displayoptions2", "Display Options...");
    on(Deletearea1, &TForm2::Deletearea1Click);
    on(Deleteallareas1, &TForm2::Deleteallareas1Click);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    deleteangle1 = item(PopupMenu3, "deleteangle1", "Delete angle");
    deleteallangles1 = item(PopupMenu3, "deleteallangles1", "Delete all angles");
    PopupMenu3->addSeparator();
    radians1 = item(PopupMenu3, "radians1", "Radians", true);
    degrees1 = item(PopupMenu3, "degrees1", "Degrees", true);
    PopupMenu3->addSeparator();
    Displayoptions3 = item(PopupMenu3, "Displayoptions3", "Display Options...");
    on(deleteangle1, &TForm2::deleteangle1Click);
    on(deleteallangles1, &TForm2::deleteallangles1Click);
    on(radians1, &TForm2::radians1Click);
    on(degrees1, &TForm2::degrees1Click);

    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName("PopupMenu4");
    Deletelength1 = item(PopupMenu4, "Deletelength1", "Delete length");
    Deletealllengths1 = item(PopupMenu4, "Deletealllengths1", "Delete all lengths");
    PopupMenu4->addSeparator();
    Displayoptions4 = item(PopupMenu4, "Displayoptions4", "Display Options...");
    on(Deletelength1, &TForm2::Deletelength1Click);
    on(Deletealllengths1, &TForm2::Deletealllengths1Click);

    // All four "Display options" items open the same text page of the options dialog.
    for (QAction* options : {Displayoptions1, Displayoptions2, Displayoptions3, Displayoptions4})
        on(options, &TForm2::Displaytextoptions);

    // The tool buttons may be absent, so each is connected only when it exists.
    if (SpeedButton18)
        connect(SpeedButton18, &QToolButton::clicked, this, [this] { SpeedButton18Click(); });
    if (SpeedButton19)
        connect(SpeedButton19, &QToolButton::clicked, this, [this] { SpeedButton19Click(); });
}
