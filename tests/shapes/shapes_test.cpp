// Shapes on the real main window: entering vertices, closing, selecting,
// images, the clean-ups and shapes read back from a document.

#include "shapes/wire.h"

#include "../app/main_window_fixture.h"
#include "files/document_file.h"
#include "shapes/transformation_window.h"
#include "tools/tangent.h"

#include <QPoint>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::clBlack;
using platform::clGreen;
using platform::clWhite;

// Drives shape entry through the window's own handlers and vertex calls, then checks the shape
// list, the edge list and pixels of the canvas.
class Shapes : public support::MainWindowTest {
protected:
    // "Enter a shape", then a vertex click at each pixel; the shape entered.
    Twire& enter(const std::vector<QPoint>& vertices)
    {
        form->SpeedButton23Click();
        Twire* shape = form->current_wire;
        // The shape exists as soon as entry starts, before any vertex is given.
        EXPECT_NE(shape, nullptr);
        for (const QPoint& p : vertices)
            form->shape_vertex(p.x(), p.y());
        return *shape;
    }
    // A closed polygon through the pixels.
    Twire& closed(std::vector<QPoint> vertices)
    {
        // Repeating the first pixel as the last click closes the polygon, so a triangle gives
        // point_count 4 and three edges.
        vertices.push_back(vertices.front());
        return enter(vertices);
    }
    QPoint pixel_of(extended x, extended y)
    {
        int out = 0;
        // The out argument is filled by screenx and screeny and is not used here.
        return {form->screenx(x, out), form->screeny(y, out)};
    }
    platform::Colour pixel(QPoint p) { return form->canvas().pixel(p.x(), p.y()); }
    // The end points of the shape's edges, in order.
    std::vector<std::vector<extended>> ends(const Twire& shape)
    {
        std::vector<std::vector<extended>> all;
        for (const Ttangent* e : shape.edges())
            all.push_back({e->x1, e->y1, e->x2, e->y2});
        return all;
    }
    int lines() const { return form->tangents.count(); }

    const std::vector<QPoint> triangle{{200, 200}, {300, 200}, {250, 120}};
    const std::vector<QPoint> square{{400, 300}, {500, 300}, {500, 400}, {400, 400}};
};

TEST_F(Shapes, EnterAShapeStartsAnEmptyShapeInModeFifteen)
{
    Form12->hide();
    form->SpeedButton23->click();
    ASSERT_NE(form->current_wire, nullptr);
    EXPECT_EQ(form->tool_mode, 15);
    EXPECT_TRUE(Form12->isVisible());
    EXPECT_EQ(form->wires.count(), 1);
    EXPECT_EQ(form->current_wire->point_count, 0);
    EXPECT_TRUE(form->current_wire->selected);
}

TEST_F(Shapes, OneVertexLeavesAShapeWithoutEdgesForTheCleanUp)
{
    Twire& kept = closed(triangle);
    const int before = lines();
    Twire& single = enter({{100, 100}});
    EXPECT_EQ(single.point_count, 1);
    EXPECT_EQ(single.first_edge, nullptr);
    EXPECT_EQ(lines(), before);
    // The vertex mark: a black square around the pixel.
    EXPECT_EQ(form->canvas().pixel(98, 98), clBlack);
    EXPECT_EQ(form->canvas().pixel(101, 101), clBlack);

    // Choosing another tool ends the entry and frees the shape that has no edges, while the closed
    // triangle stays at position 0 with its three edges.
    form->SpeedButton18Click();  // another tool
    EXPECT_EQ(form->tool_mode, 4);
    ASSERT_EQ(form->wires.count(), 1);
    EXPECT_EQ(&form->wires[0], &kept);
    EXPECT_EQ(form->current_wire, nullptr);  // the freed shape was being entered
    EXPECT_EQ(kept.edges().size(), 3u);
}

TEST_F(Shapes, ALastVertexWithinTwoPixelsClosesOnTheFirst)
{
    struct Case {
        int dx, dy;
        bool closes;
    };
    // The cases show the rule: the last click closes only when it is within two pixels of the
    // first on both axes, so (2, 2) closes and (2, 3) or (3, 0) do not.
    const Case cases[] = {{2, 2, true}, {-2, 2, true}, {0, -2, true}, {3, 0, false}, {2, 3, false}, {-3, -3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        const int before = lines();
        Twire& shape = enter({{200, 200}, {300, 200}, {300, 300}, {200 + c.dx, 200 + c.dy}});
        EXPECT_EQ(shape.point_count, 4);
        ASSERT_EQ(lines(), before + 3);
        ASSERT_EQ(shape.edges().size(), 3u);
        // A shape's edges are appended one after another to the end of the edge list, so its first
        // edge sits where the list ended before entry.
        EXPECT_EQ(shape.first_edge, &form->tangents[before]);
        const Ttangent& first = *shape.edges().front();
        const Ttangent& last = *shape.edges().back();
        EXPECT_EQ(last.x1, form->getx(300));
        EXPECT_EQ(last.x2 == first.x1 && last.y2 == first.y1, c.closes);
        for (const Ttangent* e : shape.edges()) {
            EXPECT_EQ(e->wire, &shape);
            EXPECT_TRUE(e->selected);
            EXPECT_EQ(e->pen.colour, form->shape_pen.colour);
        }
    }
}

TEST_F(Shapes, ClosingTestsTheFirstVertexWhereItIsNow)
{
    // A typed first vertex lies between pixels.
    form->SpeedButton23Click();
    // With exact_mouse set, shape_vertex takes exact_x and exact_y instead of the clicked pixel,
    // so the first vertex lies between pixels.
    form->exact_mouse = true;
    form->exact_x = 0.123L;
    form->exact_y = -0.377L;
    form->shape_vertex(0, 0);
    form->exact_mouse = false;
    form->shape_vertex(500, 300);
    // The view moves while the shape is entered.
    form->setup_axes(10, 64, -5, 7, -4, 4, -10, -29, 0, 15);
    const QPoint first = pixel_of(0.123L, -0.377L);
    ASSERT_NE(first, QPoint(form->first_vertex_px, form->first_vertex_py));
    // A click one pixel off where the first vertex is now drawn still closes, and the last edge
    // ends exactly on the typed vertex, not on the click.
    form->shape_vertex(first.x() + 1, first.y() - 1);
    const Ttangent& last = *form->current_wire->edges().back();
    EXPECT_EQ(last.x2, 0.123L);
    EXPECT_EQ(last.y2, -0.377L);
}

TEST_F(Shapes, TheSameTriangleInEitherDirectionIsOneShape)
{
    struct Case {
        bool first_selected, second_selected;
    };
    // Every case has at least one of the two unselected; whether the kept shape is selected
    // depends on both.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        form->wires.clear();
        Twire& one = closed(triangle);
        Twire& two = closed({triangle[0], triangle[2], triangle[1]});
        if (!c.first_selected)
            form->toggle_wire_selection(one);
        if (!c.second_selected)
            form->toggle_wire_selection(two);
        // Set beforehand so that the check after the purge shows delete_duplicate_wires clears it.
        form->wires_changed = true;
        form->delete_duplicate_wires();
        EXPECT_FALSE(form->wires_changed);
        ASSERT_EQ(form->wires.count(), 1);
        EXPECT_EQ(&form->wires[0], &one);
        // The first shape is kept, and it is selected when either copy was, with its edges
        // following its selection.
        EXPECT_EQ(one.selected, c.first_selected || c.second_selected);
        for (const Ttangent* e : one.edges())
            EXPECT_EQ(e->selected, one.selected);
        EXPECT_EQ(lines(), 5);
    }
}

// The edges of A B A C are AB, BA and AC; each matches an edge of A B C A, but BC matches none of
// them, so the two are not duplicates and both keep their three edges.
TEST_F(Shapes, ARepeatedEdgeMakesNoDuplicate)
{
    // A B A C against A B C A: each edge of the first is in the second, but
    // not one to one.
    const QPoint a{200, 200}, b{300, 200}, c{250, 100};
    Twire& repeated = enter({a, b, a, c});
    Twire& other = enter({a, b, c, a});
    form->delete_duplicate_wires();
    ASSERT_EQ(form->wires.count(), 2);
    EXPECT_EQ(&form->wires[0], &repeated);
    EXPECT_EQ(&form->wires[1], &other);
    EXPECT_EQ(lines(), 2 + 6);
}

TEST_F(Shapes, AnImageStartsOnItsBaseInItsPens)
{
    Twire& base = closed(square);
    // One edge gets its own pen so that the image is seen to copy each edge's pen rather than one
    // pen for the shape.
    base.edges()[1]->pen = platform::Pen{platform::clRed, 3, platform::psDot, platform::pmCopy};
    const auto base_ends = ends(base);
    const int before = lines();

    // The image is added after the base, becomes the selected shape being worked on, and deselects
    // its base.
    Twire& image = form->setup_one_wire(base);
    EXPECT_FALSE(base.selected);
    EXPECT_TRUE(image.selected);
    EXPECT_EQ(form->current_wire, &image);
    EXPECT_EQ(image.base_wire, &base);
    EXPECT_EQ(image.point_count, base.point_count);
    EXPECT_EQ(image.first_edge, &form->tangents[before]);
    EXPECT_EQ(ends(image), base_ends);
    const auto base_edges = base.edges(), image_edges = image.edges();
    ASSERT_EQ(image_edges.size(), 4u);
    for (std::size_t i = 0; i < image_edges.size(); ++i) {
        // Each image edge is linked to the base edge at the same position, while base edges
        // themselves have no base.
        EXPECT_EQ(image_edges[i]->base_line, base_edges[i]);
        EXPECT_EQ(image_edges[i]->pen.colour, base_edges[i]->pen.colour);
        EXPECT_EQ(image_edges[i]->pen.width, base_edges[i]->pen.width);
        EXPECT_EQ(image_edges[i]->pen.style, base_edges[i]->pen.style);
        EXPECT_TRUE(image_edges[i]->selected);
        EXPECT_FALSE(base_edges[i]->selected);
        EXPECT_EQ(base_edges[i]->base_line, nullptr);
    }
    // The image's handles are on the paper.
    EXPECT_EQ(pixel(square[0] + QPoint(-2, -2)), clBlack);
    EXPECT_EQ(pixel(square[2] + QPoint(1, 1)), clBlack);
}

// Of the three shapes, b is deselected first, so only a and c are selected shapes without a base.
TEST_F(Shapes, CheckBaseWiresGivesEachSelectedBaseOneImage)
{
    Twire& a = closed(triangle);
    Twire& b = closed(square);
    Twire& c = closed({{600, 100}, {700, 100}, {650, 50}});
    form->toggle_wire_selection(b);
    form->check_base_wires();
    ASSERT_EQ(form->wires.count(), 5);
    // Images are appended in list order, so a's image comes at position 3 and c's at 4.
    EXPECT_EQ(form->wires[3].base_wire, &a);
    EXPECT_EQ(form->wires[4].base_wire, &c);
    EXPECT_FALSE(a.selected);
    EXPECT_FALSE(b.selected);
    // Images have bases: a second pass makes none.
    form->check_base_wires();
    EXPECT_EQ(form->wires.count(), 5);
    // A fresh set-up drops the links and images the selected images.
    form->setup_new_wires();
    ASSERT_EQ(form->wires.count(), 7);
    EXPECT_EQ(form->wires[3].base_wire, nullptr);
    EXPECT_EQ(form->wires[5].base_wire, &form->wires[3]);
    EXPECT_EQ(form->wires[6].base_wire, &form->wires[4]);
}

TEST_F(Shapes, TheSelectionToggleShowsAndHidesTheHandles)
{
    Twire& shape = closed(square);
    form->repaint_now();
    idle_until_done();
    // Two pixels up and left of a corner lies inside the handle but off both edges, so it shows
    // the handle alone.
    const QPoint corner = square[1] + QPoint(-2, -2);  // a handle pixel off the edges
    EXPECT_EQ(pixel(corner), clBlack);

    form->toggle_wire_selection(shape);
    EXPECT_FALSE(shape.selected);
    // Deselecting erases the handle at once and redraws the edges in green, and a full repaint at
    // 469 shows the same.
    EXPECT_EQ(pixel(corner), clWhite);
    EXPECT_EQ(pixel(square[1] + QPoint(-10, 0)), clGreen);  // edges drawn again
    EXPECT_EQ(pixel(square[1] + QPoint(0, 10)), clGreen);
    form->repaint_now();
    idle_until_done();
    EXPECT_EQ(pixel(corner), clWhite);

    form->toggle_wire_selection(shape);
    EXPECT_TRUE(shape.selected);
    EXPECT_EQ(pixel(corner), clBlack);
    for (const Ttangent* e : shape.edges())
        EXPECT_TRUE(e->selected);
}

TEST_F(Shapes, ShapesAndImagesComeBackFromADocument)
{
    Twire& base = closed(triangle);
    closed(square);
    Twire& image = form->setup_one_wire(base);
    // Moving one end makes the image differ from its base, so the read must keep the image's own
    // coordinates.
    image.edges()[0]->x1 += 1;  // moved
    const auto all_ends = [this] {
        std::vector<std::vector<std::vector<extended>>> all;
        for (int i = 0; i < form->wires.count(); ++i)
            all.push_back(ends(form->wires[i]));
        return all;
    };
    const auto before = all_ends();
    read_document(*form, document_text(*form), false);
    EXPECT_EQ(form->current_wire, nullptr);
    ASSERT_EQ(form->wires.count(), 3);
    // The file keeps 15 digits.
    const auto after = all_ends();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t w = 0; w < after.size(); ++w) {
        ASSERT_EQ(after[w].size(), before[w].size());
        for (std::size_t e = 0; e < after[w].size(); ++e)
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(double(after[w][e][k]), double(before[w][e][k]), 1e-12);
    }
    Twire& base_back = form->wires[0];
    Twire& image_back = form->wires[2];
    EXPECT_FALSE(base_back.selected);
    EXPECT_TRUE(form->wires[1].selected);
    EXPECT_TRUE(image_back.selected);
    EXPECT_EQ(image_back.base_wire, &base_back);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(image_back.edges()[i]->base_line, base_back.edges()[i]);

    // A set-up works on what was read: the square and the image get images.
    form->setup_new_wires();
    ASSERT_EQ(form->wires.count(), 5);
    EXPECT_EQ(form->wires[3].base_wire, &form->wires[1]);
    EXPECT_EQ(form->wires[4].base_wire, &image_back);
    // The new image lies on the moved image's edges as they were read back.
    EXPECT_EQ(ends(form->wires[4]), after[2]);
    form->toggle_wire_selection(form->wires[4]);
    EXPECT_FALSE(form->wires[4].edges()[0]->selected);
}

TEST_F(Shapes, OpeningADocumentWhileAShapeIsEnteredEndsTheEntry)
{
    // The text is taken before any shape exists, so reading it gives a document with no shapes.
    const std::string empty = document_text(*form);
    enter({{100, 100}, {200, 100}});
    read_document(*form, empty, false);
    EXPECT_EQ(form->current_wire, nullptr);
    EXPECT_EQ(form->wires.count(), 0);
    // The two edges entered are freed with the shapes; the count that remains is the same as after
    // a clear at 546.
    EXPECT_EQ(lines(), 2);
    // The next vertex click starts a new shape.
    form->shape_vertex(300, 300);
    ASSERT_NE(form->current_wire, nullptr);
    EXPECT_EQ(form->current_wire->point_count, 1);
}

TEST_F(Shapes, ClearWhileAShapeIsEntered)
{
    Twire& base = closed(square);
    form->setup_one_wire(base);
    enter({{100, 100}, {200, 100}});
    form->Clear1Click();
    EXPECT_EQ(form->current_wire, nullptr);
    EXPECT_EQ(form->wires.count(), 0);
    EXPECT_EQ(lines(), 2);
    form->SpeedButton23Click();
    form->shape_vertex(300, 300);
    form->shape_vertex(350, 300);
    ASSERT_NE(form->current_wire, nullptr);
    EXPECT_EQ(form->current_wire->edges().size(), 1u);
}

TEST_F(Shapes, FreeingABaseLeavesItsMovedImageWithoutLinks)
{
    // first and twin are the same triangle, so twin is freed as a duplicate; its image, moved off
    // it, is not a duplicate and stays with its base links cleared.
    Twire& first = closed(triangle);
    Twire& twin = closed(triangle);
    Twire& image = form->setup_one_wire(twin);
    for (Ttangent* e : image.edges())
        e->x1 += 2;  // moved off its base
    form->delete_duplicate_wires();
    ASSERT_EQ(form->wires.count(), 2);
    EXPECT_EQ(&form->wires[0], &first);
    EXPECT_EQ(&form->wires[1], &image);
    EXPECT_EQ(image.base_wire, nullptr);
    for (const Ttangent* e : image.edges())
        EXPECT_EQ(e->base_line, nullptr);
    EXPECT_EQ(lines(), 2 + 6);
}

TEST_F(Shapes, TheClickAfterAChangeOfTheShapesPurgesThem)
{
    closed(triangle);
    closed(triangle);
    enter({{50, 50}});
    form->reset_arrow();
    form->wires_changed = true;
    // A left click after reset_arrow, with wires_changed set, runs the purge: the duplicate
    // triangle and the one-vertex shape go, leaving a single shape.
    form->FormMouseDown(platform::mbLeft, {}, 700, 500);
    EXPECT_EQ(form->wires.count(), 1);
    EXPECT_FALSE(form->wires_changed);
    EXPECT_EQ(lines(), 2 + 3);
}

TEST_F(Shapes, FreeingAShapeFreesItsEdges)
{
    Twire& shape = closed(square);
    Twire& other = closed(triangle);
    Ttangent* last_of_other = other.edges().back();
    // Freeing the square drops its four edges; the triangle's edges move up to index 2 in the
    // list, yet its last edge keeps its address.
    form->free_wire(shape);
    EXPECT_EQ(lines(), 2 + 3);
    EXPECT_EQ(other.edges().back(), last_of_other);
    EXPECT_EQ(other.first_edge, &form->tangents[2]);
}

} // namespace
