// The transformation markers when transformations are set up from the main
// toolbar, whose buttons only choose the tool: the next click erases the
// marker still shown, so that at most one is on the paper.

#include "../app/main_window_fixture.h"
#include "shapes/wire.h"
#include "support/mouse.h"
#include "support/recording_canvas.h"
#include "tools/tangent.h"

#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ToolbarMarkers : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A graph and a selected triangle beside the markers.
        new_equation("y=2x+1");
        Twire& s = Twire::Create(form->wires, *form);
        const extended corners[][2] = {{-1, -2}, {3, -1}, {2, 3}};
        for (int i = 0; i < 3; ++i) {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % 3];
            Ttangent& e = Ttangent::CreateEdge(form->tangents, &s, a[0], a[1], b[0], b[1], form->shape_pen, *form);
            e.selected = true;
            if (!s.first_edge)
                s.first_edge = &e;
        }
        s.point_count = 4;
        s.selected = true;
        form->repaint_now();
        idle_until_done();
    }
    QPoint pixel_of(extended x, extended y)
    {
        int out = 0;
        return {form->screenx(x, out), form->screeny(y, out)};
    }
    void click_at(extended x, extended y) { support::mouse_click(*form, pixel_of(x, y)); }
    QImage screen() { return form->canvas().image().copy(); }
    // The box that a centre marker at (x, y) covers.
    QRect centre_box(extended x, extended y) { return QRect(pixel_of(x, y), QSize(42, 12)); }
    // The paper against a full paint (which it then shows) within each area.
    // Elsewhere the two may differ: a paint draws the axes and the grid over
    // the shapes and markers, and the handles of selected edges otherwise
    // than their own drawing.
    void expect_full_paint_within(const std::vector<QRect>& areas)
    {
        const QImage before = screen();
        form->repaint_now();
        const QImage painted = screen();
        for (const QRect& a : areas)
            EXPECT_EQ(support::image_difference(before.copy(a), painted.copy(a)), "")
                << a.x() << "," << a.y() << " " << a.width() << "x" << a.height();
    }
};

// Toolbar Reflect, Rotate or Enlarge and the clicks that put their marker
// on the paper; then toolbar Rotate or Enlarge (or a line tool) and its
// first click: along the places a marker may stand, the paper equals a full
// paint, which shows the new centre alone or no marker.
TEST_F(ToolbarMarkers, TheFirstClickAfterAToolbarButtonLeavesOneMarker)
{
    struct Earlier {
        const char* name;
        QToolButton* TForm2::*button;
        bool two_points;  // a mirror line; else a centre
        bool centre_shown, invariant_shown;
    };
    // The markers stand clear of the axes, the graph and the shapes, where a
    // full paint shows what the drawing of each showed.
    const Earlier earlier[] = {
        {"a mirror line", &TForm2::SpeedButton25, true, false, true},
        {"a rotation centre", &TForm2::SpeedButton24, false, true, false},
        {"an enlargement centre", &TForm2::SpeedButton26, false, true, false},
    };
    struct Next {
        const char* name;
        QToolButton* TForm2::*button;
        bool centre;  // a centre click; else a line's first point
    };
    const Next next[] = {
        {"Rotate", &TForm2::SpeedButton24, true},
        {"Enlarge", &TForm2::SpeedButton26, true},
        {"Reflect", &TForm2::SpeedButton25, false},
        {"Stretch", &TForm2::SpeedButton27, false},
        {"Shear", &TForm2::SpeedButton28, false},
    };
    form->rotate_centre_x = -4.5L;
    form->enlarge_centre_x = 4.5L;
    form->rotate_centre_y = form->enlarge_centre_y = 3.5L;
    for (const Earlier& e : earlier) {
        for (const Next& n : next) {
            // With a paint between the button and the click, which draws a
            // centre at the centre of the kind the button chose.
            for (const bool paint_between : {false, true}) {
                SCOPED_TRACE(std::string(e.name) + ", then " + n.name + (paint_between ? ", painted" : ""));
                form->reset_arrow();
                form->repaint_now();
                idle_until_done();
                (form->*e.button)->click();
                if (e.two_points) {
                    click_at(-4.5L, -3);
                    click_at(-4.5L, 1);
                } else {
                    click_at(-4.5L, -2.5L);
                }
                // The reflection's staged repaint draws the mirror line.
                idle_until_done();
                ASSERT_EQ(form->centre_shown, e.centre_shown);
                ASSERT_EQ(form->invariant_shown, e.invariant_shown);
                const QRect marker = e.two_points ? QRect(pixel_of(-4.5L, 0).x(), 0, 1, form->client_height())
                                                  : centre_box(-4.5L, -2.5L);
                (form->*n.button)->click();
                if (paint_between)
                    form->repaint_now();
                // Where a centre marker may stand: at either centre.
                const std::vector<QRect> path = {marker, centre_box(form->rotate_centre_x, form->rotate_centre_y),
                                                 centre_box(form->enlarge_centre_x, form->enlarge_centre_y),
                                                 centre_box(4.5L, -3.5L)};
                click_at(4.5L, -3.5L);
                EXPECT_FALSE(form->invariant_shown);
                EXPECT_EQ(form->centre_shown, n.centre);
                expect_full_paint_within(path);
            }
        }
    }
}

// Two centres in turn from the toolbar, the second far from the first:
// only the second's marker stays, whichever kinds they are.
TEST_F(ToolbarMarkers, TwoCentresInTurnLeaveTheSecondMarkerAlone)
{
    struct Case {
        QToolButton* TForm2::*first;
        QToolButton* TForm2::*second;
        const char* name;
    };
    const Case cases[] = {{&TForm2::SpeedButton24, &TForm2::SpeedButton24, "rotate, rotate"},
                          {&TForm2::SpeedButton24, &TForm2::SpeedButton26, "rotate, enlarge"},
                          {&TForm2::SpeedButton26, &TForm2::SpeedButton24, "enlarge, rotate"},
                          {&TForm2::SpeedButton26, &TForm2::SpeedButton26, "enlarge, enlarge"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->reset_arrow();
        form->repaint_now();
        const QImage plain = screen();
        (form->*c.first)->click();
        click_at(-4.5L, 2.5L);
        const QRect first_marker = centre_box(-4.5L, 2.5L);
        ASSERT_NE(support::image_difference(screen().copy(first_marker), plain.copy(first_marker)), "");
        (form->*c.second)->click();
        click_at(4.5L, -2.5L);
        EXPECT_TRUE(form->centre_shown);
        // The first marker's box as the paper was without any marker.
        EXPECT_EQ(support::image_difference(screen().copy(first_marker), plain.copy(first_marker)), "");
        expect_full_paint_within({first_marker, centre_box(4.5L, -2.5L)});
    }
}

} // namespace
