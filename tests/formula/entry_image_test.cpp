// The entry window's picture: clearing only what was drawn on leaves the
// same pixels as filling every rectangle whole.
#include "formula/editor_window.h"
#include "formula/equation_files.h"
#include "formula/formula.h"
#include "formula/variables.h"
#include "support/formula_builder.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr Colour face = clSilver;

// Empty when the pictures are the same; otherwise the first pixel that differs.
std::string difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                std::ostringstream s;
                s << "pixel (" << x << ", " << y << "): " << std::hex << a.pixel(x, y) << " against "
                  << b.pixel(x, y);
                return s.str();
            }
    return {};
}

// Empty when every pixel that differs from the face colour lies within the
// rectangle the picture holds them in; otherwise the first that does not.
std::string outside_drawn(const Tedit_image& image)
{
    const QImage& picture = image.bitmap.image();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (image.bitmap.canvas().pixel(x, y) != face && !image.drawn().contains(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the drawn part";
    return {};
}

// Two pictures drawn on alike, the reference filling every cleared
// rectangle whole.
struct ImagePair {
    ImagePair(int width, int height) : tested(width, height, face, nullptr), reference(width, height, face, nullptr)
    {
        reference.clear_whole = true;
    }
    void both(const std::function<void(Tedit_image&)>& work)
    {
        work(tested);
        work(reference);
    }
    std::string difference() const { return ::difference(tested.bitmap.image(), reference.bitmap.image()); }

    Tedit_image tested;
    Tedit_image reference;
};

TEST(EntryImage, StartsInTheFaceColour)
{
    const Tedit_image image(64, 48, face, nullptr);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(image.bitmap.canvas().pixel(x, y), face) << x << ", " << y;
}

// A block drawn, then cleared by two rectangles: the part the first leaves
// must still be cleared by the second. The rectangles reach across the
// whole picture one way, so that the first leaves a part ending at ink.
TEST(EntryImage, ClearsAroundADrawnBlockAsAWholeFill)
{
    struct Case {
        const char* name;
        QRect first; // as left, top, width, height
        QRect second;
    };
    // The block covers 20 .. 39 across and 10 .. 29 down, of 80 x 60.
    const Case cases[] = {
        {"all of it", {20, 10, 20, 20}, {0, 0, 1, 1}},
        {"the left part, then the rest", {0, 0, 30, 60}, {30, 0, 50, 60}},
        {"the right part, then the rest", {30, 0, 50, 60}, {0, 0, 30, 60}},
        {"the top part, then the rest", {0, 0, 80, 20}, {0, 20, 80, 40}},
        {"the bottom part, then the rest", {0, 20, 80, 40}, {0, 0, 80, 20}},
        {"all but its last column, then that", {0, 0, 39, 60}, {39, 0, 1, 60}},
        {"all but its first column, then that", {21, 0, 59, 60}, {20, 0, 1, 60}},
        {"all but its last row, then that", {0, 0, 80, 29}, {0, 29, 80, 1}},
        {"all but its first row, then that", {0, 11, 80, 49}, {0, 10, 80, 1}},
        {"a band across the middle, then all", {0, 15, 80, 5}, {0, 0, 80, 60}},
        {"a band down the middle, then all", {25, 0, 5, 60}, {0, 0, 80, 60}},
        {"a corner, then all", {30, 20, 50, 40}, {20, 10, 20, 20}},
        {"beyond the picture's edges", {-10, -10, 200, 200}, {0, 0, 1, 1}},
        {"nothing wide, then all", {20, 10, 0, 20}, {20, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePair pair(80, 60);
        pair.both([](Tedit_image& image) {
            Canvas& canvas = image.canvas();
            canvas.brush = Brush{clRed, bsSolid};
            canvas.fill_rect(20, 10, 40, 30);
        });
        for (const QRect& r : {c.first, c.second}) {
            pair.both([&](Tedit_image& image) {
                image.clear(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
            });
            EXPECT_EQ(pair.difference(), "");
            EXPECT_EQ(outside_drawn(pair.tested), "");
        }
    }
}

// Reversed corners name the same rectangle, as the canvas's fill takes them.
TEST(EntryImage, ClearTakesCornersInEitherOrder)
{
    ImagePair pair(40, 40);
    pair.both([](Tedit_image& image) {
        image.canvas().brush = Brush{clBlue, bsSolid};
        image.canvas().fill_rect(5, 5, 35, 35);
        image.clear(30, 30, 10, 10);
    });
    EXPECT_EQ(pair.difference(), "");
    EXPECT_EQ(pair.tested.canvas().pixel(10, 10), face);
    EXPECT_EQ(pair.tested.canvas().pixel(29, 29), face);
    EXPECT_EQ(pair.tested.canvas().pixel(30, 30), clBlue);
    EXPECT_EQ(pair.tested.canvas().pixel(9, 9), clBlue);
}

// Lines, text, points and fills anywhere, and clears of every shape between
// them, from a fixed seed.
TEST(EntryImage, RandomDrawingAndClearsMatchWholeFills)
{
    constexpr int width = 160, height = 120;
    ImagePair pair(width, height);
    std::mt19937 random(74);
    const auto any = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int step = 0; step < 600; ++step) {
        const int what = any(0, 5);
        const int x1 = any(-20, width + 20), y1 = any(-20, height + 20);
        const int x2 = x1 + any(-60, 60), y2 = y1 + any(-60, 60);
        const Colour colour = static_cast<Colour>(any(0, 0xFFFFFF));
        const Font font{step % 2 ? "times new roman" : "symbol", -any(8, 120), step % 3 ? unsigned{fsItalic} : 0u,
                        colour};
        pair.both([&](Tedit_image& image) {
            Canvas& c = image.canvas();
            c.pen = Pen{colour, 1 + what % 3, psSolid, pmCopy};
            c.brush = Brush{colour, bsSolid};
            c.font = font;
            switch (what) {
            case 0: c.moveto(x1, y1); c.lineto(x2, y2); break;
            case 1: c.fill_rect(x1, y1, x2, y2); break;
            case 2: c.textout(x1, y1, QStringLiteral("fy(\u222B\u03B8\u221A")); break;
            case 3: c.set_pixel(x1, y1, colour); break;
            default: image.clear(x1, y1, x2, y2); break;
            }
        });
        ASSERT_EQ(pair.difference(), "") << "step " << step;
        ASSERT_EQ(outside_drawn(pair.tested), "") << "step " << step;
    }
}

// Two entry windows taken through the same edits, one of them clearing as
// the window always did: the whole picture below the formula for a new
// formula or All clear, the whole picture for an opened equation file.
class EntryWindowPicture : public ::testing::Test {
protected:
    struct Window {
        explicit Window(bool whole)
        {
            add_standard_variables(vars);
            main.create();
            main.set_client_size(600, 400);
            form.create();
            form.Image1->clear_whole = whole;
            form.setup_form(&main, &formula, 0, &main);
        }
        Tvariables vars;
        Tform1 main;
        Tformula formula{0, 0, 24, &main, &main, &vars};
        Tformula other{0, 0, 40, &main, &main, &vars};
        Tedit_form form;
    };

    void both(const std::function<void(Window&)>& work)
    {
        work(tested);
        work(reference);
    }
    void type(const std::string& keys)
    {
        both([&](Window& w) { support::type_formula(w.form, keys); });
    }
    std::string difference() const
    {
        const std::string pictures =
            ::difference(tested.form.Image1->bitmap.image(), reference.form.Image1->bitmap.image());
        return pictures.empty() ? outside_drawn(*tested.form.Image1) : pictures;
    }

    // Cursor moves and deletes past either end are refused with a box.
    EntryWindowPicture() { script.allow_information_boxes(); }

    support::ScriptedDialogs script;
    Window tested{false};
    Window reference{true};
};

TEST_F(EntryWindowPicture, EditsLeaveTheSamePicture)
{
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a formula typed", [&] { type("y=3x^2]+{sin}(x/2]-1)"); }},
        {"glyphs deleted at the cursor", [&] { type("{left}{left}{del}{del}{right}"); }},
        {"a root and a fraction put in", [&] { type("{left}{left}{left}{root}x+1]/{pi}"); }},
        {"the window painted", [&] { both([](Window& w) { w.form.FormPaint(); }); }},
        {"hyperbolic toggled", [&] { both([](Window& w) { w.form.hypClick(); }); }},
        {"everything deleted from the end", [&] {
             for (int i = 0; i < 30; ++i)
                 type("{right}{del}");
         }},
        {"typed again and cleared", [&] { type("x^2]+y^2]=4{AC}"); }},
        {"a long formula that shrinks", [&] {
             std::string keys;
             for (int i = 0; i < 120; ++i)
                 keys += i % 2 ? "+" : "7";
             type(keys);
         }},
        {"the long formula cut back", [&] {
             for (int i = 0; i < 100; ++i)
                 type("{del}");
         }},
        {"another formula bound", [&] {
             both([](Window& w) {
                 w.form.setup_form(&w.main, &w.other, 0, &w.main);
                 support::type_formula(w.form, "R=2{q}");
             });
         }},
        {"the first formula bound again", [&] {
             both([](Window& w) { w.form.setup_form(&w.main, &w.formula, 0, &w.main); });
         }},
        {"a new empty formula bound", [&] {
             both([](Window& w) {
                 w.other.clear_hyglifs();
                 w.form.setup_form(&w.main, &w.other, 0, &w.main);
             });
         }},
    };
    ASSERT_EQ(difference(), "");
    for (const auto& [name, step] : steps) {
        step();
        ASSERT_EQ(difference(), "") << "after " << name;
    }
}

TEST_F(EntryWindowPicture, AnOpenedEquationFileLeavesTheSamePicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Tvariables vars;
    add_standard_variables(vars);
    Tformula saved(0, 0, 60, nullptr, nullptr, &vars);
    support::build_formula(saved, "y={sin}(x/3]+2)");
    saved.formula_kind = formula_kind::y_of_x;
    const QString path = folder.filePath("big.eqn");
    write_equation_file(path, saved);

    type("1+2+3+4+5+6+7+8+9");
    both([&](Window& w) {
        support::ScriptedDialogs script;
        script.expect_open_file(path);
        w.form.Open1->trigger();
    });
    ASSERT_EQ(tested.formula.hyglif_count, saved.hyglif_count);
    EXPECT_EQ(difference(), "");
    type("{del}{del}{del}");
    EXPECT_EQ(difference(), "");
}

} // namespace
