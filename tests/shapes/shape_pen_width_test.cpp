// The pen width of the transformation window's "Update" on both sides of
// each end of its range: 1 and 50 go into the selected shapes' edges, 0 and
// 51 are refused with box 513.

#include "shapes/transformation_window.h"

#include "../app/main_window_fixture.h"
#include "mathlib/colours.h"
#include "platform/colour_grid.h"
#include "shapes/wire.h"
#include "tools/tangent.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ShapePenWidth : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        support::MainWindowTest::SetUp();
        // A closed triangle, selected as entered.
        form->SpeedButton23->click();
        for (QPoint p : {QPoint(200, 200), QPoint(300, 200), QPoint(250, 120), QPoint(200, 200)})
            form->shape_vertex(p.x(), p.y());
        shape = form->current_wire;
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->edges().size(), 3u);
        Form12->SpeedButton11->click(); // the colour panel
    }
    Twire* shape = nullptr;
};

TEST_F(ShapePenWidth, BothEndsAreTakenAndTheWidthsBeyondRefused)
{
    const struct {
        const char* typed;
        bool taken;
    } cases[] = {{"1", true}, {"50", true}, {"0", false}, {"51", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (Ttangent* e : shape->edges())
            e->pen.width = 7;
        Form12->ColorGrid1->pick_foreground(12);
        Form12->Edit9->setText(c.typed);
        support::ScriptedDialogs script;
        if (!c.taken)
            script.expect_information_box(513);
        Form12->Button1->click();
        script.verify();
        for (const Ttangent* e : shape->edges()) {
            EXPECT_EQ(e->pen.width, c.taken ? QString(c.typed).toInt() : 7);
            if (c.taken) {
                EXPECT_EQ(e->pen.colour, colour_of_index(12));
            }
        }
        if (c.taken) {
            EXPECT_TRUE(script.information_boxes().empty());
        }
    }
}

} // namespace
