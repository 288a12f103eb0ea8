/*
 * A ToolRow holds its controls on strip(). When the row is narrower than the controls it shows two
 * arrows at its end, and these move the strip by offset(), from 0 up to overflow(). The Row
 * fixture puts ten 22-pixel buttons and a 40-pixel edit on the strip, so the controls span 0 to
 * 260. reachable() counts a control only when it lies wholly inside shown_rect() and a hit test at
 * its centre finds it. The cases cover rows that fit, hiding or adding controls, clicking to each
 * end, widening after a scroll, and focus.
 */
#include "platform/tool_row.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

// A row of ten 22-pixel buttons and an edit at its end (0 .. 260).
struct Row {
    QWidget window;
    // The window owns the row as its Qt parent.
    ToolRow* row = new ToolRow(&window);
    std::vector<QToolButton*> buttons;
    QLineEdit* edit = nullptr;

    explicit Row(int width)
    {
        for (int i = 0; i < 10; ++i) {
            // The controls are children of the strip, not of the row, so moving the strip moves
            // them.
            auto* b = new QToolButton(row->strip());
            b->setGeometry(22 * i, 0, 22, 24);
            buttons.push_back(b);
        }
        edit = new QLineEdit(row->strip());
        edit->setGeometry(220, 0, 40, 24);
        // The window is wider than any row width used here, so only the row's own width limits
        // what shows.
        window.resize(400, 40);
        row->setGeometry(0, 0, width, 24);
        window.show();
        // The show and layout events are handled before any case looks at the arrows.
        QApplication::processEvents();
    }

    // The control is wholly in the shown part and a click at its centre lands on it.
    bool reachable(QWidget* control) const
    {
        // The mapping goes through the strip, so the rectangle already includes the current
        // offset.
        const QRect r(control->mapTo(row, QPoint(0, 0)), control->size());
        if (!row->shown_rect().contains(r))
            return false;
        QWidget* hit = row->childAt(r.center());
        // childAt can return a widget inside the control, so any descendant of it counts as a hit.
        return hit == control || control->isAncestorOf(hit);
    }
};

} // namespace

TEST(ToolRow, ControlsThatFitShowNoArrows)
{
    // Wider than the controls, and exactly as wide (0 .. 260).
    for (const int width : {300, 260}) {
        SCOPED_TRACE(width);
        Row r(width);
        EXPECT_FALSE(r.row->left_arrow()->isVisible());
        EXPECT_FALSE(r.row->right_arrow()->isVisible());
        EXPECT_EQ(r.row->overflow(), 0);
        EXPECT_EQ(r.row->shown_rect(), QRect(0, 0, width, 24));
        for (QToolButton* b : r.buttons)
            EXPECT_TRUE(r.reachable(b));
        EXPECT_TRUE(r.reachable(r.edit));
    }
}

TEST(ToolRow, HidingTheControlsPastTheEndTakesTheArrowsAway)
{
    Row r(230);
    ASSERT_TRUE(r.row->right_arrow()->isVisible());
    // 230 is under 260, but without the edit the buttons end at 220, so the arrows go away.
    // Showing the edit brings them back.
    r.edit->hide();
    EXPECT_FALSE(r.row->left_arrow()->isVisible());
    EXPECT_FALSE(r.row->right_arrow()->isVisible());
    EXPECT_EQ(r.row->shown_rect(), QRect(0, 0, 230, 24));
    for (QToolButton* b : r.buttons)
        EXPECT_TRUE(r.reachable(b));
    r.edit->show();
    EXPECT_TRUE(r.row->right_arrow()->isVisible());
}

TEST(ToolRow, ArrowsAtTheEndReachEveryControl)
{
    Row r(120);
    ASSERT_TRUE(r.row->right_arrow()->isVisible());
    ASSERT_TRUE(r.row->left_arrow()->isVisible());
    // The arrows take the row's end; the controls keep the rest.
    EXPECT_EQ(r.row->shown_rect(), QRect(0, 0, 120 - 2 * ToolRow::arrow_width, 24));
    // With a 120-pixel row the overflow is 260 minus the width left after the two arrows.
    EXPECT_EQ(r.row->overflow(), 260 - r.row->shown_rect().width());
    EXPECT_FALSE(r.row->left_arrow()->isEnabled());
    EXPECT_TRUE(r.reachable(r.buttons[0]));
    EXPECT_FALSE(r.reachable(r.edit));

    // Clicking the right arrow brings each later control in, in order.
    std::vector<QWidget*> controls(r.buttons.begin(), r.buttons.end());
    controls.push_back(r.edit);
    for (QWidget* c : controls) {
        // Each control gets at most ten clicks, so the loop ends even when the arrow never
        // scrolls.
        for (int clicks = 0; !r.reachable(c) && clicks < 10; ++clicks)
            QTest::mouseClick(r.row->right_arrow(), Qt::LeftButton);
        EXPECT_TRUE(r.reachable(c));
    }
    EXPECT_EQ(r.row->offset(), r.row->overflow());
    EXPECT_FALSE(r.row->right_arrow()->isEnabled());
    QTest::mouseClick(r.row->right_arrow(), Qt::LeftButton);
    // The offset stays at overflow(), and the right arrow is disabled there.
    EXPECT_EQ(r.row->offset(), r.row->overflow()); // no further than the end

    for (int clicks = 0; r.row->offset() > 0 && clicks < 10; ++clicks)
        QTest::mouseClick(r.row->left_arrow(), Qt::LeftButton);
    EXPECT_EQ(r.row->offset(), 0);
    EXPECT_TRUE(r.reachable(r.buttons[0]));
}

TEST(ToolRow, WideningAfterScrollingShowsEverythingFromTheStart)
{
    Row r(120);
    r.row->scroll_right();
    r.row->scroll_right();
    ASSERT_GT(r.row->offset(), 0);
    // A row wide enough for all the controls puts the offset back to 0 and drops the arrows.
    r.row->resize(300, 24);
    EXPECT_EQ(r.row->offset(), 0);
    EXPECT_FALSE(r.row->right_arrow()->isVisible());
    EXPECT_TRUE(r.reachable(r.buttons[0]));
    EXPECT_TRUE(r.reachable(r.edit));

    // Narrower again: the arrows come back; a control added later counts too.
    r.row->resize(120, 24);
    EXPECT_TRUE(r.row->right_arrow()->isVisible());
    auto* late = new QToolButton(r.row->strip());
    // The late button spans 262 to 284, so the controls now end at 284.
    late->setGeometry(262, 0, 22, 24);
    late->show();
    EXPECT_EQ(r.row->overflow(), 284 - r.row->shown_rect().width());
}

TEST(ToolRow, AControlGivenTheFocusComesIntoView)
{
    Row r(120);
    // The window is activated so that setFocus gives the focus to the edit.
    r.window.activateWindow();
    r.edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(r.reachable(r.edit));
    r.buttons[0]->setFocusPolicy(Qt::StrongFocus);
    r.buttons[0]->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(r.reachable(r.buttons[0]));
    // Focus on the first button scrolls back to the start.
    EXPECT_EQ(r.row->offset(), 0);
}
