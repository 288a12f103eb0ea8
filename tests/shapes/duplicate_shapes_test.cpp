// Shapes close together: a copy within a tenth of a pixel is a duplicate and
// goes, one just beyond it stays a shape of its own.

#include "shapes/wire.h"

#include "../app/main_window_fixture.h"
#include "tools/tangent.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Point = std::array<extended, 2>;

class DuplicateShapes : public support::MainWindowTest {
protected:
    // "Enter a shape", then the vertices typed as exact coordinates, back to
    // the first.
    Twire& closed(const std::vector<Point>& vertices)
    {
        form->SpeedButton23->click();
        Twire* shape = form->current_wire;
        EXPECT_NE(shape, nullptr);
        form->exact_mouse = true;
        for (std::size_t i = 0; i <= vertices.size(); ++i) {
            const Point& p = vertices[i % vertices.size()];
            form->exact_x = p[0];
            form->exact_y = p[1];
            form->shape_vertex(0, 0);
        }
        form->exact_mouse = false;
        return *shape;
    }
    // The purge that the next click runs after the shapes changed.
    void purge()
    {
        form->reset_arrow();
        form->wires_changed = true;
        form->FormMouseDown(platform::mbLeft, {}, 700, 500);
        form->FormMouseUp(platform::mbLeft, {}, 700, 500);
    }
};

TEST_F(DuplicateShapes, ACopyIsADuplicateOnlyWithinATenthOfAPixel)
{
    const std::vector<Point> triangle{{-2, -1}, {1, -1}, {0, 2}};
    struct Case {
        const char* name;
        extended dx, dy;   // in pixels
        bool every_vertex; // else only the last one moves
        bool reversed;
        int shapes;
    };
    const Case cases[] = {
        {"the same", 0, 0, true, false, 1},
        {"the same, entered the other way round", 0, 0, true, true, 1},
        {"0.05 px to the right", 0.05L, 0, true, false, 1},
        {"0.09 px up, the other way round", 0, 0.09L, true, true, 1},
        {"0.11 px to the right", 0.11L, 0, true, false, 2},
        {"0.11 px down, the other way round", 0, -0.11L, true, true, 2},
        {"0.08 px on both axes: 0.113 px away", 0.08L, 0.08L, true, false, 2},
        {"one vertex 0.11 px off", 0.11L, 0, false, false, 2},
        {"one pixel off", 1, 0, true, false, 2},
        {"nine pixels off", 0, 9, true, false, 2},
        {"eleven pixels off", 11, 0, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->wires.clear();
        while (form->tangents.count() > 2)
            form->tangents.free(form->tangents[form->tangents.count() - 1]);
        const extended px = form->pixel_size();
        std::vector<Point> copy = triangle;
        for (std::size_t i = 0; i < copy.size(); ++i)
            if (c.every_vertex || i + 1 == copy.size()) {
                copy[i][0] += c.dx * px;
                copy[i][1] += c.dy * px;
            }
        if (c.reversed)
            std::swap(copy[1], copy[2]);
        Twire& first = closed(triangle);
        Twire& second = closed(copy);
        ASSERT_EQ(form->wires.count(), 2);
        purge();
        ASSERT_EQ(form->wires.count(), c.shapes);
        EXPECT_EQ(&form->wires[0], &first);
        if (c.shapes == 2) {
            EXPECT_EQ(&form->wires[1], &second);
        }
        EXPECT_EQ(form->tangents.count(), 2 + 3 * c.shapes);
    }
}

} // namespace
