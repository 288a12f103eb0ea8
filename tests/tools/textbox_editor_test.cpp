// The text-box editor worked through its own controls on the offscreen main
// window: the "Text box" button, the right click on a box, the five buttons,
// the style controls; and the memo pad.

#include "tools/textbox_editor.h"

#include "../app/main_window_fixture.h"
#include "app/startup.h"
#include "files/document_file.h"
#include "mathlib/colours.h"
#include "mathlib/text_values.h"
#include "platform/colour_grid.h"
#include "plotwindow/papercanvas.h"
#include "support/mouse.h"
#include "support/recording_canvas.h"
#include "support/text_record.h"
#include "tools/memo_pad.h"
#include "tools/textbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using support::ScriptedDialogs;

class TextboxEditor : public support::MainWindowTest {
protected:
    // Runs work on the editor opened by the "Text box" button.
    void with_new_box_editor(const std::function<void(Ttextbox&)>& work)
    {
        // work runs on the editor while the modal is shown, and the script then ends it with
        // mrCancel.
        ScriptedDialogs script;
        script.expect_modal("textbox", [&](QWidget& w) { work(static_cast<Ttextbox&>(w)); }, platform::mrCancel);
        form->SpeedButton20->click();
    }
    // Runs work on the editor opened by a right click on the box.
    void with_box_editor(Tbox_textbox& box, const std::function<void(Ttextbox&)>& work)
    {
        ScriptedDialogs script;
        script.expect_modal("textbox", [&](QWidget& w) { work(static_cast<Ttextbox&>(w)); }, platform::mrCancel);
        // A right click one pixel inside the box's top-left corner opens the editor on that box.
        support::mouse_click(*form, QPoint(box.box.left + 1, box.box.top + 1), Qt::RightButton);
    }

    // A box drawn on the screen as the picture draws it.
    Tbox_textbox& box_at(int left, int top, const std::vector<std::string>& lines, const Ttextbox_style& style = {})
    {
        // Takes the form's next_tag like any new box, then repaints so the box has its on-screen
        // size before it is clicked or measured.
        Tbox_textbox& box =
            Tbox_textbox::Create(form->textboxes, left, top, lines, style, *form, form->next_tag);
        form->repaint_now();
        return box;
    }

    // setPlainText replaces the whole memo, so each call types the text from scratch.
    static void type(Ttextbox& editor, const QString& text) { editor.Memo1->setPlainText(text); }

    // A copy, so later repaints cannot change the part taken.
    QImage screen_part(const QRect& r) { return form->image().copy(r); }
};

TEST_F(TextboxEditor, MultipleBoxesMakesOneBoxPerLineWithConsecutiveNumbers)
{
    // The counter is read first, so consecutive numbering can be checked from whatever value it
    // held.
    const std::int32_t first_tag = form->next_tag;
    with_new_box_editor([](Ttextbox& editor) {
        type(editor, "one\ntwo\nthree");
        editor.Multiple_Boxes_btn->click();
    });
    // One box per line, each at the default place (100, 100); the counter moves on by three.
    ASSERT_EQ(form->textboxes.count(), 3);
    const char* const lines[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Tbox_textbox& box = form->textboxes[i];
        EXPECT_EQ(box.box.left, 100);
        EXPECT_EQ(box.box.top, 100);
        EXPECT_EQ(box.box.tag, first_tag + i);
        EXPECT_EQ(box.lines, std::vector<std::string>{lines[i]});
        EXPECT_GT(box.box.width, 1);  // drawn at once
    }
    EXPECT_EQ(form->next_tag, first_tag + 3);
    int kind = -1, index = -1;
    // All three boxes overlap at (101, 101), and find_box reports index 2, the last one made.
    ASSERT_TRUE(form->find_box(kind, index, 101, 101));
    EXPECT_EQ(kind, TForm2::box_kind::text_box);
    EXPECT_EQ(index, 2);
    // The editor is closed once the boxes are made.
    EXPECT_FALSE(textbox->isVisible());
}

TEST_F(TextboxEditor, EmptyMemoMakesNoBox)
{
    // A list of member-button pointers holding just Multiple Boxes; with nothing typed, it makes
    // no box.
    for (QPushButton* Ttextbox::*button : {&Ttextbox::Multiple_Boxes_btn}) {
        with_new_box_editor([button](Ttextbox& editor) { (editor.*button)->click(); });
        EXPECT_EQ(form->textboxes.count(), 0);
    }
    // "New Box" on an empty memo makes a box without lines.
    with_new_box_editor([](Ttextbox& editor) { editor.BitBtn1->click(); });
    ASSERT_EQ(form->textboxes.count(), 1);
    EXPECT_TRUE(form->textboxes[0].lines.empty());
    // An empty box still measures 1 by 2 pixels.
    EXPECT_EQ(form->textboxes[0].box.width, 1);
    EXPECT_EQ(form->textboxes[0].box.height, 2);
}

TEST_F(TextboxEditor, MemoLines)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // One trailing line break is dropped, so "a\n\n" gives "a" plus an empty line and "\n" gives
    // one empty line; leading and inner spaces are kept.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"a\n  b c", {"a", "  b c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        textbox->Memo1->setPlainText(c.text);
        EXPECT_EQ(textbox->memo_lines(), c.lines);
    }
    // set_memo_lines joins the lines with single line breaks and adds none after the last.
    textbox->set_memo_lines({"x", "", "y"});
    EXPECT_EQ(textbox->Memo1->toPlainText(), "x\n\ny");
}

TEST_F(TextboxEditor, NewBoldBoxIsDrawnBoldAndSavedWithBoldOne)
{
    std::vector<std::string> calls;
    with_new_box_editor([&](Ttextbox& editor) {
        // The editor opens 30 pixels right of and below the main window's frame corner.
        EXPECT_EQ(editor.pos(), form->frameGeometry().topLeft() + QPoint(30, 30));
        type(editor, "Bold\nbox");
        editor.CheckBox1->click();
        EXPECT_TRUE(editor.memo_font().style & platform::fsBold);
        // Recording is on only around BitBtn1, so the recorded calls are those made while drawing
        // the new box.
        form->screen_canvas->canvas->record = &calls;
        editor.BitBtn1->click();
        form->screen_canvas->canvas->record = nullptr;
    });
    ASSERT_EQ(form->textboxes.count(), 1);
    const Tbox_textbox& box = form->textboxes[0];
    EXPECT_TRUE(box.bold);
    EXPECT_EQ(box.lines, (std::vector<std::string>{"Bold", "box"}));
    int texts = 0;
    for (const std::string& call : calls) {
        // rfind at position 0 tests for a prefix. Each call starting with "textout" must carry the
        // bold font, and there must be one per line, two in all.
        if (call.rfind("textout", 0) == 0) {
            ++texts;
            EXPECT_NE(call.find("font=times new roman,16,1,000000"), std::string::npos) << call;
        }
    }
    EXPECT_EQ(texts, 2);
    // The saved text is matched as an exact substring that ends with the line count 2 and the two
    // lines.
    const std::string saved = support::written([&](TextWriter& f) { box.save(f); });
    EXPECT_NE(saved.find("\n987654321\n16 0 0 0 1 16777215 1 0 0 0 0\n2\nBold\nbox\n"), std::string::npos) << saved;
}

TEST_F(TextboxEditor, TextBoxButtonAfterAnEditStartsFromTheDefaults)
{
    Ttextbox_style style;
    style.font_height = 30;
    style.italic = true;
    style.text_colour = platform::clRed;
    style.margin_x = 7;
    // The edited box's style must reach every control: the spin edits, the italic tick, the colour
    // grid, and the memo's own font and colour.
    Tbox_textbox& box = box_at(300, 200, {"edited"}, style);
    with_box_editor(box, [&](Ttextbox& editor) {
        EXPECT_EQ(editor.edited_box, &box);
        EXPECT_TRUE(editor.BitBtn2->isEnabled());
        EXPECT_TRUE(editor.BitBtn4->isEnabled());
        EXPECT_EQ(editor.Memo1->toPlainText(), "edited");
        EXPECT_EQ(editor.style, style);
        EXPECT_EQ(editor.SpinEdit1->value(), 30);
        EXPECT_EQ(editor.SpinEdit3->value(), 7);
        EXPECT_TRUE(editor.CheckBox2->isChecked());
        EXPECT_EQ(editor.ColorGrid1->foreground_colour(), platform::clRed);
        EXPECT_EQ(editor.memo_text_colour(), platform::clRed);
        EXPECT_EQ(editor.memo_font().height, 30);
        EXPECT_TRUE(editor.memo_font().style & platform::fsItalic);
        // BitBtn3 is Cancel.
        editor.BitBtn3->click();
    });
    EXPECT_EQ(box.style(), style);  // Cancel changes nothing
    EXPECT_EQ(box.lines, std::vector<std::string>{"edited"});

    // An editor opened afterwards from the button must not inherit the last edit. It has no edited
    // box, Replace and Delete are disabled, the memo is empty, and the style is the default: font
    // height 16, the first font and a white background.
    with_new_box_editor([](Ttextbox& editor) {
        EXPECT_EQ(editor.edited_box, nullptr);
        EXPECT_FALSE(editor.BitBtn2->isEnabled());
        EXPECT_FALSE(editor.BitBtn4->isEnabled());
        EXPECT_TRUE(editor.Memo1->toPlainText().isEmpty());
        EXPECT_EQ(editor.style, Ttextbox_style{});
        EXPECT_EQ(editor.SpinEdit1->value(), 16);
        EXPECT_FALSE(editor.CheckBox2->isChecked());
        EXPECT_EQ(editor.ComboBox1->currentIndex(), 0);
        EXPECT_EQ(editor.ColorGrid1->background_colour(), platform::clWhite);
        editor.BitBtn3->click();
    });
    EXPECT_EQ(form->textboxes.count(), 1);
}

TEST_F(TextboxEditor, ReplaceKeepsPlaceAndNumber)
{
    Tbox_textbox& box = box_at(300, 200, {"old"});
    const std::int32_t tag = box.box.tag;
    with_box_editor(box, [](Ttextbox& editor) {
        type(editor, "new\nlines");
        // In Qt, setCurrentIndex alone does not emit activated, so the signal is emitted by hand
        // as a user's choice would emit it.
        editor.SpinEdit1->setValue(24);
        editor.ComboBox1->setCurrentIndex(1);
        emit editor.ComboBox1->activated(1);
        // The frame colour is picked through ColorGrid2 by its index in the grid.
        editor.ColorGrid2->pick_foreground(index_of_colour(platform::clBlue));
        // BitBtn2 replaces the box in place: the same object, position and tag, with the new lines
        // and style.
        editor.BitBtn2->click();
    });
    ASSERT_EQ(form->textboxes.count(), 1);
    EXPECT_EQ(&form->textboxes[0], &box);
    EXPECT_EQ(box.box.left, 300);
    EXPECT_EQ(box.box.top, 200);
    EXPECT_EQ(box.box.tag, tag);
    EXPECT_EQ(box.lines, (std::vector<std::string>{"new", "lines"}));
    EXPECT_EQ(box.font_height, 24);
    EXPECT_EQ(box.font_index, 1);
    EXPECT_EQ(box.frame_colour, platform::clBlue);
}

TEST_F(TextboxEditor, DeleteFreesTheBoxAndLeavesNoRemnant)
{
    const QRect area(440, 380, 200, 120);
    // The area is copied before the box exists. The assertion that it then differs stops the later
    // comparison from passing trivially.
    const QImage before = screen_part(area);
    Ttextbox_style style;
    style.frame_width = 12;
    style.back_colour = platform::clYellow;
    Tbox_textbox& box = box_at(500, 420, {"wide frame"}, style);
    ASSERT_FALSE(support::image_difference(before, screen_part(area)).empty());
    // BitBtn4 deletes the box and clears edited_box; the screen part must then match the picture
    // from before, frame included.
    with_box_editor(box, [](Ttextbox& editor) { editor.BitBtn4->click(); });
    EXPECT_EQ(form->textboxes.count(), 0);
    EXPECT_EQ(textbox->edited_box, nullptr);
    EXPECT_EQ(support::image_difference(before, screen_part(area)), "");
}

TEST_F(TextboxEditor, ReplaceWithAWiderFrameLeavesNoRemnant)
{
    const QRect area(440, 380, 200, 120);
    Ttextbox_style style;
    style.frame_width = 12;
    Tbox_textbox& box = box_at(500, 420, {"wide frame"}, style);
    with_box_editor(box, [](Ttextbox& editor) {
        editor.SpinEdit2->setValue(1);
        editor.BitBtn2->click();
    });
    // What the editor left on screen must equal a full repaint, so nothing of the 12-pixel frame
    // may stay outside the narrower box.
    const QImage after = screen_part(area);
    form->repaint_now();
    EXPECT_EQ(support::image_difference(screen_part(area), after), "");
}

TEST_F(TextboxEditor, ValuesOutsideTheRangesAreClamped)
{
    Tbox_textbox& box = box_at(300, 200, {"text"});
    // Values no file brings in, set behind the editor's back.
    box.margin_x = -5;
    box.margin_y = -1;
    box.frame_width = -4;
    box.font_height = 3;
    // Opening clamps the box's values into the controls' ranges, with margins and frame width
    // raised to 0 and font height to 6; Replace writes those values back.
    with_box_editor(box, [](Ttextbox& editor) {
        EXPECT_EQ(editor.style.margin_x, 0);
        EXPECT_EQ(editor.style.margin_y, 0);
        EXPECT_EQ(editor.style.frame_width, 0);
        EXPECT_EQ(editor.style.font_height, 6);
        editor.BitBtn2->click();
    });
    EXPECT_EQ(box.margin_x, 0);
    EXPECT_EQ(box.margin_y, 0);
    EXPECT_EQ(box.frame_width, 0);
    EXPECT_EQ(box.font_height, 6);

    // Typed values are clamped too: font height 300 becomes 256, the y margin of 5000 becomes
    // margin_max, and negatives become 0.
    with_new_box_editor([](Ttextbox& editor) {
        editor.SpinEdit3->setValue(-3);
        editor.SpinEdit4->setValue(5000);
        editor.SpinEdit1->setValue(300);
        editor.SpinEdit2->setValue(-2);
        editor.BitBtn1->click();
    });
    ASSERT_EQ(form->textboxes.count(), 2);
    const Tbox_textbox& made = form->textboxes[1];
    EXPECT_EQ(made.margin_x, 0);
    EXPECT_EQ(made.margin_y, Ttextbox_style::margin_max);
    EXPECT_EQ(made.font_height, 256);
    EXPECT_EQ(made.frame_width, 0);
}

TEST_F(TextboxEditor, AFrameWidthOfZeroIsNoFrame)
{
    Ttextbox_style style;
    style.frame_width = 2;
    style.frame_colour = platform::clRed;
    style.back_colour = platform::clYellow;
    Tbox_textbox& box = box_at(300, 200, {"no frame"}, style);
    with_box_editor(box, [](Ttextbox& editor) {
        // Zero is kept as a width, not raised to some minimum.
        editor.SpinEdit2->setValue(0);
        EXPECT_EQ(editor.SpinEdit2->value(), 0);
        EXPECT_EQ(editor.style.frame_width, 0);
        editor.BitBtn2->click();
    });
    ASSERT_EQ(form->textboxes.count(), 1);
    const Tbox_textbox& replaced = form->textboxes[0];
    EXPECT_EQ(replaced.frame_width, 0);
    form->repaint_now();
    // The whole box in its background colour, no frame colour anywhere.
    const QRect area(replaced.box.left, replaced.box.top, replaced.box.width, replaced.box.height);
    // No red pixel may be drawn anywhere, and each corner of the box must show the yellow
    // background.
    EXPECT_EQ(support::count_colour(form->image(), platform::clRed), 0);
    for (const QPoint corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        EXPECT_EQ(form->canvas().pixel(corner.x(), corner.y()), platform::clYellow)
            << corner.x() << "," << corner.y();
}

TEST_F(TextboxEditor, AColourOutsideTheGridSurvivesAReplaceOfTheText)
{
    Ttextbox_style style;
    style.text_colour = 0x123456;
    style.back_colour = 15;  // the older layout's background
    style.frame_colour = 0x010203;
    Tbox_textbox& box = box_at(300, 200, {"before"}, style);
    with_box_editor(box, [](Ttextbox& editor) {
        // The grid shows index 15 for both colours while the memo keeps the box's exact values; a
        // Replace that changes only the text writes back the whole style unchanged.
        EXPECT_EQ(editor.ColorGrid1->foreground_index(), 15);
        EXPECT_EQ(editor.ColorGrid1->background_index(), 15);
        EXPECT_EQ(editor.memo_text_colour(), 0x123456);
        EXPECT_EQ(editor.memo_back_colour(), 15);
        type(editor, "after");
        editor.BitBtn2->click();
    });
    EXPECT_EQ(box.lines, std::vector<std::string>{"after"});
    EXPECT_EQ(box.style(), style);

    // A pick in a grid takes that grid's colour, and only the one picked.
    with_box_editor(box, [](Ttextbox& editor) {
        editor.ColorGrid1->pick_background(index_of_colour(platform::clWhite));
        EXPECT_EQ(editor.memo_back_colour(), platform::clWhite);
        EXPECT_EQ(editor.memo_text_colour(), 0x123456);
        editor.BitBtn2->click();
    });
    EXPECT_EQ(box.back_colour, platform::clWhite);
    EXPECT_EQ(box.text_colour, 0x123456);
    with_box_editor(box, [](Ttextbox& editor) {
        editor.ColorGrid1->pick_foreground(index_of_colour(platform::clRed));
        editor.BitBtn2->click();
    });
    EXPECT_EQ(box.text_colour, platform::clRed);
    EXPECT_EQ(box.back_colour, platform::clWhite);
    EXPECT_EQ(box.frame_colour, 0x010203);
}

TEST_F(TextboxEditor, ClicksOnTheGridsPickTheirColours)
{
    // Sends a press straight to the grid at the centre of a cell; the left button picks the
    // foreground and the right the background.
    const auto click = [](QWidget* grid, int index, Qt::MouseButton button) {
        const QPoint at = static_cast<platform::ColourGrid*>(grid)->cell_rect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(grid->mapToGlobal(at)), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &press);
    };
    with_new_box_editor([&](Ttextbox& editor) {
        click(editor.ColorGrid1, 9, Qt::LeftButton);
        click(editor.ColorGrid1, 11, Qt::RightButton);
        click(editor.ColorGrid2, 4, Qt::LeftButton);
        click(editor.ColorGrid2, 2, Qt::RightButton);  // the frame grid has no background
        EXPECT_EQ(editor.ColorGrid1->foreground_index(), 9);
        EXPECT_EQ(editor.ColorGrid1->background_index(), 11);
        // ColorGrid2's foreground is still 4 after the right click.
        EXPECT_EQ(editor.ColorGrid2->foreground_index(), 4);
        editor.BitBtn1->click();
    });
    ASSERT_EQ(form->textboxes.count(), 1);
    // Each grid index becomes a colour through colour_of_index.
    EXPECT_EQ(form->textboxes[0].text_colour, colour_of_index(9));
    EXPECT_EQ(form->textboxes[0].back_colour, colour_of_index(11));
    EXPECT_EQ(form->textboxes[0].frame_colour, colour_of_index(4));
}

TEST_F(TextboxEditor, AFontIndexOutsideTheComboSelectsNothingAndStays)
{
    Ttextbox_style style;
    style.font_index = 5;
    Tbox_textbox& box = box_at(300, 200, {"default font"}, style);
    with_box_editor(box, [](Ttextbox& editor) {
        // An index past the combo's entries shows as -1, no selection, and Replace keeps 5
        // unchanged.
        EXPECT_EQ(editor.ComboBox1->currentIndex(), -1);
        type(editor, "still the default font");
        editor.BitBtn2->click();
    });
    EXPECT_EQ(box.font_index, 5);
    // Picking a font in the combo is what changes the memo's font.
    with_box_editor(box, [](Ttextbox& editor) {
        // activated is emitted by hand, as in the replace test; only then does the memo take the
        // chosen font.
        editor.ComboBox1->setCurrentIndex(2);
        emit editor.ComboBox1->activated(2);
        EXPECT_EQ(editor.memo_font().name, "comic sans MS");
        editor.BitBtn2->click();
    });
    EXPECT_EQ(box.font_index, 2);
}

TEST_F(TextboxEditor, ResizingKeepsTheMemoBelowTheControls)
{
    const QSize old = textbox->size();
    // The resize event is sent by hand so the editor's layout code runs now.
    textbox->resize(520, 400);
    QResizeEvent resized(QSize(520, 400), old);
    QCoreApplication::sendEvent(textbox, &resized);
    // The memo keeps its fixed left and top and fills the rest of the 520 x 400 window, which here
    // is 511 by 269.
    EXPECT_EQ(textbox->Memo1->geometry(), QRect(Ttextbox::memo_left, Ttextbox::memo_top, 511, 269));
}

TEST_F(TextboxEditor, ABoxThatCannotBeSetUpIsReportedAndSelectModeReturns)
{
    // With the editor pointer cleared, the Text box button cannot set up a box; the pointer is
    // saved so it can be put back afterwards.
    form->set_cursor(22);
    Ttextbox* editor = textbox;
    textbox = nullptr;
    {
        ScriptedDialogs script;
        // One information box is expected; its message and more info are checked below.
        script.expect_information_box(167);
        form->SpeedButton20->click();
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "Error occured setting up text box");
        EXPECT_EQ(script.information_boxes()[0].more_info, "-");
    }
    textbox = editor;
    // The failure leaves the tool for mode -2 with SpeedButton8 checked.
    EXPECT_EQ(form->tool_mode, -2);
    EXPECT_TRUE(form->SpeedButton8->isChecked());
}

TEST_F(TextboxEditor, APaperDragMovesTheTextBoxesWhileTheTickIsSet)
{
    Tbox_textbox& box = box_at(300, 200, {"moves"});
    form->Dragbtn->click();
    ASSERT_EQ(form->tool_mode, 30);
    // The drag from (200, 400) to (250, 380) moves by 50 right and 20 up, taking the box from
    // (300, 200) to (350, 180).
    support::mouse_drag(*form, QPoint(200, 400), QPoint(250, 380));
    EXPECT_EQ(box.box.left, 350);
    EXPECT_EQ(box.box.top, 180);

    // With the tick off, the same drag leaves the box where it was.
    form->Movetextboxeswithdrag1->trigger();
    ASSERT_FALSE(form->Movetextboxeswithdrag1->isChecked());
    support::mouse_drag(*form, QPoint(200, 400), QPoint(250, 380));
    EXPECT_EQ(box.box.left, 350);
    EXPECT_EQ(box.box.top, 180);
}

TEST_F(TextboxEditor, BoxesMadeInTheEditorComeBackFromTheDocument)
{
    with_new_box_editor([](Ttextbox& editor) {
        type(editor, "first\nsecond");
        editor.CheckBox2->click();
        editor.SpinEdit3->setValue(4);
        editor.ColorGrid1->pick_background(index_of_colour(platform::clYellow));
        editor.Multiple_Boxes_btn->click();
    });
    ASSERT_EQ(form->textboxes.count(), 2);
    // The whole document is written, the boxes are cleared and the document is read back; each box
    // must then save exactly the text it saved before.
    const std::string text = document_text(*form);
    std::vector<std::string> saved;
    for (int i = 0; i < 2; ++i)
        saved.push_back(support::written([&](TextWriter& f) { form->textboxes[i].save(f); }));
    form->textboxes.clear();
    read_document(*form, text, false);
    ASSERT_EQ(form->textboxes.count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Tbox_textbox& box = form->textboxes[i];
        EXPECT_TRUE(box.italic);
        EXPECT_EQ(box.margin_x, 4);
        EXPECT_EQ(box.back_colour, platform::clYellow);
        EXPECT_EQ(support::written([&](TextWriter& f) { box.save(f); }), saved[std::size_t(i)]);
    }
}

// ---- the memo pad ------------------------------------------------------------------

TEST_F(TextboxEditor, MemoPadShowsModelessAndItsButtonsDoNothing)
{
    // The memo pad must exist once the window is up, titled LogForm, at 438 by 480.
    ASSERT_NE(LogForm, nullptr);
    EXPECT_EQ(LogForm->windowTitle(), "LogForm");
    EXPECT_EQ(LogForm->size(), QSize(438, 480));
    // A known clipboard text shows that Cut, Copy and Paste change nothing there.
    QApplication::clipboard()->setText("kept");
    LogForm->show();
    EXPECT_TRUE(LogForm->isVisible());
    EXPECT_FALSE(LogForm->isModal());
    for (QToolButton* button : {LogForm->CutButton, LogForm->CopyButton, LogForm->PasteButton}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->parentWidget(), LogForm->ToolBar1);
        button->click();
        EXPECT_TRUE(LogForm->isVisible());
        EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    }
    // It holds no text to show.
    EXPECT_TRUE(LogForm->findChildren<QPlainTextEdit*>().isEmpty());
    // Hidden again so its state does not reach later tests.
    LogForm->hide();
}

} // namespace
