/*
 * Checks that a document named on the command line loads into the fixture's form. A .tl2 file sets
 * the file name and caption and gives three recalculated graphs, the third sharing the first's
 * formula. A .tl1 file loads the same way. A damaged or missing file raises information box 151
 * and leaves the start-up document in place. Any other extension, including an uppercase one,
 * reads nothing.
 */
#include "app/main_window_fixture.h"

#include "app/pointset.h"
#include "files/document_file.h"
#include "formula/formula.h"
#include "support/formula_builder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

class CommandLineDocument : public support::MainWindowTest {
protected:
    // Test files sit in the folder named by KURVEX_TEST_DATA, joined with a slash, so "a.tl2"
    // becomes that folder followed by "/a.tl2".
    static QString data(const char* name) { return qEnvironmentVariable("KURVEX_TEST_DATA") + "/" + name; }
};

TEST_F(CommandLineDocument, OpensWithItsCaptionAndIsDrawn)
{
    // y = x^2, the inequality y < x and a kept copy of y = x^2.
    const QString name = data("three_graphs.tl2");
    ASSERT_TRUE(load_command_line_document(*form, name));
    EXPECT_EQ(form->file_name, name);
    EXPECT_EQ(form->windowTitle(), "Kurvex " + name);
    ASSERT_EQ(form->pointsets.count(), 3);
    EXPECT_EQ(support::describe_formula(*form->pointsets[0].formula), "y=x^[2]");
    EXPECT_EQ(support::describe_formula(*form->pointsets[1].formula), "y<x");
    // The kept copy does not own its formula; it holds the first graph's formula pointer, so the
    // two compare equal as pointers.
    EXPECT_FALSE(form->pointsets[2].owns_formula);
    EXPECT_EQ(form->pointsets[2].formula, form->pointsets[0].formula);
    // Recalculated: every graph has its points again.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(form->pointsets[i].x_values->size, 0) << i;
}

TEST_F(CommandLineDocument, OlderExtensionReadsTheOlderFile)
{
    const QString name = data("older_document.tl1");
    ASSERT_TRUE(load_command_line_document(*form, name));
    EXPECT_EQ(form->windowTitle(), "Kurvex " + name);
    EXPECT_EQ(form->pointsets.count(), 2);
}

TEST_F(CommandLineDocument, DamagedDocumentShowsBox151OverTheStartUpDocument)
{
    // Counted before the load, so the failed load can be shown to add no variables.
    const int variables = form->variables.count();
    support::ScriptedDialogs script;
    script.expect_information_box(151);
    EXPECT_FALSE(load_command_line_document(*form, data("damaged_document.tl2")));
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Error occured opening file");
    EXPECT_EQ(script.information_boxes()[0].more_info, "Make sure you have entered the name of the file correctly.");
    EXPECT_EQ(form->windowTitle(), "Kurvex");
    EXPECT_TRUE(form->file_name.isEmpty());
    EXPECT_EQ(form->pointsets.count(), 0);
    EXPECT_EQ(form->variables.count(), variables);
    // After the failure the form still shows the start-up document, which this test expects to
    // hold two tangents.
    EXPECT_EQ(form->tangents.count(), 2);
}

TEST_F(CommandLineDocument, MissingFileShowsBox151)
{
    support::ScriptedDialogs script;
    script.expect_information_box(151);
    EXPECT_FALSE(load_command_line_document(*form, data("no_such_document.tl2")));
    EXPECT_EQ(form->windowTitle(), "Kurvex");
}

TEST_F(CommandLineDocument, OtherExtensionsReadNothing)
{
    // A copy under names the command line does not take.
    for (const char* name : {"three_graphs.TL2", "three_graphs.txt", "three_graphs"}) {
        // Each copy goes into the fixture's home folder with the same bytes as the readable file,
        // so only the name decides the outcome.
        const QString path = home.path() + "/" + name;
        ASSERT_TRUE(QFile::copy(data("three_graphs.tl2"), path));
        EXPECT_FALSE(load_command_line_document(*form, path)) << name;
        EXPECT_EQ(form->pointsets.count(), 0);
        EXPECT_TRUE(form->file_name.isEmpty());
    }
}

} // namespace
