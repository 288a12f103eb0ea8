// A document saved with shapes in every state they can be in when the user
// saves — one just begun, one with a single vertex, an open path, closed,
// deselected, an image on its base — opens again without a complaint, gives
// back every shape as it was and saves to the same bytes.

#include "shapes/wire.h"

#include "../app/main_window_fixture.h"
#include "support/mouse.h"
#include "tools/tangent.h"

#include <QFile>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ShapeStatesDocument : public support::MainWindowTest {
protected:
    QString path(const QString& name) const { return home.path() + "/" + name; }

    void enter_shape() { form->SpeedButton23->click(); }
    void vertex(QPoint p) { support::mouse_click(*form, p); }
    // The fourth click lies one pixel off the first, and the case table expects four points from
    // it, so the triangle ends closed with three edges.
    void triangle()
    {
        enter_shape();
        for (QPoint p : {QPoint(200, 200), QPoint(300, 200), QPoint(250, 120), QPoint(201, 201)})
            vertex(p);
    }

    // Scripts the save dialog to answer with the given file; any information box shown during the
    // save fails the check.
    void save_as(const QString& file)
    {
        support::ScriptedDialogs script;
        script.expect_save_file(file);
        form->Saveas1->trigger();
        script.verify();
        EXPECT_TRUE(script.information_boxes().empty());
    }
    // Information boxes are allowed so that a refusal is recorded instead of stopping the run; an
    // empty list of box numbers means the reader took the file without complaint.
    void open(const QString& file)
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        script.expect_open_file(file);
        form->Open1->trigger();
        script.verify();
        EXPECT_EQ(script.information_box_numbers(), std::vector<int>{}) << "the reader refused the file";
    }
    // A file that cannot be opened gives empty bytes, which the test's isEmpty check on the first
    // file catches.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What the user can see of the shapes: each one's vertex clicks,
    // selection, base and edges.
    struct Shape {
        int point_count;
        bool selected;
        bool spare_flag;
        // The base is kept as a position in the shape list, not a pointer, because reopening a
        // document builds new shape objects at new addresses.
        int base;
        std::vector<bool> edges_selected;
        // The defaulted equality compares every field, the per-edge selection vector included, so
        // one edge restored with the wrong selection makes two states differ.
        bool operator==(const Shape&) const = default;
    };
    std::vector<Shape> shapes() const
    {
        std::vector<Shape> all;
        for (int i = 0; i < form->wires.count(); ++i) {
            const Twire& w = form->wires[i];
            Shape s{w.point_count, w.selected, w.spare_flag, form->wires.index_of_item(w.base_wire), {}};
            for (const Ttangent* e : w.edges())
                s.edges_selected.push_back(e->selected);
            all.push_back(s);
        }
        return all;
    }
};

TEST_F(ShapeStatesDocument, EveryStateOfAShapeComesBackAndSavesTheSameBytes)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        // Zero for a shape just begun, one per vertex clicked, and four for the triangle, whose
        // closing click counts as a point.
        int point_count_of_last; // of the last shape made
    };
    const Case cases[] = {
        {"just begun", [this] { enter_shape(); }, 0},
        {"one vertex",
         [this] {
             enter_shape();
             vertex({150, 150});
         },
         1},
        {"an open path",
         [this] {
             enter_shape();
             vertex({150, 150});
             vertex({250, 150});
             vertex({250, 250});
         },
         3},
        {"closed", [this] { triangle(); }, 4},
        {"deselected",
         [this] {
             triangle();
             form->toggle_wire_selection(*form->current_wire);
         },
         4},
        {"an image on its base",
         [this] {
             triangle();
             // Makes an image of the selected triangle, which leaves the triangle unselected with
             // the image lying on it as its base.
             form->setup_new_wires();
         },
         4},
        {"closed, then another just begun",
         [this] {
             triangle();
             enter_shape();
         },
         0},
    };
    // Numbers the file names so that each case writes its own pair of files.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first makes each case start from no shapes, whatever the case before it left.
        form->Clear1Click();
        c.make();
        ASSERT_GT(form->wires.count(), 0);
        ASSERT_EQ(form->wires[form->wires.count() - 1].point_count, c.point_count_of_last);
        const std::vector<Shape> before = shapes();
        // The edge count over all shapes is compared after reading, which catches edges lost or
        // doubled that the per-shape snapshot might not show.
        const int lines = form->tangents.count();

        const QString first = path(QStringLiteral("shapes%1.tl2").arg(n));
        const QString second = path(QStringLiteral("again%1.tl2").arg(n));
        ++n;
        save_as(first);
        form->Clear1Click();
        open(first);
        EXPECT_EQ(shapes(), before);
        EXPECT_EQ(form->tangents.count(), lines);
        // Saving what was reopened and comparing its bytes with the first file shows that the read
        // restored everything the writer puts in the file.
        save_as(second);
        const QByteArray bytes = contents(first);
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_EQ(contents(second), bytes);
    }
}

} // namespace
