// The chalk panel on the real main window: colours, width, the wipe
// commands, grouping by contact and by extent, and the stencils.

#include "shapes/chalk_panel.h"

#include "../app/main_window_fixture.h"
#include "chalk_strokes.h"
#include "shapes/chalk.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPoint>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Strokes here skip the mouse and call begin_chalk_mark and auto_chalk through chalk_test::stroke.
// The panel's buttons, spin box and combo box are driven directly.
class ChalkPanel : public support::MainWindowTest {
protected:
    Tchalk& stroke(const std::vector<QPoint>& pixels) { return chalk_test::stroke(*form, pixels); }
    // Group numbers are listed in list order, so expected vectors can name each mark's group by
    // its index.
    std::vector<std::int32_t> groups() const
    {
        std::vector<std::int32_t> numbers;
        for (int i = 0; i < form->chalks.count(); ++i)
            numbers.push_back(form->chalks[i].group);
        return numbers;
    }
    // World points of a mark, and of pixels as the mark keeps them.
    using World = std::vector<std::pair<extended, extended>>;
    // Only the drawn points are included here. The start is left out and is read through start().
    static World points(const Tchalk& mark)
    {
        World world;
        for (int i = 0; i < mark.bit_count(); ++i)
            world.emplace_back(mark.bit_x(i), mark.bit_y(i));
        return world;
    }
    // Pixels are converted with the same getx and gety that marks use when they store points, so
    // results can be compared with exact equality.
    World world(const std::vector<QPoint>& pixels) const
    {
        World w;
        for (const QPoint& p : pixels)
            w.emplace_back(form->getx(p.x()), form->gety(p.y()));
        return w;
    }
    std::pair<extended, extended> start(const Tchalk& mark) const { return {mark.x, mark.y}; }
    std::pair<extended, extended> world(QPoint p) const { return {form->getx(p.x()), form->gety(p.y())}; }
    void choose_stencil(const char* name)
    {
        // The assert stops the test on a name the list does not hold. setCurrentIndex does not
        // emit activated, which Qt emits only for a choice the user makes, so the signal is
        // emitted here by hand.
        const int item = form->ComboBox1->findText(name);
        ASSERT_GE(item, 0) << name;
        form->ComboBox1->setCurrentIndex(item);
        emit form->ComboBox1->activated(item);
    }
    // Every change of the window canvas fails from now on.
    void break_the_canvas()
    {
        // Any drawing on the window now throws, which drives each command into its error report.
        form->canvas().on_change = [](const QRect&) { throw std::runtime_error("no canvas"); };
    }
    // Tests save on_change before breaking the canvas and pass it back here.
    void mend_the_canvas(std::function<void(const QRect&)> change) { form->canvas().on_change = std::move(change); }
};

TEST_F(ChalkPanel, EachColourButtonStartsDrawingInItsColour)
{
    struct Case {
        // A pointer to member lets one loop fetch each button from the form.
        QToolButton* TForm2::*button;
        platform::Colour colour;
    };
    const Case cases[] = {
        {&TForm2::black_btn, 0x000000}, {&TForm2::red_btn, 0x0000FF},    {&TForm2::blue_btn, 0xFF0000},
        {&TForm2::green_btn, 0x008000}, {&TForm2::orange_btn, 0x0080FF}, {&TForm2::lime_btn, 0x00FF00},
    };
    for (const Case& c : cases) {
        QToolButton* button = form->*c.button;
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->objectName().toStdString());
        // Each case starts from the arrow with the green path marked as shown. A click must
        // therefore set the mode to 29, set both pens, clear green_shown and take the check from
        // SpeedButton8.
        form->reset_arrow();
        form->green_shown = true;
        button->click();
        EXPECT_EQ(form->tool_mode, 29);
        EXPECT_EQ(form->chalk_pen.colour, c.colour);
        EXPECT_EQ(form->screen_canvas->canvas->pen.colour, c.colour);
        EXPECT_FALSE(form->green_shown);
        EXPECT_TRUE(button->isChecked());
        EXPECT_FALSE(form->SpeedButton8->isChecked());
        EXPECT_EQ(button->toolTip(), "Chalk board");
    }
}

TEST_F(ChalkPanel, TheWidthGoesToNewMarksOnly)
{
    // The box starts at 3 and its range is 1 to 10. The first mark below keeps width 3.
    EXPECT_EQ(form->SpinEdit1->value(), 3);
    EXPECT_EQ(form->SpinEdit1->minimum(), 1);
    EXPECT_EQ(form->SpinEdit1->maximum(), 10);
    EXPECT_EQ(form->SpinEdit1->toolTip(), "Chalk Width");
    form->red_btn->click();
    const Tchalk& before = stroke({{100, 100}, {200, 100}});
    form->SpinEdit1->setValue(10);
    EXPECT_EQ(form->chalk_pen.width, 10);
    const Tchalk& after = stroke({{100, 200}, {200, 200}});
    EXPECT_EQ(after.pen.width, 10);
    EXPECT_EQ(after.pen.colour, platform::clRed);
    EXPECT_EQ(before.pen.width, 3);
    // QSpinBox clamps 50 to its maximum of 10, so the pen stays at 10.
    form->SpinEdit1->setValue(50);
    EXPECT_EQ(form->chalk_pen.width, 10);
}

TEST_F(ChalkPanel, WipeLastAndWipeAll)
{
    support::ScriptedDialogs script;
    // Wiping the last mark of an empty list leaves it empty and raises no box, as the check at the
    // end confirms.
    form->Wipelast1->trigger();
    EXPECT_EQ(form->chalks.count(), 0);

    for (int i = 0; i < 3; ++i)
        stroke({{100, 100 + 50 * i}, {300, 100 + 50 * i}});
    const Tchalk* first = &form->chalks[0];
    // The repaint happens before the wipe, so the white pixel after the wipe shows the wipe itself
    // erasing the third stroke at y=200.
    form->repaint_now();
    EXPECT_NE(form->canvas().pixel(200, 200), platform::clWhite);
    form->wipe_last_btn->click();
    ASSERT_EQ(form->chalks.count(), 2);
    // The survivors keep their addresses. Wiping the last mark also clears current_chalk.
    EXPECT_EQ(&form->chalks[0], first);
    EXPECT_EQ(form->current_chalk, nullptr);
    EXPECT_EQ(form->canvas().pixel(200, 200), platform::clWhite);
    EXPECT_NE(form->canvas().pixel(200, 150), platform::clWhite);
    form->Wipelast1->trigger();
    EXPECT_EQ(form->chalks.count(), 1);

    stroke({{100, 300}, {300, 300}});
    form->Wipeall1->trigger();
    EXPECT_EQ(form->chalks.count(), 0);
    EXPECT_EQ(form->canvas().pixel(200, 100), platform::clWhite);
    stroke({{100, 300}, {300, 300}});
    form->wipe_all_btn->click();
    EXPECT_EQ(form->chalks.count(), 0);
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST_F(ChalkPanel, WipingOnAFailingCanvasIsReported)
{
    // The handler is saved before break_the_canvas so that mend_the_canvas can put it back.
    const auto change = form->canvas().on_change;
    stroke({{100, 100}, {300, 100}});
    stroke({{100, 200}, {300, 200}});
    support::ScriptedDialogs script;
    // Each wipe command raises one information box with its own id, in the order they are called.
    script.expect_information_box(169).expect_information_box(170);
    break_the_canvas();
    form->Wipelast1Click();
    form->Wipeall1Click();
    mend_the_canvas(change);
    script.verify();
    ASSERT_EQ(script.information_boxes().size(), 2u);
    EXPECT_EQ(script.information_boxes()[0].message, "Error occured wiping chalk");
    EXPECT_EQ(script.information_boxes()[0].more_info, "-");
    EXPECT_EQ(script.information_boxes()[1].message, "Error occured wiping chalk");
    // Both marks are gone even though the drawing failed.
    EXPECT_EQ(form->chalks.count(), 0);
}

// Three marks, the first touching the second and the second the third.
const std::array<std::vector<QPoint>, 3> chain = {
    std::vector<QPoint>{{100, 100}, {150, 100}, {200, 100}},
    std::vector<QPoint>{{300, 100}, {202, 102}, {250, 200}},
    std::vector<QPoint>{{250, 300}, {252, 203}, {260, 300}},
};

TEST_F(ChalkPanel, AChainOfTouchingMarksIsOneGroupNumberedZeroInEveryOrder)
{
    std::array<int, 3> order = {0, 1, 2};
    // All six orders of the three strokes are tried. The grouping must give 0 to every mark
    // whatever the order of the list.
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        form->chalks.clear();
        for (int k : order)
            stroke(chain[static_cast<std::size_t>(k)]);
        // The toggle is unchecked first, so the click always checks it and runs the grouping.
        form->connect_chalk_btn->setChecked(false);
        form->connect_chalk_btn->click();
        ASSERT_TRUE(form->connect_chalk_btn->isChecked());
        // The first and third marks join only through the middle one, so grouping has to follow
        // chains of contacts and not just direct pairs.
        EXPECT_EQ(groups(), (std::vector<std::int32_t>{0, 0, 0}));
        // The first and the third never touch.
        EXPECT_FALSE(form->connected_chalk(form->chalks[std::find(order.begin(), order.end(), 0) - order.begin()],
                                           static_cast<int>(std::find(order.begin(), order.end(), 2) - order.begin())));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(ChalkPanel, ReleasingTheToggleUngroupsAndPressingItRegroupsWithRedContacts)
{
    for (const auto& piece : chain)
        stroke(piece);
    Tchalk& apart = stroke({{500, 400}, {600, 400}});
    form->connect_chalk_btn->click();
    // Four marks give 12 ordered pairs with i different from j. Two passes give 24 tests: the
    // first joins the chain, and the second finds no change and ends the loop. The far mark keeps
    // its index 3 as its number.
    EXPECT_EQ(groups(), (std::vector<std::int32_t>{0, 0, 0, 3}));
    EXPECT_EQ(form->chalk_group_passes, 2);
    EXPECT_EQ(form->chalk_pair_tests, 24);
    EXPECT_TRUE(form->tool_group->checkedButton() == form->SpeedButton8);

    // Releasing the toggle gives each mark its own index as its group number again and resets the
    // pass count.
    form->connect_chalk_btn->click();
    EXPECT_FALSE(form->connect_chalk_btn->isChecked());
    EXPECT_EQ(groups(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(form->chalk_group_passes, 0);

    // Moving the first mark now leaves the others.
    form->pick_chalk(150, 100, false);
    form->move_chalk_group(150, 90);
    EXPECT_EQ(points(form->chalks[1])[0], world(QPoint(202, 102)));

    // The repaint first makes sure the recorded calls come only from the grouping.
    form->repaint_now();
    std::vector<std::string> calls;
    form->canvas().record = &calls;
    form->connect_chalk_btn->click();
    form->canvas().record = nullptr;
    // The moved mark no longer touches: two groups of their own.
    EXPECT_EQ(groups(), (std::vector<std::int32_t>{0, 1, 1, 3}));
    std::vector<std::string> red;
    // Only red lines are kept, each cut before its pen text, so the check names just the contact
    // end points.
    for (const std::string& call : calls)
        if (call.rfind("lineto", 0) == 0 && call.find("pen=0000FF") != std::string::npos)
            red.push_back(call.substr(0, call.find(" pen")));
    // Both ordered pairs of the touching marks, in each of the two passes.
    EXPECT_EQ(red, (std::vector<std::string>{"lineto 252 203", "lineto 250 200", "lineto 252 203", "lineto 250 200"}));
    // The far mark keeps its own index as its number.
    EXPECT_EQ(apart.group, 3);
}

TEST_F(ChalkPanel, GroupingMatchesPassesOfThePlainContactTest)
{
    // Zigzags of different widths, some touching, some near, some apart.
    for (int k = 0; k < 12; ++k) {
        // Widths cycle through 1 to 4. The left and top edges step by 23 and 17 modulo 120 and 60,
        // so the marks partly overlap. For example, k=1 gives width 2, left 63, top 107 and a
        // zigzag height of 4.
        form->chalk_pen.width = 1 + k % 4;
        const int left = 40 + (k * 23) % 120, top = 90 + (k * 17) % 60;
        std::vector<QPoint> points = {{left, top}};
        for (int i = 1; i <= 20; ++i)
            points.emplace_back(left + 4 * i, top + (i % 2) * (3 + k % 3));
        stroke(points);
    }
    // The plain passes, every pair measured point by point.
    std::vector<std::string> plain;
    const int n = form->chalks.count();
    std::vector<std::int32_t> expected(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        expected[static_cast<std::size_t>(i)] = i;
    form->canvas().record = &plain;
    // Every ordered pair is tried on each pass, and the passes repeat until nothing joins. Each
    // join gives both marks the lower of their two numbers.
    for (bool joined = true; joined;) {
        joined = false;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                auto& gi = expected[static_cast<std::size_t>(i)];
                auto& gj = expected[static_cast<std::size_t>(j)];
                if (i != j && form->connected_chalk(form->chalks[i], j) && gi != gj) {
                    gi = gj = std::min(gi, gj);
                    joined = true;
                }
            }
    }
    std::vector<std::string> grouped;
    form->canvas().record = &grouped;
    form->connect_chalk_btn->click();
    form->canvas().record = nullptr;
    EXPECT_EQ(groups(), expected);
    // The button must give the same numbers and draw the same red contacts in the same order. That
    // means it visits the same pairs, in the same order, over the same number of passes.
    EXPECT_EQ(grouped, plain);
    // These two checks keep the case meaningful: at least one join happened and more than one
    // group remains.
    EXPECT_LT(std::set<std::int32_t>(expected.begin(), expected.end()).size(), static_cast<std::size_t>(n));
    EXPECT_GT(std::set<std::int32_t>(expected.begin(), expected.end()).size(), 1u);
}

TEST_F(ChalkPanel, TheInsideToggleJoinsMarksWithAPointInAnothersBox)
{
    // A closed square from 100 to 300 comes first. The second mark lies inside it, the third has
    // one point at (150,250) inside it, the fourth is outside, and the fifth has no points.
    stroke({{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}});
    stroke({{150, 150}, {160, 150}, {160, 160}});
    stroke({{500, 500}, {150, 250}, {700, 500}});  // one point inside
    stroke({{400, 100}, {450, 60}});
    stroke({{305, 305}});  // no points
    form->inside_chalk_btn->click();
    EXPECT_TRUE(form->inside_chalk_btn->isChecked());
    EXPECT_FALSE(form->connect_chalk_btn->isChecked());
    // The outside mark and the mark with no points keep their own indices 3 and 4. Checking the
    // inside toggle leaves the contact toggle unchecked.
    EXPECT_EQ(groups(), (std::vector<std::int32_t>{0, 0, 0, 3, 4}));
    // The marks' own boxes were computed.
    EXPECT_EQ(form->chalks[1].min_x, form->getx(160));
    EXPECT_EQ(form->chalks[1].max_y, form->gety(150));
    form->inside_chalk_btn->click();
    EXPECT_EQ(groups(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(ChalkPanel, GroupingOnAFailingCanvasIsReported)
{
    for (const auto& piece : chain)
        stroke(piece);
    const auto change = form->canvas().on_change;
    support::ScriptedDialogs script;
    // One information box is expected, with this id, when the grouping fails to draw.
    script.expect_information_box(126);
    break_the_canvas();
    form->connect_chalk_btn->click();
    mend_the_canvas(change);
    script.verify();
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "chalk problem");
    EXPECT_EQ(script.information_boxes()[0].more_info, "Something has gone wrong connecting the chalk marks");
}

TEST_F(ChalkPanel, TheStencilListHasItsItems)
{
    // The list holds exactly chalk_stencil_count names, in this order.
    ASSERT_EQ(form->ComboBox1->count(), chalk_stencil_count);
    const char* const names[] = {"Person", "Document", "House", "Factory", "Eye",
                                 "Pencil", "Arrow",    "Box",   "Money",   "Computer"};
    for (int i = 0; i < chalk_stencil_count; ++i)
        EXPECT_EQ(form->ComboBox1->itemText(i), names[i]);
    EXPECT_EQ(form->ComboBox1->maxVisibleItems(), 20);
}

TEST_F(ChalkPanel, ThePersonIsOneMarkEndingInItsHead)
{
    form->red_btn->click();
    // SpeedButton1 sets mode 35 first. Choosing a stencil leaves that mode in place.
    form->SpeedButton1->click();
    choose_stencil("Person");
    EXPECT_EQ(form->tool_mode, 35);
    ASSERT_EQ(form->chalks.count(), 1);
    const Tchalk& person = form->chalks[0];
    EXPECT_EQ(form->current_chalk, &person);
    EXPECT_EQ(start(person), world(QPoint(100, 100)));
    EXPECT_EQ(person.pen.colour, platform::clRed);
    const World drawn = points(person);
    // The mark has 20 points: 10 for the body and 10 for the head, which ends back at the start
    // (100,100).
    ASSERT_EQ(drawn.size(), 20u);
    const std::vector<QPoint> body = {{100, 140}, {80, 160},  {100, 140}, {120, 160}, {100, 140},
                                      {100, 120}, {80, 120},  {120, 120}, {100, 120}, {100, 100}};
    const std::vector<QPoint> head = {{109, 97}, {114, 90}, {114, 80}, {109, 73}, {100, 70},
                                      {91, 73},  {86, 80},  {86, 90},  {91, 97},  {100, 100}};
    EXPECT_EQ(World(drawn.begin(), drawn.begin() + 10), world(body));
    EXPECT_EQ(World(drawn.begin() + 10, drawn.end()), world(head));
    // Drawn on the window as it was added.
    EXPECT_EQ(form->canvas().pixel(100, 130), platform::clRed);
}

TEST_F(ChalkPanel, TheDocumentIsABoxAndFiveWavyLines)
{
    choose_stencil("Document");
    ASSERT_EQ(form->chalks.count(), 6);
    // The box is the first mark. Its start is not among the points shown.
    EXPECT_EQ(points(form->chalks[0]), world({{170, 100}, {170, 200}, {100, 200}, {100, 100}}));
    const std::vector<QPoint> first_wave_start = {{110, 110}, {112, 112}, {114, 112}, {116, 110},
                                                  {118, 108}, {120, 108}, {122, 109}};
    std::vector<QPoint> wave = first_wave_start;
    // The remaining points are x = 110 + 2j and y = floor(2 sin j + 110.5) for j from 7 to 25. For
    // example, j=25 gives x=160, and the check below confirms that the last point is (160,110).
    for (int j = 7; j <= 25; ++j)
        wave.emplace_back(110 + 2 * j, static_cast<int>(std::floor(2 * std::sin(j) + 110.5)));
    EXPECT_EQ(wave.back(), QPoint(160, 110));
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const Tchalk& line = form->chalks[i];
        // Wave i starts 20*i + 90 pixels down, so wave 1 starts at 110. That matches its own first
        // point: the first point repeats the start pixel.
        EXPECT_EQ(start(line), world(QPoint(110, 20 * i + 90)));
        std::vector<QPoint> shifted = wave;
        for (QPoint& p : shifted)
            p.ry() += 20 * (i - 1);
        EXPECT_EQ(points(line), world(shifted));
        EXPECT_EQ(line.group, form->chalks[0].group);
    }
    // The last mark added becomes the current one.
    EXPECT_EQ(form->current_chalk, &form->chalks[5]);
}

TEST_F(ChalkPanel, EachHouseIsAGroupOfFourMarks)
{
    stroke({{600, 400}, {650, 400}});
    choose_stencil("House");
    // The two choices draw the same four marks at the same place. Each choice takes a new group,
    // which also differs from the earlier stroke's group.
    choose_stencil("House");
    ASSERT_EQ(form->chalks.count(), 9);
    const std::vector<std::int32_t> numbers = groups();
    EXPECT_NE(numbers[1], numbers[0]);
    EXPECT_NE(numbers[5], numbers[1]);
    EXPECT_NE(numbers[5], numbers[0]);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(numbers[i], numbers[1]);
        EXPECT_EQ(numbers[i + 4], numbers[5]);
        EXPECT_EQ(points(form->chalks[i]), points(form->chalks[i + 4]));
        EXPECT_EQ(start(form->chalks[i]), start(form->chalks[i + 4]));
    }
    EXPECT_EQ(start(form->chalks[2]), world(QPoint(120, 190)));
    EXPECT_EQ(points(form->chalks[2]), world({{120, 160}, {138, 160}, {138, 190}}));
    // The delete tool takes one house away.
    form->delete_chalk_group(138, 161);
    EXPECT_EQ(form->chalks.count(), 5);
}

TEST_F(ChalkPanel, EveryStencilMatchesItsTable)
{
    for (int item = 0; item < chalk_stencil_count; ++item) {
        SCOPED_TRACE(chalk_stencil_names[item]);
        form->chalks.clear();
        // chalk_stencil gives each piece as pixels. The first pixel of a piece is the mark's start
        // and the rest are its points, which is how the loop below compares them.
        const std::vector<std::vector<QPoint>> pieces = chalk_stencil(item);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces[0][0], QPoint(100, 100));
        choose_stencil(chalk_stencil_names[item]);
        ASSERT_EQ(form->chalks.count(), static_cast<int>(pieces.size()));
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const Tchalk& mark = form->chalks[static_cast<int>(k)];
            EXPECT_EQ(start(mark), world(pieces[k][0]));
            EXPECT_EQ(points(mark), world(std::vector<QPoint>(pieces[k].begin() + 1, pieces[k].end())));
            EXPECT_EQ(mark.group, form->chalks[0].group);
        }
    }
    // Indices outside 0 to chalk_stencil_count minus 1 give no pieces.
    EXPECT_TRUE(chalk_stencil(-1).empty());
    EXPECT_TRUE(chalk_stencil(chalk_stencil_count).empty());
}

TEST_F(ChalkPanel, TheComputerIsOneEmptyMark)
{
    // The delete button sets mode 31, and choosing the stencil keeps it.
    form->delete_chalk_btn->click();
    std::vector<std::string> calls;
    choose_stencil("Computer");
    ASSERT_EQ(form->chalks.count(), 1);
    EXPECT_EQ(form->chalks[0].bit_count(), 0);
    EXPECT_EQ(form->current_chalk, &form->chalks[0]);
    EXPECT_EQ(form->tool_mode, 31);
    form->canvas().record = &calls;
    form->draw_all_chalks(*form->screen_canvas);
    form->canvas().record = nullptr;
    // A mark without points draws nothing, not even a moveto.
    EXPECT_TRUE(calls.empty());
}

TEST_F(ChalkPanel, ClearEverythingIsFileClear)
{
    stroke({{100, 100}, {200, 200}});
    ASSERT_NE(form->clear_btn, nullptr);
    EXPECT_EQ(form->clear_btn->toolTip(), "Clear everything");
    support::ScriptedDialogs script;
    // Information boxes may appear during the clear without each one being scripted.
    script.allow_information_boxes();
    form->clear_btn->click();
    EXPECT_EQ(form->chalks.count(), 0);
}

} // namespace
