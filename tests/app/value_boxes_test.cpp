// The value boxes of the dummy variables as the user meets them on the main
// window: the frame around the text, the selection when a variable's last
// graph goes, and their place in the stacking order of all boxes.

#include "app/box_var.h"
#include "app/graph_editor.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "main_window_fixture.h"
#include "mathlib/number_format.h"
#include "support/mouse.h"
#include "tools/textbox.h"
#include "tools/textbox_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ValueBoxes : public support::MainWindowTest {
protected:
    int index(const std::string& name) const { return form->variables.index_of(name); }
    Tbox_var& variable(const std::string& name) { return static_cast<Tbox_var&>(form->variables[index(name)]); }
    Tbox& box(const std::string& name) { return *variable(name).box; }
    static QPoint centre(const Tbox& b) { return {b.left + b.width / 2, b.top + b.height / 2}; }

    void paint()
    {
        form->repaint_now();
        idle_until_done();
    }
    platform::Colour pixel(int x, int y) { return form->canvas().pixel(x, y); }

    // Deletes graph i through the graph editor, answering Yes.
    void delete_graph(int i)
    {
        support::ScriptedDialogs script;
        form->near_graph = i;
        script.expect_modal(
            "TGraphColourForm",
            [&](QWidget& w) {
                script.expect_question(
                    "This will remove the equation as well from the computer. Do you wish to proceed",
                    platform::mrYes);
                static_cast<TGraphColourForm&>(w).BitBtn3->click();
            },
            platform::mrCancel);
        platform::show_modal(*GraphColourForm);
        script.verify();
    }

    // The controls that act on the selected variable.
    std::vector<QWidget*> selection_controls() const
    {
        return {form->addbutton, form->takebutton, form->timesButton, form->dividebutton, form->Edit2, form->Edit3};
    }
};

// The text runs inside the frame at every font height the display options
// allow: the box is as wide as the text plus h div 5 + 1.
TEST_F(ValueBoxes, TheFrameHoldsTheWholeText)
{
    new_equation("y=ax");
    Tbox_var& a = variable("a");
    const struct {
        int height;
        extended value;
    } cases[] = {{10, 1}, {14, 1}, {40, 1}, {40, -0.000123456789L}, {80, 77777.7777L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + ", " + format_general(c.value, 8));
        form->variable_font_height = c.height;
        form->variable_digits = 8;
        a.set_value(c.value);
        paint();
        const Tbox& b = box("a");

        // Width and height from the text measured in the box's own fonts.
        platform::Canvas& canvas = form->canvas();
        canvas.font = platform::Font{"times new roman", c.height, unsigned(platform::fsItalic), platform::clBlack};
        const int name_width = canvas.text_width(QStringLiteral("a"));
        const int name_height = canvas.text_height(QStringLiteral("a"));
        const std::string value_part = " = " + format_general(c.value, 8);
        canvas.font.style = 0;
        const int value_width = canvas.text_width(value_part);
        const int value_height = canvas.text_height(value_part);
        EXPECT_EQ(b.width, name_width + value_width + c.height / 5 + 1);
        EXPECT_EQ(b.height, std::max(name_height, value_height) + 2);

        // On the screen: a whole black frame, and nothing of the text right
        // of it, on the paper.
        const int right = b.left + b.width - 1, bottom = b.top + b.height - 1;
        for (int y = b.top; y <= bottom; ++y) {
            ASSERT_EQ(pixel(b.left, y), platform::clBlack) << "left frame, row " << y;
            ASSERT_EQ(pixel(right, y), platform::clBlack) << "right frame, row " << y;
            for (int x = right + 1; x <= right + c.height / 2; ++x)
                ASSERT_EQ(pixel(x, y), platform::clWhite) << "past the frame at " << x << ", " << y;
        }
        // The text's ink ends left of the frame.
        int last_ink = -1;
        for (int y = b.top + 1; y < bottom; ++y)
            for (int x = b.left + 1; x < right; ++x)
                if (pixel(x, y) != platform::clWhite)
                    last_ink = std::max(last_ink, x);
        EXPECT_GT(last_ink, right - c.height / 2) << "the text reaches near the frame";
        EXPECT_LT(last_ink, right);
    }
}

TEST_F(ValueBoxes, DeletingTheLastGraphOfTheSelectedVariableEndsTheSelection)
{
    new_equation("y=ax");
    new_equation("y=a+x");
    new_equation("y=bx");
    paint();
    support::mouse_click(*form, centre(box("a")));
    ASSERT_EQ(form->selected_var, index("a"));
    for (QWidget* control : selection_controls())
        ASSERT_TRUE(control->isEnabled()) << control->objectName().toStdString();

    // Another graph still uses a: the selection stays.
    delete_graph(0);
    EXPECT_EQ(form->selected_var, index("a"));
    for (QWidget* control : selection_controls())
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_NE(form->Label1->text(), "_");

    // The last one: nothing is selected, and nothing acts on a.
    delete_graph(0);
    ASSERT_EQ(form->pointsets.count(), 1);
    EXPECT_EQ(form->selected_var, -1);
    for (QWidget* control : selection_controls())
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(form->Label1->text(), "_");
}

// Every variable of a new formula comes to the front with a number of its
// own, so that a box made after it lies in front of it.
TEST_F(ValueBoxes, ATextBoxMadeOverAValueBoxIsInFrontOfIt)
{
    new_equation("y=ax+b");
    paint();
    // a's box dragged under the place where new text boxes appear.
    const QPoint from = centre(box("a"));
    support::mouse_drag(*form, from, QPoint(110, 105));
    ASSERT_TRUE(box("a").contains(102, 102));
    // A new formula with a and b brings both to the front, each on its own.
    new_equation("y=a+bx");
    EXPECT_NE(box("a").tag, box("b").tag);
    EXPECT_GE(std::min(box("a").tag, box("b").tag), form->next_tag - 2);
    EXPECT_LT(std::max(box("a").tag, box("b").tag), form->next_tag);

    {
        support::ScriptedDialogs script;
        script.expect_modal(
            "textbox",
            [](QWidget& w) {
                auto& editor = static_cast<Ttextbox&>(w);
                editor.Memo1->setPlainText("note");
                editor.BitBtn1->click();
            },
            platform::mrCancel);
        form->SpeedButton20->click();
        script.verify();
    }
    ASSERT_EQ(form->textboxes.count(), 1);
    const Tbox& text = form->textboxes[0].box;
    const QPoint overlap(102, 102);
    ASSERT_TRUE(text.contains(overlap.x(), overlap.y()));
    ASSERT_TRUE(box("a").contains(overlap.x(), overlap.y()));

    // The right button opens the text box's editor, not the value panel.
    {
        support::ScriptedDialogs script;
        script.expect_modal("textbox", platform::mrCancel);
        support::mouse_click(*form, overlap, Qt::RightButton);
        script.verify();
    }
    EXPECT_FALSE(form->Panel4->isVisible());
    // The left button drags the text box, not the value box.
    const int text_left = text.left, value_left = box("a").left;
    support::mouse_drag(*form, overlap, overlap + QPoint(30, 0));
    EXPECT_EQ(form->textboxes[0].box.left, text_left + 30);
    EXPECT_EQ(box("a").left, value_left);
}

} // namespace
