/*
 * While a HeldDrawing lasts, canvas drawing leaves the image as it is but still moves the pen.
 * When the hold ends, drop_drawing goes back to the value it had before. A dialog ends every open
 * hold and runs each catch-up, oldest first. A canvas with hold_allowed off holds nothing and
 * never runs its catch-up. Every case draws with a one-pixel red pen on a white 40×30 image, and
 * count() gives the number of red pixels as its measure of what was drawn.
 */
#include "platform/canvas.h"
#include "platform/dialogs.h"

#include "support/scripted_dialogs.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

using namespace platform;

namespace {

struct Held : ::testing::Test {
    // The image member is declared before the canvas, so it exists when the canvas is built on it.
    Held() : image(40, 30, QImage::Format_RGB32), canvas(image)
    {
        image.fill(Qt::white);
        canvas.pen = Pen{clRed, 1, psSolid, pmCopy};
    }
    int count() const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += canvas.pixel(x, y) == clRed;
        return n;
    }
    QImage image;
    Canvas canvas;
};

TEST_F(Held, DrawingLeavesTheImageAndMovesThePenUntilTheHoldEnds)
{
    // The loop runs once with drop_drawing already off and once with it already on, so the hold
    // must put back whichever value it found.
    for (const bool dropping_before : {false, true}) {
        SCOPED_TRACE(dropping_before);
        image.fill(Qt::white);
        canvas.drop_drawing = dropping_before;
        {
            HeldDrawing hold(canvas, nullptr);
            EXPECT_TRUE(hold.holding());
            canvas.moveto(2, 2);
            canvas.lineto(30, 2);
            EXPECT_EQ(count(), 0);
            EXPECT_EQ(canvas.pen_pos(), QPoint(30, 2));
        }
        EXPECT_EQ(canvas.drop_drawing, dropping_before);
        canvas.lineto(30, 20);
        // The held line never reached (30,2), so the new line alone is red: 2 through 19 gives 18
        // pixels, the end point left out. With dropping already on before the hold, nothing draws.
        EXPECT_EQ(count(), dropping_before ? 0 : 18);
    }
    canvas.drop_drawing = false;
}

TEST_F(Held, ReferenceCanvasHoldsNothing)
{
    canvas.hold_allowed = false;
    // The catch-up fails the test if it ever runs, both at the end of the hold and at the dialog
    // below.
    HeldDrawing hold(canvas, [] { ADD_FAILURE() << "nothing was held"; });
    EXPECT_FALSE(hold.holding());
    canvas.moveto(2, 2);
    canvas.lineto(12, 2);
    // From x 2 to 12 the line sets 10 pixels, without its end point.
    EXPECT_EQ(count(), 10);
    support::ScriptedDialogs script;
    script.expect_question("Go on?", mrYes);
    EXPECT_EQ(dialogs().question("Go on?"), mrYes);
}

TEST_F(Held, DialogEndsEveryHoldAndPutsDownWhatEachHeldOldestFirst)
{
    QImage other_image(10, 10, QImage::Format_RGB32);
    Canvas other(other_image);
    std::vector<int> caught_up;
    std::optional<HeldDrawing> outer, inner;
    // The outer catch-up draws a 10-pixel line at y 5, which shows whether drawing works again
    // once the hold has ended.
    outer.emplace(canvas, [&] {
        caught_up.push_back(1);
        // The hold has ended: the catch-up draws.
        canvas.moveto(0, 5);
        canvas.lineto(10, 5);
    });
    inner.emplace(other, [&] { caught_up.push_back(2); });
    canvas.moveto(0, 1);
    canvas.lineto(10, 1);
    EXPECT_EQ(count(), 0);
    {
        support::ScriptedDialogs script;
        script.expect_message("Note");
        dialogs().message("Note");
    }
    // The outer hold was made first, so its catch-up runs first.
    EXPECT_EQ(caught_up, (std::vector<int>{1, 2}));
    EXPECT_FALSE(outer->holding());
    EXPECT_FALSE(inner->holding());
    EXPECT_FALSE(canvas.drop_drawing);
    EXPECT_FALSE(other.drop_drawing);
    // Only the catch-up's line at y 5 is red; the line drawn at y 1 during the hold stays lost.
    EXPECT_EQ(count(), 10);
    // Drawing goes on as it goes; a later dialog catches up nothing more.
    canvas.lineto(10, 20);
    // The pen is at (10,5) after the catch-up, so the line to (10,20) adds 15 pixels: 10 + 15 =
    // 25.
    EXPECT_EQ(count(), 25);
    {
        support::ScriptedDialogs script;
        script.expect_message("Again");
        dialogs().message("Again");
    }
    EXPECT_EQ(caught_up.size(), 2u);
    inner.reset();
    outer.reset();
    EXPECT_FALSE(canvas.drop_drawing);
}

TEST_F(Held, FaultInACatchUpIsLeftToTheOwnersFullDrawing)
{
    bool later_ran = false;
    // The dialog must not let the exception out, and the later catch-up must still run.
    HeldDrawing failing(canvas, [] { throw std::runtime_error("out of range"); });
    HeldDrawing later(canvas, [&] { later_ran = true; });
    support::ScriptedDialogs script;
    script.expect_message("Note");
    EXPECT_NO_THROW(dialogs().message("Note"));
    EXPECT_TRUE(later_ran);
    EXPECT_FALSE(canvas.drop_drawing);
}

} // namespace
