/*
 * Tests how the plotting form picks the object under a pixel or world point. Graphs and lines are
 * ranked by pixel distance, and line references are numbered after the graphs. Scatter points are
 * matched within a radius, and labelled boxes are chosen by tag. Each test builds objects through
 * the UnitView helpers, runs a search such as find_close_lines, extended_find_close_line,
 * close_scatter or find_box, and checks the near and second results left in the form's fields,
 * which nearest_object then reads. In the default view one world unit is 100 pixels, with the
 * origin at pixel (400, 300).
 */
#include "app/box_var.h"
#include "shapes/wire.h"
#include "tools/label_boxes.h"
#include "tools/tangent.h"
#include "tools/textbox.h"
#include "unit_view.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class Picking : public tools_test::UnitView {
protected:
    // One of the dummy variables that the window starts with.
    Tbox_var& dummy(const std::string& name)
    {
        const int k = form.variables.index_of(name);
        // Fails the test when the name resolves below first_dummy, that is, to something other
        // than a dummy variable.
        EXPECT_GE(k, variable_index::first_dummy) << name;
        return static_cast<Tbox_var&>(form.variables[k]);
    }
    std::pair<std::int32_t, std::int32_t> nearest() const
    {
        // Starting both at -2 shows whether nearest_object wrote them, since it uses -1 for
        // "nothing found".
        std::int32_t ref = -2, seg = -2;
        form.nearest_object(ref, seg);
        return {ref, seg};
    }
};

TEST_F(Picking, GraphsRankByDistanceWithTheLowerIndexInFrontOfEqualOnes)
{
    horizontal(1);   // row 200
    horizontal(-1);  // row 400
    horizontal(2.5); // row 50
    form.find_close_lines(250, 300);  // x = -1.5 on the x axis
    // Graphs 0 and 1 are both 100 rows from row 300; the tie keeps the lower index as nearest and
    // the other as second.
    EXPECT_EQ(form.near_graph, 0);
    EXPECT_EQ(form.near_graph_dist, 100);
    EXPECT_EQ(form.near_segment, 1);
    EXPECT_EQ(form.second_graph, 1);
    EXPECT_EQ(form.second_graph_dist, 100);
    EXPECT_EQ(form.second_segment, 1);
    // The x axis passes through the pixel, the y axis 150 pixels away.
    EXPECT_EQ(form.near_line, 1);
    EXPECT_EQ(form.near_line_dist, 0);
    EXPECT_EQ(form.second_line, 0);
    EXPECT_EQ(form.second_line_dist, 150);
    EXPECT_EQ(nearest(), std::make_pair(3 + 1, 0));

    // A nearer graph found later moves the nearest one to second place.
    form.find_close_lines(250, 190);
    EXPECT_EQ(form.near_graph, 0);
    form.find_close_lines(250, 100);
    // At row 100 graph 2 (row 50) is 50 away and graph 0 (row 200) is 100 away, so graph 0 drops
    // to second.
    EXPECT_EQ(form.near_graph, 2);
    EXPECT_EQ(form.near_graph_dist, 50);
    EXPECT_EQ(form.second_graph, 0);
    EXPECT_EQ(form.second_graph_dist, 100);
}

TEST_F(Picking, TheNearestObjectIsTheGraphOnlyWhenStrictlyNearerThanEveryLine)
{
    horizontal(1);  // row 200
    line_y(2);      // item 2, row 100
    struct Case {
        const char* name;
        int px, py;
        std::pair<std::int32_t, std::int32_t> object;
    };
    // The graph lies on row 200 and the line on row 100. Row 150 is 50 from both, row 151 is 49
    // from the graph and 51 from the line. At row 580 the y axis, 150 columns away, is the nearest
    // line and beats the graph's 380.
    const Case cases[] = {
        {"equal distances take the line", 250, 150, {1 + 2, 0}},
        {"a pixel nearer the graph takes it", 250, 151, {0, 1}},
        {"a pixel nearer the line", 250, 149, {1 + 2, 0}},
        {"far from both: no limit", 250, 580, {1 + 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.find_close_lines(c.px, c.py);
        EXPECT_EQ(nearest(), c.object);
    }
    form.find_close_lines(250, 580);
    EXPECT_EQ(form.near_graph, 0);
    // The graph distance is kept however large: 580 - 200 = 380.
    EXPECT_EQ(form.near_graph_dist, 380);
}

TEST_F(Picking, WithoutGraphsTheAxisLinesArePickedWhileTheyCrossTheView)
{
    // The x axis on row 300 is 20 rows away, the y axis 150 columns away; 9999 marks that no graph
    // was found.
    form.find_close_lines(250, 280);
    EXPECT_EQ(form.near_graph, -1);
    EXPECT_EQ(form.near_graph_dist, 9999);
    EXPECT_EQ(form.second_graph, -1);
    EXPECT_EQ(form.second_graph_dist, 9999);
    EXPECT_EQ(nearest(), std::make_pair(1, 0));
    EXPECT_EQ(form.near_line_dist, 20);
    EXPECT_EQ(form.second_line, 0);

    // Both axes outside the view: nothing to pick, not even far away.
    set_view(800, 600, 1, 9, 1, 7);
    reclip_all();
    line_y(10);
    form.find_close_lines(250, 280);
    EXPECT_EQ(form.near_line, -1);
    EXPECT_EQ(form.near_line_dist, 9999);
    EXPECT_EQ(form.second_line, -1);
    std::int32_t ref = 5, seg = 5;
    // With nothing found, nearest_object returns false and overwrites ref with -1.
    EXPECT_FALSE(form.nearest_object(ref, seg));
    EXPECT_EQ(ref, -1);
}

TEST_F(Picking, AYHalfOrAnAssignmentIsNeverPicked)
{
    dummy("a");
    tpointset& half = horizontal(0.5);
    half.is_partner = true;
    horizontal(0.5, formula_kind::assignment);
    // Seeded with 77 to show that a search finding no graph leaves near_segment as it was.
    form.near_segment = 77;
    form.find_close_lines(250, 250);
    EXPECT_EQ(form.near_graph, -1);
    EXPECT_EQ(form.near_graph_dist, 9999);
    EXPECT_EQ(form.near_segment, 77);
    EXPECT_EQ(nearest(), std::make_pair(2 + 1, 0));

    // Starts at 0.25 to show that frac is untouched when no graph qualifies.
    extended frac = 0.25L;
    form.extended_find_close_line(frac, -1.5L, 0.5L);
    EXPECT_EQ(form.near_graph, -1);
    EXPECT_EQ(form.near_graph_dist, 9999);
    EXPECT_EQ(frac, 0.25L);
    EXPECT_EQ(form.near_line, 1);
}

TEST_F(Picking, TheExactNearestPointGivesItsSegmentAndFraction)
{
    horizontal(1);
    horizontal(-1);
    line_y(2);
    // frac and second_graph are seeded to show that the exact search overwrites both: it fills
    // frac and clears the second graph to -1 and 9999.
    extended frac = -1;
    form.second_graph = 5;
    // The world point (-1.75, 1.5) is half a unit, so 50 pixels, above graph 0 at y = 1.
    form.extended_find_close_line(frac, -1.75L, 1.5L);
    EXPECT_EQ(form.near_graph, 0);
    EXPECT_EQ(form.near_segment, 1);
    EXPECT_NEAR(static_cast<double>(frac), 0.25, 1e-6);
    EXPECT_NEAR(static_cast<double>(form.near_graph_dist), 50, 1e-6);
    EXPECT_EQ(form.second_graph, -1);
    EXPECT_EQ(form.second_graph_dist, 9999);
    // The lines are measured from the pixel of the world point (225, 150).
    EXPECT_EQ(form.near_line, 2);
    // line_y(2) on row 100 is 50 rows above row 150; the x axis on row 300 is 150 rows below.
    EXPECT_EQ(form.near_line_dist, 50);
    EXPECT_EQ(form.second_line, 1);
    EXPECT_EQ(form.second_line_dist, 150);
}

TEST_F(Picking, LineReferencesNameGraphsBelowTheGraphCountAndLinesAbove)
{
    tpointset& g = horizontal(1);
    // The edge becomes the third tangent after the two axes, so with one graph its reference is 1
    // + 2 = 3.
    Ttangent& edge = Ttangent::CreateEdge(form.tangents, nullptr, 0, 0, 1, 1, form.shape_pen, form);
    EXPECT_EQ(form.referenced_graph(0), &g);
    // Reference 0 is below the graph count 1, so it names a graph, not a line; reference 4 is past
    // the last line.
    EXPECT_EQ(form.referenced_line(0), nullptr);
    EXPECT_EQ(form.referenced_line(1), &form.tangents[0]);
    EXPECT_EQ(form.referenced_line(3), &edge);
    EXPECT_EQ(form.referenced_graph(1), nullptr);
    EXPECT_EQ(form.referenced_line(4), nullptr);
    EXPECT_EQ(form.referenced_line(-1), nullptr);
    EXPECT_EQ(form.referenced_graph(-1), nullptr);
}

TEST_F(Picking, CloseScatterTakesTheLaterOfEqualDistancesWithinTheRadius)
{
    // Points a quarter unit apart lie 25 pixels apart.
    struct Case {
        const char* name;
        std::vector<std::pair<extended, extended>> points;
        int radius;
        int found;
    };
    // Pixel (400, 300) is world (0, 0). The point (0.75, -1) is 75 columns and 100 rows away,
    // exactly 125, so radius 125 includes it and 124 does not. Of equal distances the later point
    // wins (index 2 over 0), but a later, farther point never replaces a nearer one.
    const Case cases[] = {
        {"two points on one pixel", {{0, 0}, {1, 1}, {0, 0}}, 5, 2},
        {"exactly the radius away", {{0.75L, -1}}, 125, 0},
        {"one pixel beyond the radius", {{0.75L, -1}}, 124, -1},
        {"a later point farther away", {{0, 0}, {0.25L, 0}}, 50, 0},
        {"a later point nearer", {{0.5L, 0}, {0.25L, 0}}, 60, 1},
        {"no points", {}, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both coordinate lists are refilled in step so that each point's x and y share an index.
        form.scatter_x->clear();
        form.scatter_y->clear();
        for (const auto& [x, y] : c.points) {
            form.scatter_x->add(x);
            form.scatter_y->add(y);
        }
        // -1 means no point lies within the radius.
        EXPECT_EQ(form.close_scatter(400, 300, c.radius), c.found);
    }
}

TEST_F(Picking, AssignedVarIsTrueOnlyForTheVariableAssigned)
{
    dummy("a");
    dummy("b");
    dummy("c");
    const int a = form.variables.index_of("a"), b = form.variables.index_of("b"), c = form.variables.index_of("c");
    // Only the left-hand side of the assignment counts; b on its right and c in a y(x) formula do
    // not.
    sample_graph("a=b+1", formula_kind::assignment, {});
    sample_graph("y=c*x", formula_kind::y_of_x, {});
    EXPECT_TRUE(form.assigned_var(a));
    EXPECT_FALSE(form.assigned_var(b));
    EXPECT_FALSE(form.assigned_var(c));
    // An index below the dummies is not reported as assigned either.
    EXPECT_FALSE(form.assigned_var(variable_index::first_dummy - 1));
}

// Six boxes of every kind over the same rectangle, columns 100 .. 150 and
// rows 100 .. 120 (edges included).
class FindBox : public Picking {
protected:
    void SetUp() override
    {
        Picking::SetUp();
        value = &dummy("a");
        // The graph uses variable a, which makes a's value box eligible in the tests below.
        graph = &sample_graph("y=a*x", formula_kind::y_of_x, {});
        std::int32_t tag = 1;
        Tbox_coord::Create(form.coords, 0, 0, form, tag);
        Tbox_area::Create(form.areas, 1, 0, 0, form, tag);
        Tbox_angle::Create(form.angles, 1, 0, 1, 0, 0, form, tag);
        Tbox_textbox::Create(form.textboxes, 0, 0, {"text"}, Ttextbox_style{}, form, tag);
        // All six boxes get the same rectangle, so only tags, activity and the kinds' scan order
        // decide.
        for (Tbox* box : boxes())
            *box = Tbox(100, 100, 50, 20);
    }
    // In the kinds' numbering: formula label, value, coordinate, area, angle, text.
    std::vector<Tbox*> boxes()
    {
        return {&graph->formula->box, value->box.get(), &form.coords[0].box, &form.areas[0].box,
                &form.angles[0].box, &form.textboxes[0].box};
    }
    void set_tags(const std::vector<std::int32_t>& tags)
    {
        std::vector<Tbox*> all = boxes();
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i]->tag = tags[i];
    }
    std::pair<int, int> found(int x, int y)
    {
        int kind = -2, index = -2;
        const bool hit = form.find_box(kind, index, x, y);
        // find_box's return value must agree with kind being -1 when nothing is hit.
        EXPECT_EQ(hit, kind != -1);
        return {kind, index};
    }
    Tbox_var* value = nullptr;
    tpointset* graph = nullptr;
};

TEST_F(FindBox, TheLargestTagWinsAndOfEqualTagsTheFirstKindScanned)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> tags;  // formula, value, coordinate, area, angle, text
        std::pair<int, int> kind_and_index;
    };
    // The highest positive tag wins. Of equal tags the value box comes before the formula label,
    // which comes before the coordinate, area, angle and text boxes, and area comes before angle.
    // A value box's index is its variable's index; tags of 0 or below are never found.
    const Case cases[] = {
        {"coordinate label in front", {2, 3, 6, 1, 5, 4}, {2, 0}},
        {"text box in front", {2, 3, 1, 4, 5, 6}, {5, 0}},
        {"formula label in front", {9, 3, 1, 4, 5, 6}, {0, 0}},
        {"equal tags: the value box", {5, 5, 5, 5, 5, 5}, {1, form.variables.index_of("a")}},
        {"equal tags after the value box: the formula label", {5, 1, 5, 5, 5, 5}, {0, 0}},
        {"equal area and angle tags", {1, 1, 1, 7, 7, 1}, {3, 0}},
        {"tags of 0 are never found", {0, 0, 0, 0, 0, 0}, {-1, -1}},
        {"negative tags neither", {-3, -1, -2, -5, -4, -6}, {-1, -1}},
        {"only one positive tag", {0, 0, 0, 0, 1, -1}, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_tags(c.tags);
        EXPECT_EQ(found(125, 110), c.kind_and_index);
    }
}

TEST_F(FindBox, EdgePixelsAreInsideAndTheNextPixelsOutside)
{
    // Only the coordinate box has a positive tag. Its edge columns 100 and 150 and edge rows 100
    // and 120 count as inside.
    set_tags({0, 0, 3, 0, 0, 0});
    EXPECT_EQ(found(100, 100), std::make_pair(2, 0));
    EXPECT_EQ(found(150, 120), std::make_pair(2, 0));
    EXPECT_EQ(found(151, 110), std::make_pair(-1, -1));
    EXPECT_EQ(found(125, 99), std::make_pair(-1, -1));
    // An inactive box is skipped even under the pixel.
    form.coords[0].box.active = false;
    EXPECT_EQ(found(125, 110), std::make_pair(-1, -1));
}

TEST_F(FindBox, AValueBoxCountsOnlyWhileAGraphUsesItsVariable)
{
    // The value box has the higher tag, so it wins while the graph y=a*x owns its formula.
    set_tags({1, 5, 0, 0, 0, 0});
    EXPECT_EQ(found(125, 110).first, 1);
    graph->owns_formula = false;  // a kept copy: neither its label nor its use counts
    EXPECT_EQ(found(125, 110), std::make_pair(-1, -1));
    graph->owns_formula = true;
    // Once the graph is freed, no graph uses a, so the value box is ignored, and the graph's label
    // is no longer found either.
    form.pointsets.free(*graph);
    EXPECT_EQ(found(125, 110), std::make_pair(-1, -1));
}

TEST_F(FindBox, WithinOneKindTheLastItemWinsEqualTags)
{
    set_tags({0, 0, 4, 0, 0, 0});
    std::int32_t tag = 4;
    // The second coordinate box spans columns 120..170 and rows 105..125, overlapping the first at
    // (125, 110) with the same tag 4.
    Tbox_coord::Create(form.coords, 0, 0, form, tag).box = Tbox(120, 105, 50, 20);
    form.coords[1].box.tag = 4;
    EXPECT_EQ(found(125, 110), std::make_pair(2, 1));
    // A higher tag on the first item beats the later one; column 160 lies only inside the second
    // box.
    form.coords[0].box.tag = 5;
    EXPECT_EQ(found(125, 110), std::make_pair(2, 0));
    EXPECT_EQ(found(160, 110), std::make_pair(2, 1));
}

} // namespace
