// A document saved while an assignment fails reads back as it was shown:
// the variable in error, its graphs empty, and deleting the assignment
// gives the variable the value it had before the failure.
#include "app/box_var.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "files/document_file.h"
#include "formula/formula.h"
#include "main_window_fixture.h"
#include "mathlib/number_format.h"
#include "mathlib/text_values.h"
#include "support/formula_builder.h"
#include "support/text_record.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr extended error_marker = 9.8759394378L;

QByteArray contents(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

class FailingAssignmentReopened : public support::MainWindowTest {
protected:
    int index(const std::string& name) const { return form->variables.index_of(name); }
    Tbox_var& variable(const std::string& name) { return static_cast<Tbox_var&>(form->variables[index(name)]); }
    extended value(const std::string& name) { return variable(name).get_value(); }

    // The graph whose formula reads so, -1 for none.
    int graph_of(const std::string& formula) const
    {
        for (int i = 0; i < form->pointsets.count(); ++i)
            if (form->pointsets[i].formula && support::describe_formula(*form->pointsets[i].formula) == formula)
                return i;
        return -1;
    }

    // The value typed into the variable's "q=" panel.
    void give(const std::string& name, const char* typed)
    {
        form->open_value_panel(index(name));
        form->Edit1->setText(typed);
        form->BitBtn1->click();
    }

    // The text the variable's value box writes: its name and value parts.
    std::string box_text(const std::string& name)
    {
        std::vector<std::string> calls;
        form->canvas().record = &calls;
        variable(name).draw(*form, *form->screen_canvas);
        form->canvas().record = nullptr;
        std::string text;
        for (const std::string& call : calls) {
            if (call.rfind("textout ", 0) != 0)
                continue;
            const std::size_t start = call.find(' ', call.find(' ', 8) + 1) + 1;
            text += call.substr(start, call.find(" brush=") - start);
        }
        return text;
    }

    // Whether the picture has ink around the world point (x, y).
    bool ink_at(extended x, extended y)
    {
        int out = 0;
        const int px = form->screenx(x, out), py = form->screeny(y, out);
        EXPECT_EQ(out, 0) << static_cast<double>(x) << ", " << static_cast<double>(y);
        bool ink = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                ink = ink || (form->image().pixel(px + dx, py + dy) & 0xFFFFFF) != 0xFFFFFFu;
        return ink;
    }

    // The graph of y = slope x has its points and is on the picture.
    void expect_plotted(const std::string& formula, extended slope)
    {
        SCOPED_TRACE(formula);
        const int i = graph_of(formula);
        ASSERT_GE(i, 0);
        const tpointset& g = form->pointsets[i];
        ASSERT_GT(g.x_values->size, 100);
        for (int j = 0; j < g.x_values->size; ++j)
            ASSERT_NEAR(static_cast<double>((*g.y_values)[j]), static_cast<double>(slope * (*g.x_values)[j]), 1e-9);
        EXPECT_TRUE(ink_at(0.3L, slope * 0.3L));
    }

    // The graph has no points, and neither the marker's slope nor the
    // value's from before the failure is drawn.
    void expect_failed(const std::string& formula, extended before)
    {
        SCOPED_TRACE(formula);
        const int i = graph_of(formula);
        ASSERT_GE(i, 0);
        EXPECT_EQ(form->pointsets[i].x_values->size, 0);
        EXPECT_FALSE(ink_at(0.3L, error_marker * 0.3L));
        EXPECT_FALSE(ink_at(0.3L, before * 0.3L));
    }

    QString pages() const { return home.path() + "/Tallix95_pages"; }
    QString page(int n) const { return pages() + "/page" + QString::number(n) + ".tl2"; }
};

// The variable a graph uses, the value it held before its assignment
// failed, and the graph.
struct Failing {
    const char* variable;
    extended before;
    const char* graph;
};

TEST_F(FailingAssignmentReopened, ShowsTheErrorAndDeleteGivesTheValueFromBeforeTheFailure)
{
    struct Document {
        const char* name;
        std::function<void()> make;      // with a = 1
        std::vector<Failing> failing;
        const char* deleted;             // the assignment deleted after reopening
        std::vector<Failing> mended;     // plotted after the delete, with these slopes
        std::vector<Failing> still_failing;
    };
    // c = 2b, b = ln(a - 1) failing, with b = 2.5 before.
    const auto chain = [this] {
        new_equation("y=bx");
        new_equation("y=cx");
        give("b", "2.5");
        new_equation("c=2b");
        new_equation("b={ln}(a-1)");
    };
    const std::vector<Document> documents = {
        {"a single assignment",
         [this] {
             new_equation("y=bx");
             give("b", "2.5");
             new_equation("b={ln}(a-1)");
         },
         {{"b", 2.5L, "y=bx"}},
         "b={ln}(a-1)",
         {{"b", 2.5L, "y=bx"}},
         {}},
        {"a chain, its first link deleted",
         chain,
         {{"b", 2.5L, "y=bx"}, {"c", 5, "y=cx"}},
         "b={ln}(a-1)",
         {{"b", 2.5L, "y=bx"}, {"c", 5, "y=cx"}},
         {}},
        {"a chain, its last link deleted",
         chain,
         {{"b", 2.5L, "y=bx"}, {"c", 5, "y=cx"}},
         "c=2b",
         {{"c", 5, "y=cx"}},
         {{"b", 2.5L, "y=bx"}}},
    };
    struct Path {
        const char* name;
        std::function<void(const QString&)> reopen; // the saved document's file
    };
    const std::vector<Path> paths = {
        {"File > Open",
         [this](const QString& saved) {
             support::ScriptedDialogs script;
             script.expect_open_file(saved);
             form->Open1->trigger();
             script.verify();
         }},
        {"the command line", [this](const QString& saved) { ASSERT_TRUE(load_command_line_document(*form, saved)); }},
        {"a step forward",
         [this](const QString& saved) {
             ASSERT_TRUE(QDir().mkpath(pages()));
             QFile::remove(page(2));
             ASSERT_TRUE(QFile::copy(saved, page(2)));
             form->page_number = 1;
             form->forward_btn->click();
             ASSERT_EQ(form->page_number, 2);
         }},
        {"a step backward",
         [this](const QString& saved) {
             ASSERT_TRUE(QDir().mkpath(pages()));
             QFile::remove(page(1));
             ASSERT_TRUE(QFile::copy(saved, page(1)));
             form->page_number = 2;
             form->backward_btn->click();
             ASSERT_EQ(form->page_number, 1);
         }},
    };
    const QString saved = home.path() + "/failing.tl2";
    for (const Document& d : documents) {
        for (const Path& p : paths) {
            SCOPED_TRACE(std::string(d.name) + ", reopened by " + p.name);
            form->Clear1Click();
            for (const char* name : {"a", "b", "c"})
                variable(name).set_value(1);
            d.make();
            for (const Failing& f : d.failing) {
                ASSERT_TRUE(variable(f.variable).in_error) << f.variable;
                ASSERT_EQ(form->pointsets[graph_of(f.graph)].x_values->size, 0);
            }
            {
                support::ScriptedDialogs script;
                script.expect_save_file(saved);
                form->Saveas1->trigger();
                script.verify();
            }
            const QByteArray bytes = contents(saved);

            // Another document in between, its variables elsewhere.
            form->Clear1Click();
            new_equation("y=x");
            for (const char* name : {"b", "c"})
                variable(name).set_value(7);

            p.reopen(saved);
            for (const Failing& f : d.failing) {
                SCOPED_TRACE(f.variable);
                EXPECT_TRUE(variable(f.variable).in_error);
                EXPECT_EQ(box_text(f.variable), std::string(f.variable) + " error");
                expect_failed(f.graph, f.before);
            }
            // Written again, the document keeps its bytes.
            EXPECT_EQ(document_text(*form), bytes.toStdString());

            form->popup_graph = graph_of(d.deleted);
            ASSERT_GE(form->popup_graph, 0);
            {
                support::ScriptedDialogs script; // no box
                form->Delete1->trigger();
                script.verify();
            }
            for (const Failing& f : d.mended) {
                SCOPED_TRACE(f.variable);
                EXPECT_FALSE(variable(f.variable).in_error);
                EXPECT_EQ(value(f.variable), f.before);
                EXPECT_EQ(box_text(f.variable), std::string(f.variable) + " = " +
                                                    format_general(f.before, form->variable_digits));
                expect_plotted(f.graph, f.before);
            }
            for (const Failing& f : d.still_failing) {
                SCOPED_TRACE(f.variable);
                EXPECT_TRUE(variable(f.variable).in_error);
                expect_failed(f.graph, f.before);
            }
        }
    }
}

// Reading solves the assignments without replotting: with Keep Old Graphs
// ticked no kept copy is added, and the document keeps its bytes.
TEST_F(FailingAssignmentReopened, KeepOldGraphsAddsNoCopyOnReading)
{
    form->Keepoldgraphs1->trigger();
    ASSERT_TRUE(form->keep_old_graphs);
    new_equation("y=bx");
    give("b", "2.5");
    new_equation("b={ln}(a-1)");
    ASSERT_TRUE(variable("b").in_error);
    const QString saved = home.path() + "/kept.tl2";
    write_document_file(saved, *form);
    const int graphs = form->pointsets.count();
    form->Clear1Click();
    ASSERT_TRUE(load_command_line_document(*form, saved));
    EXPECT_TRUE(form->keep_old_graphs);
    EXPECT_TRUE(variable("b").in_error);
    EXPECT_EQ(form->pointsets.count(), graphs);
    EXPECT_EQ(document_text(*form), contents(saved).toStdString());
}

// While a variable is in error its record holds the value from before the
// failure; once the assignment is sound again, the value it gives.
TEST_F(FailingAssignmentReopened, TheRecordHoldsTheValueFromBeforeTheFailure)
{
    new_equation("y=bx");
    give("b", "2.5");
    new_equation("b={ln}(a-1)");
    ASSERT_TRUE(variable("b").in_error);
    ASSERT_EQ(value("b"), error_marker);
    const auto record_value = [this] {
        const std::string text = support::written([this](TextWriter& f) { variable("b").save(f); });
        return text.substr(0, text.find('\n'));
    };
    const auto line = [](extended v) {
        return support::written([v](TextWriter& f) { f.write_real(v); });
    };
    EXPECT_EQ(record_value(), line(2.5L));
    give("a", "3");
    ASSERT_FALSE(variable("b").in_error);
    EXPECT_EQ(record_value(), line(value("b")));
    EXPECT_NE(value("b"), 2.5L);
}

} // namespace
