// The text-box editor's memo previews exactly the styles ticked, for every
// combination of "Bold", "Italic" and "Underline", both when they are ticked
// in the editor and when the editor opens on a box that has them; and the
// box made keeps them.

#include "tools/textbox_editor.h"

#include "../app/main_window_fixture.h"
#include "app/startup.h"
#include "support/mouse.h"
#include "tools/textbox.h"

#include <QCheckBox>
#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One combination of the three font styles the editor offers.
struct Styles {
    bool bold, italic, underline;
};

// Joins the names of the set styles in the order bold, italic, underline; for example, bold with
// underline gives "bold underline", and none gives "plain".
std::string describe(const Styles& s)
{
    return std::string(s.bold ? "bold " : "") + (s.italic ? "italic " : "") + (s.underline ? "underline" : "") +
           (s.bold || s.italic || s.underline ? "" : "plain");
}

class TextboxPreview : public support::MainWindowTest {
protected:
    // open must bring up the "textbox" modal. The script runs work on the editor while it is
    // shown, then ends it with mrCancel; verify follows once open returns.
    void with_editor(const std::function<void()>& open, const std::function<void(Ttextbox&)>& work)
    {
        support::ScriptedDialogs script;
        script.expect_modal("textbox", [&](QWidget& w) { work(static_cast<Ttextbox&>(w)); }, platform::mrCancel);
        open();
        script.verify();
    }

    // The memo font and the editor's style record must agree with each other and with s, and
    // strikeout must stay off.
    static void expect_preview(const Ttextbox& editor, const Styles& s)
    {
        const QFont shown = editor.Memo1->font();
        EXPECT_EQ(shown.bold(), s.bold);
        EXPECT_EQ(shown.italic(), s.italic);
        EXPECT_EQ(shown.underline(), s.underline);
        EXPECT_FALSE(shown.strikeOut());
        EXPECT_EQ(editor.style.bold, s.bold);
        EXPECT_EQ(editor.style.italic, s.italic);
        EXPECT_EQ(editor.style.underline, s.underline);
    }

    // Bit 0 is bold, bit 1 italic and bit 2 underline, so 5 gives bold and underline; the eight
    // values cover plain through all three.
    static std::vector<Styles> every_combination()
    {
        std::vector<Styles> all;
        for (int bits = 0; bits < 8; ++bits)
            all.push_back({(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0});
        return all;
    }
};

TEST_F(TextboxPreview, TickedStylesArePreviewedAndGoIntoTheNewBox)
{
    for (const Styles& s : every_combination()) {
        SCOPED_TRACE(describe(s));
        // Cleared each round so the new box is the only one, at index 0.
        form->textboxes.clear();
        with_editor([&] { form->SpeedButton20->click(); },
                    [&](Ttextbox& editor) {
                        editor.Memo1->setPlainText("styled");
                        // A fresh editor starts with no style, whatever the previous round ticked.
                        expect_preview(editor, {false, false, false});
                        if (s.bold)
                            editor.CheckBox1->click();
                        if (s.italic)
                            editor.CheckBox2->click();
                        if (s.underline)
                            editor.CheckBox3->click();
                        expect_preview(editor, s);
                        // BitBtn1 makes a new box from the memo with the ticked styles.
                        editor.BitBtn1->click();
                    });
        ASSERT_EQ(form->textboxes.count(), 1);
        const Tbox_textbox& box = form->textboxes[0];
        EXPECT_EQ(box.bold, s.bold);
        EXPECT_EQ(box.italic, s.italic);
        EXPECT_EQ(box.underline, s.underline);
    }
}

TEST_F(TextboxPreview, UntickingTakesTheStyleOutOfThePreview)
{
    with_editor([&] { form->SpeedButton20->click(); },
                [&](Ttextbox& editor) {
                    editor.CheckBox1->click();
                    editor.CheckBox2->click();
                    editor.CheckBox3->click();
                    expect_preview(editor, {true, true, true});
                    // Unticked in reverse order; each click must take out exactly its own style.
                    editor.CheckBox3->click();
                    expect_preview(editor, {true, true, false});
                    editor.CheckBox2->click();
                    expect_preview(editor, {true, false, false});
                    editor.CheckBox1->click();
                    expect_preview(editor, {false, false, false});
                });
}

TEST_F(TextboxPreview, AnEditorOpenedOnABoxPreviewsItsStyles)
{
    for (const Styles& s : every_combination()) {
        SCOPED_TRACE(describe(s));
        form->textboxes.clear();
        Ttextbox_style style;
        style.bold = s.bold;
        style.italic = s.italic;
        style.underline = s.underline;
        Tbox_textbox& box = Tbox_textbox::Create(form->textboxes, 300, 200, {"styled"}, style, *form, form->next_tag);
        // Drawn first, so the right click one pixel inside its top-left corner lands on the box
        // and opens the editor on it.
        form->repaint_now();
        with_editor([&] { support::mouse_click(*form, QPoint(box.box.left + 1, box.box.top + 1), Qt::RightButton); },
                    [&](Ttextbox& editor) {
                        EXPECT_EQ(editor.CheckBox1->isChecked(), s.bold);
                        EXPECT_EQ(editor.CheckBox2->isChecked(), s.italic);
                        EXPECT_EQ(editor.CheckBox3->isChecked(), s.underline);
                        expect_preview(editor, s);
                    });
    }
}

} // namespace
