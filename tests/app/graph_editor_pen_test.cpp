// The graph editor's pen over every colour of its grid and both ends of the
// width range: what it shows on opening and what OK leaves in the graph.

#include "app/graph_editor.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "main_window_fixture.h"
#include "mathlib/colours.h"
#include "platform/colour_grid.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int grid_colours = 16;

class GraphEditorPen : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        support::MainWindowTest::SetUp();
        new_equation("y=x");
    }
    tpointset& graph() { return form->pointsets[0]; }

    // Opens the editor on the graph, runs work on it and presses OK.
    void edit(const std::function<void(TGraphColourForm&)>& work)
    {
        support::ScriptedDialogs script;
        form->near_graph = 0;
        script.expect_modal(
            "TGraphColourForm",
            [&](QWidget& w) {
                auto& editor = static_cast<TGraphColourForm&>(w);
                work(editor);
                editor.BitBtn1->click();
            },
            platform::mrCancel);
        EXPECT_EQ(platform::show_modal(*GraphColourForm), platform::mrOk);
    }
};

TEST_F(GraphEditorPen, EveryGridColourIsShownByItsIndexAndKeptByOk)
{
    // Each colour, black (index 0) and white (15) among them, is opened while
    // the grid still shows another one.
    for (const int last_shown : {grid_colours - 1, 0}) {
        for (int index = 0; index < grid_colours; ++index) {
            if (index == last_shown)
                continue;
            SCOPED_TRACE("colour " + std::to_string(index) + " after " + std::to_string(last_shown));
            GraphColourForm->ColorGrid1->set_foreground_index(last_shown);
            graph().pen.colour = colour_of_index(index);
            edit([&](TGraphColourForm& editor) { EXPECT_EQ(editor.ColorGrid1->foreground_index(), index); });
            EXPECT_EQ(graph().pen.colour, colour_of_index(index));
        }
    }
}

TEST_F(GraphEditorPen, WidthsAtBothEndsAreTakenAndBeyondThemClamped)
{
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"1", 1}, {"10", 10}, {"0", 1}, {"11", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        graph().pen.width = 5;
        edit([&](TGraphColourForm& editor) { editor.Edit1->setText(c.typed); });
        EXPECT_EQ(graph().pen.width, c.stored);
    }
}

} // namespace
