// Documents that the program wrote, opened and saved again at once, give the
// same bytes: through File > Open and Save, the command line and the slide
// steps.
#include "app/box_var.h"
#include "app/main_window_fixture.h"
#include "app/pointset.h"
#include "files/disk_helpers.h"
#include "files/document_file.h"
#include "shapes/chalk.h"
#include "shapes/wire.h"
#include "support/mouse.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"
#include "tools/textbox.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using support::contents;

// Empty when the texts are equal, else the first line that differs in each.
std::string first_difference(const QByteArray& a, const QByteArray& b)
{
    if (a == b)
        return {};
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    for (qsizetype i = 0; i < std::min(la.size(), lb.size()); ++i)
        if (la[i] != lb[i])
            return "line " + std::to_string(i + 1) + ": \"" + la[i].toStdString() + "\" against \"" +
                   lb[i].toStdString() + "\"";
    return "lengths " + std::to_string(la.size()) + " and " + std::to_string(lb.size());
}

class DocumentRoundTrip : public support::MainWindowTest {
protected:
    QString path(const QString& name) const { return home.path() + "/" + name; }

    // A parametric pair through the entry window: the x equation, then the y one.
    void new_pair(const std::string& x_keys, const std::string& y_keys)
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        script.expect_modal("Tedit_form", support::enter(x_keys));
        script.expect_modal("Tedit_form", support::enter(y_keys));
        form->Formula1->trigger();
    }

    int variable_index_of(const std::string& name)
    {
        for (int k = variable_index::first_dummy; k < form->variables.count(); ++k)
            if (form->variables[k].name == name)
                return k;
        return -1;
    }

    // A document of every kind of object, varied by the generator: graphs of
    // each kind, kept copies, dummy variables with one selected, lines,
    // labels, text boxes with unusual styles, shapes, chalk and scatter points.
    void build(std::mt19937& random)
    {
        // Graphs mostly off the paper are reported as they are plotted.
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const auto real = [&](double low, double high) {
            return static_cast<extended>(std::uniform_real_distribution<double>(low, high)(random)) / 3;
        };

        const std::vector<std::string> equations = {
            "y=ax^2]+b", "y<x", "x=ay^2]+b", "R=a{q}", "x^2]+y^2]=4", "b=a+1", "y>={sin}x", "y={sum}n=1]5]nx"};
        for (const std::string& keys : equations)
            if (pick(3) != 0)
                new_equation(keys);
        new_equation("y=ax");
        if (pick(2) == 0)
            new_pair("x={t}/2", "y=a{sin}{t}");
        new_equation("{dydx}=x");
        if (form->de_pointset)
            form->new_first_diff_soln(*form->de_pointset, false, real(-3, 3), real(-3, 3));

        // Kept copies: stepping a variable with Keep Old Graphs ticked.
        const int a = variable_index_of("a");
        EXPECT_GE(a, 0);
        form->keep_old_graphs = pick(2) == 0;
        form->open_value_panel(a);
        for (int i = pick(3); i > 0; --i)
            form->addbutton->click();
        form->open_value_panel(pick(2) == 0 ? a : variable_index_of("b"));

        std::int32_t& tag = form->next_tag;
        for (int i = pick(3); i > 0; --i)
            Tbox_coord::Create(form->coords, real(-6, 6), real(-4, 4), *form, tag);
        for (int i = pick(3); i > 0; --i) {
            if (pick(2) == 0)
                Tbox_area::Create(form->areas, real(-50, 50), real(-6, 6), real(-4, 4), *form, tag);
            else
                Tbox_area::CreateLength(form->areas, real(0, 50), real(-6, 6), real(-4, 4), *form, tag);
        }
        for (int i = pick(3); i > 0; --i)
            Tbox_angle::Create(form->angles, real(0, 3), real(-3, 3), real(-3, 3), real(-6, 6), real(-4, 4), *form,
                               tag);
        for (int i = 1 + pick(3); i > 0; --i) {
            Ttextbox_style style;
            const std::int32_t heights[] = {-20, 0, 6, 16, 300};
            style.font_height = heights[pick(5)];
            style.text_colour = static_cast<std::int32_t>(random() & 0x7FFFFFFF);
            style.font_index = pick(5) - 1;
            style.frame_colour = static_cast<std::int32_t>(random() & 0xFFFFFF);
            const std::int32_t frames[] = {0, 1, 7, 60};
            style.frame_width = frames[pick(4)];
            style.back_colour = static_cast<std::int32_t>(random() & 0xFFFFFF);
            style.bold = pick(2) == 0;
            style.italic = pick(2) == 0;
            style.underline = pick(2) == 0;
            const std::int32_t margins[] = {-3, 0, 12, 1200};
            style.margin_x = margins[pick(4)];
            style.margin_y = margins[pick(4)];
            std::vector<std::string> lines;
            for (int l = pick(3); l >= 0; --l)
                lines.push_back(l == 0 ? std::string() : "Line " + std::to_string(l) + " x\xc2\xb2");
            Tbox_textbox::Create(form->textboxes, 100 + pick(400), 80 + pick(300), lines, style, *form, tag);
        }
        for (int i = pick(3); i > 0; --i) {
            Tchalk& mark = Tchalk::Create(form->chalks, 100 + pick(500), 100 + pick(400), form->chalk_pen, *form);
            for (int p = 2 + pick(4); p > 0; --p)
                mark.add_point(real(-6, 6), real(-4, 4));
        }

        // A shape of three edges, and its image.
        Twire& shape = Twire::Create(form->wires, *form);
        shape.point_count = 4;
        Ttangent::CreateEdge(form->tangents, &shape, 0, 0, 1, 0, form->shape_pen, *form);
        Ttangent::CreateEdge(form->tangents, &shape, 1, 0, 1, 1, form->shape_pen, *form);
        Ttangent::CreateEdge(form->tangents, &shape, 1, 1, 0, 0, form->shape_pen, *form);
        if (pick(2) == 0) {
            Twire& image = Twire::Create(form->wires, *form);
            image.base_wire = &shape;
            image.point_count = 2;
            Ttangent& copied = Ttangent::CreateEdge(form->tangents, &image, 0, 0, 2, 0, form->shape_pen, *form);
            copied.base_line = &form->tangents[2];
        }
        set_first_lines(form->wires, form->tangents);
        // A tangent of the first graph, current.
        Ttangent& line = Ttangent::CreateAxis(form->tangents, 0, real(-1, 1), 1, real(-2, 2), form->tangent_pen, *form);
        line.pointset = &form->pointsets[0];
        line.segment = pick(100);
        form->current_tangent = &line;

        for (int i = pick(6); i > 0; --i) {
            form->scatter_x->add(real(-6, 6));
            form->scatter_y->add(real(-4, 4));
        }
        form->refresh_calc(false);
        idle_until_done();
    }

    // Save as path through the File menu.
    void save_as(const QString& name)
    {
        support::ScriptedDialogs script;
        script.expect_save_file(name);
        form->Saveas1->trigger();
        script.verify();
    }

    void open(const QString& name)
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        script.expect_open_file(name);
        form->Open1->trigger();
        script.verify();
        idle_until_done();
    }

    void save()
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        form->Save1->trigger();
        script.verify();
    }
};

TEST_F(DocumentRoundTrip, OpenThenSaveWritesTheSameBytes)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        form->Clear1Click();
        std::mt19937 random(seed);
        build(random);
        const QString name = path("lesson" + QString::number(seed) + ".tl2");
        save_as(name);
        const QByteArray written = contents(name);
        ASSERT_FALSE(written.isEmpty());

        // File > Open, then File > Save, twice over.
        for (int round = 0; round < 2; ++round) {
            form->Clear1Click();
            open(name);
            ASSERT_EQ(form->file_name, name);
            save();
            EXPECT_EQ(first_difference(written, contents(name)), "") << "round " << round;
        }

        // The command line, then Save.
        form->Clear1Click();
        {
            support::ScriptedDialogs script;
            script.allow_information_boxes();
            ASSERT_TRUE(load_command_line_document(*form, name));
            idle_until_done();
        }
        save();
        EXPECT_EQ(first_difference(written, contents(name)), "");
    }
}

TEST_F(DocumentRoundTrip, OpenKeepsTheSelectedVariableWithTheToolsOff)
{
    new_equation("y=ax+b");
    const int b = variable_index_of("b");
    form->open_value_panel(b);
    save_as(path("selected.tl2"));
    form->Clear1Click();
    open(path("selected.tl2"));
    EXPECT_EQ(form->selected_var, b);
    EXPECT_FALSE(form->addbutton->isEnabled());
    EXPECT_EQ(form->Label1->text(), "_");
    // The built-in variables have no value box, as before.
    for (int k = 0; k < builtin_variable_count; ++k)
        EXPECT_EQ(static_cast<Tbox_var&>(form->variables[k]).box, nullptr) << k;
}

TEST_F(DocumentRoundTrip, TextBoxStylesAreKeptAsReadAndBoundWhereDrawn)
{
    Ttextbox_style style;
    style.font_height = 400;
    style.frame_width = 0;
    style.margin_x = -5;
    style.margin_y = 2000;
    style.text_colour = 0x7F123456;
    Tbox_textbox::Create(form->textboxes, 200, 100, {"Hello"}, style, *form, form->next_tag);
    form->repaint_now();
    save_as(path("styles.tl2"));
    form->Clear1Click();
    open(path("styles.tl2"));
    ASSERT_EQ(form->textboxes.count(), 1);
    const Tbox_textbox& box = form->textboxes[0];
    EXPECT_EQ(box.style(), style);
    // Drawn within the editor's ranges: the margins give a box that can be hit.
    EXPECT_GT(box.box.width, 0);
    EXPECT_LE(box.box.height, 2 * Ttextbox_style::margin_max + 2 + 2 * Ttextbox_style::font_height_max);
}

// The z-order numbers a file holds are those that a paint after opening it
// gives, whatever the numbers were in memory.
TEST_F(DocumentRoundTrip, BoxesAreWrittenNumberedInPaintingOrder)
{
    new_equation("y=ax");
    std::int32_t& tag = form->next_tag;
    Tbox_coord& coord = Tbox_coord::Create(form->coords, 1, 1, *form, tag);
    tag += 20;
    Tbox_textbox& text = Tbox_textbox::Create(form->textboxes, 300, 300, {"top"}, Ttextbox_style{}, *form, tag);
    ASSERT_GT(text.box.tag, coord.box.tag + 20);
    // Each drawn as its tool draws it, without a full paint.
    coord.draw(*form->screen_canvas);
    text.draw(*form->screen_canvas);
    save_as(path("tags.tl2"));
    const QByteArray written = contents(path("tags.tl2"));
    // Formula label, value box of a, coordinate label, text box: 1 .. 4.
    EXPECT_EQ(text.box.tag, 4);
    EXPECT_EQ(coord.box.tag, 3);
    form->Clear1Click();
    open(path("tags.tl2"));
    save();
    EXPECT_EQ(first_difference(written, contents(path("tags.tl2"))), "");
    ASSERT_EQ(form->textboxes.count(), 1);
    EXPECT_EQ(form->textboxes[0].box.tag, 4);
}

// What File > Clear resets, every read of a document resets too.
TEST_F(DocumentRoundTrip, ReadsResetWhatClearResets)
{
    new_equation("y=ax");
    save_as(path("plain.tl2"));
    const auto mark = [&] {
        form->centre_shown = true;
        form->invariant_shown = true;
        form->changed_var = variable_index_of("a");
        form->moving_scatter = 3;
        form->popup_coord = 0;
        form->tool_sequence_objects.push_back(form);
    };
    const auto expect_reset = [&](const char* path_taken) {
        SCOPED_TRACE(path_taken);
        EXPECT_FALSE(form->centre_shown);
        EXPECT_FALSE(form->invariant_shown);
        EXPECT_EQ(form->changed_var, -1);
        EXPECT_EQ(form->moving_scatter, -1);
        EXPECT_EQ(form->popup_coord, -1);
        EXPECT_TRUE(form->tool_sequence_objects.empty());
    };
    mark();
    form->Clear1Click();
    expect_reset("clear");
    mark();
    open(path("plain.tl2"));
    expect_reset("open");
    mark();
    ASSERT_TRUE(load_command_line_document(*form, path("plain.tl2")));
    expect_reset("command line");
    mark();
    QDir().mkpath(home.path() + "/Tallix95_pages");
    ASSERT_TRUE(QFile::copy(path("plain.tl2"), form->page_file_name(form->page_number + 1)));
    form->forward_btn->click();
    expect_reset("slide step");
}

// A slide step onto a page that exists replaces the document as File > Clear
// does: a later Save asks for a name and leaves the lesson as it was.
TEST_F(DocumentRoundTrip, SlideStepOntoAPageForgetsTheDocumentName)
{
    new_equation("y=x^2]");
    Tbox_textbox::Create(form->textboxes, 200, 100, {"Lesson"}, Ttextbox_style{}, *form, form->next_tag);
    const QString lesson = path("lesson.tl2");
    save_as(lesson);
    const QByteArray before = contents(lesson);
    form->Clear1Click();
    open(lesson);

    // Forward twice onto new pages, back once onto page 2.
    form->forward_btn->click();
    form->forward_btn->click();
    form->backward_btn->click();
    EXPECT_EQ(form->windowTitle(), "Kurvex page " + QString::number(form->page_number));
    EXPECT_TRUE(form->file_name.isEmpty());

    support::ScriptedDialogs script;
    script.expect_save_file(QString());
    form->Save1->trigger();
    script.verify();
    ASSERT_EQ(script.file_requests().size(), 1u);
    EXPECT_EQ(script.file_requests()[0].filter, "Full Kurvex files|*.tl2");
    EXPECT_EQ(contents(lesson), before);
}

// A file whose scatter arrays differ in size does not open, and the
// document stays as it was.
TEST_F(DocumentRoundTrip, UnequalScatterArraysFailToOpen)
{
    new_equation("y=x");
    for (extended v : {1.0L, 2.0L, 3.0L})
        form->scatter_x->add(v);
    for (extended v : {4.0L, 5.0L})
        form->scatter_y->add(v);
    const QString name = path("uneven.tl2");
    support::put(name, QByteArray::fromStdString(document_text(*form)));
    form->scatter_x->clear();
    form->scatter_y->clear();

    save_as(path("kept.tl2"));
    const std::string kept = document_text(*form);
    support::ScriptedDialogs script;
    script.expect_open_file(name).expect_information_box(151);
    form->Open1->trigger();
    script.verify();
    EXPECT_EQ(document_text(*form), kept);
    EXPECT_EQ(form->file_name, path("kept.tl2"));
}

} // namespace
