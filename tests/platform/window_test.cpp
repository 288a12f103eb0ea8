/*
 * A Window's canvas draws on a client image that is kept between paints and follows every client
 * resize. The handlers it calls get Delphi-style arguments: buttons, shift-state bits, virtual key
 * codes and characters. Drawing gathers rectangles into one screen update per event-loop turn, and
 * flush() shows them at once. Drawing can also be dropped until the first show, which then paints
 * in full. LogWindow records each handler call as text. PaintCounter gathers the paint events of
 * the client widget. drawing_calls() lists every canvas drawing call, so one case runs through all
 * of them.
 */
#include "platform/window.h"

#include "platform/bitmap.h"
#include "platform/text_run.h"

#include "support/recording_canvas.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// Records its handler calls.
class LogWindow : public Window {
public:
    std::vector<std::string> log;
    void FormCreate() override { log.push_back("create"); }
    // The 10×10 red square shows that a paint ran and drew on the client image.
    void FormPaint() override
    {
        log.push_back("paint");
        canvas().brush.colour = clRed;
        canvas().fill_rect(0, 0, 10, 10);
    }
    // The log holds the client size as it is when the handler runs.
    void FormResize() override { log.push_back("resize " + std::to_string(client_width()) + "x" + std::to_string(client_height())); }
    void FormMouseDown(MouseButton b, ShiftState s, int x, int y) override { log.push_back("down " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y)); }
    void FormMouseMove(ShiftState s, int x, int y) override { log.push_back("move " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y)); }
    void FormMouseUp(MouseButton b, ShiftState s, int x, int y) override { log.push_back("up " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y)); }
    void FormKeyDown(int& key, ShiftState s) override { log.push_back("keydown " + std::to_string(key) + " " + std::to_string(s)); }
    void FormKeyPress(QChar& key) override { log.push_back("keypress " + std::to_string(key.unicode())); }
};

} // namespace

TEST(Window, CanvasIsThePersistentClientImage)
{
    LogWindow w;
    w.create();
    w.create();
    w.set_client_size(120, 80);
    EXPECT_EQ(w.image().size(), QSize(120, 80));
    w.show();
    QApplication::processEvents();
    ASSERT_GE(w.log.size(), 2u);
    EXPECT_EQ(w.log[0], "create");
    EXPECT_EQ(w.log.back(), "paint");
    // The red square from FormPaint is in the client image after the first show.
    EXPECT_EQ(w.canvas().pixel(5, 5), clRed);

    // Drawing outside any paint shows on the screen copy.
    w.canvas().set_pixel(50, 40, clBlue);
    w.flush();
    const QImage shown = w.client()->grab().toImage();
    EXPECT_EQ(from_rgb(shown.pixel(50, 40)), clBlue);

    // A resize keeps the picture; new parts are white until the window paints them.
    w.log.clear();
    w.set_client_size(160, 90);
    EXPECT_EQ(w.image().size(), QSize(160, 90));
    EXPECT_EQ(w.canvas().pixel(50, 40), clBlue);
    // The client grew from 120×80 to 160×90, so (150,85) is new and white.
    EXPECT_EQ(w.canvas().pixel(150, 85), clWhite);
    ASSERT_FALSE(w.log.empty());
    EXPECT_EQ(w.log[0], "resize 160x90");
    QApplication::processEvents();
    // The paint that the resize asked for runs on the next event-loop turn.
    EXPECT_EQ(w.log.back(), "paint");
}

TEST(Window, ImageFollowsTheClientSizeThroughEveryResize)
{
    // Sizes passed through while the window is built, before anything draws on it.
    LogWindow w;
    w.set_client_size(50, 30);
    w.set_client_size(70, 40);
    Canvas& c = w.canvas();
    ASSERT_EQ(c.image().size(), QSize(70, 40));
    QImage white(70, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    // Resizes before anything draws leave the image all white at the last size.
    EXPECT_EQ(support::image_difference(c.image(), white), "");

    // Shrinking and growing keep the top-left pixels; the new parts are white.
    c.draw(0, 0, support::noise_image(70, 40, 3));
    const QImage drawn = c.image().copy();
    // The sizes shrink, grow, shrink to nothing and grow again, so the last 25×35 image is white
    // past the 0×0 step.
    const QSize sizes[] = {{30, 20}, {60, 50}, {60, 10}, {90, 10}, {0, 0}, {25, 35}};
    QImage expected = drawn;
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        QImage next(size, QImage::Format_RGB32);
        next.fill(Qt::white);
        // The expected image keeps the overlap of the previous one. For example, going from 30×20
        // to 60×50 keeps the 30×20 corner of noise and makes the rest white.
        for (int y = 0; y < std::min(size.height(), expected.height()); ++y)
            for (int x = 0; x < std::min(size.width(), expected.width()); ++x)
                next.setPixel(x, y, expected.pixel(x, y));
        expected = next;
        w.set_client_size(size.width(), size.height());
        ASSERT_EQ(w.image().size(), size);
        EXPECT_EQ(support::image_difference(w.image(), expected), "");
    }
}

TEST(Window, ImageIsMadeAtTheSizeTheCanvasIsFirstUsedAt)
{
    // A canvas kept from creation, as the plot windows keep theirs, draws on the image
    // of the window's size at the time, however often it was resized before.
    LogWindow w;
    w.set_client_size(50, 30);
    w.create();
    Canvas& kept = w.canvas();
    w.set_client_size(70, 40);
    w.set_client_size(90, 60);
    // The 50×30 set before create() is not logged; only resizes after it reach FormResize.
    EXPECT_EQ(w.log, (std::vector<std::string>{"create", "resize 70x40", "resize 90x60"}));
    kept.brush = Brush{clBlue, bsSolid};
    // The arguments are the left, top, right and bottom edges. The fill covers 80 to 89 and 50 to
    // 59, all inside the 90×60 image.
    kept.fill_rect(80, 50, 90, 60);
    ASSERT_EQ(w.image().size(), QSize(90, 60));
    EXPECT_EQ(kept.pixel(89, 59), clBlue);
    EXPECT_EQ(kept.pixel(79, 49), clWhite);

    // Reading or measuring makes the image too.
    LogWindow fresh;
    fresh.set_client_size(30, 20);
    // Asking the width makes the image at the window's current size, just as drawing does.
    EXPECT_EQ(fresh.canvas().width(), 30);
    EXPECT_EQ(fresh.canvas().pixel(29, 19), clWhite);
}

TEST(Window, QueuedPaintOfAWindowNotYetShownClearsItsWholeClientArea)
{
    LogWindow w;
    w.set_client_size(40, 30);
    w.colour = clYellow;
    // The window is not shown yet. The queued paint fills the whole client with the window's
    // colour, then FormPaint draws its red square over the corner.
    w.invalidate();
    QApplication::processEvents();
    ASSERT_EQ(w.log, std::vector<std::string>{"paint"});
    EXPECT_EQ(w.canvas().pixel(5, 5), clRed);
    EXPECT_EQ(w.canvas().pixel(39, 29), clYellow);
    EXPECT_EQ(w.canvas().pixel(20, 0), clYellow);
}

TEST(Window, MouseHandlersGetButtonShiftAndClientPosition)
{
    LogWindow w;
    w.create();
    w.set_client_size(100, 100);
    w.show();
    QApplication::processEvents();
    w.log.clear();
    QTest::mousePress(w.client(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseMove(w.client(), QPoint(30, 40));
    QTest::mouseRelease(w.client(), Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    QTest::mousePress(w.client(), Qt::RightButton, Qt::ControlModifier, QPoint(5, 6));
    QTest::mouseRelease(w.client(), Qt::RightButton, Qt::ControlModifier, QPoint(5, 6));
    // Buttons log as left 0 and right 1. The shift bits are 1 for shift, 2 for alt, 4 for control,
    // 8 for the left button and 16 for the right. Worked through: 9 is shift plus left held; the
    // move gives 8 because it carries no modifier; the release gives 1 because the button is no
    // longer held; 20 is control plus right.
    const std::vector<std::string> expected = {
        "down 0 9 10,20", "move 8 30,40", "up 0 1 30,40", "down 1 20 5,6", "up 1 4 5,6",
    };
    EXPECT_EQ(w.log, expected);
}

TEST(Window, KeysGiveVirtualCodesExactModifiersAndCharacters)
{
    LogWindow w;
    w.create();
    w.show();
    QApplication::processEvents();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text; // what the system gives as the event's text
        std::vector<std::string> expected;
    };
    // Key-down gets the virtual code (P 80, X 88, Left 37, Return 13) and the exact modifiers.
    // Key-press gets the character, and there is none when alt is held or the key has no text.
    const Case cases[] = {
        {Qt::Key_P, Qt::NoModifier, "p", {"keydown 80 0", "keypress 112"}},
        {Qt::Key_P, Qt::ShiftModifier, "P", {"keydown 80 1", "keypress 80"}},
        {Qt::Key_P, Qt::ControlModifier, "\x10", {"keydown 80 4", "keypress 16"}},
        {Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, "\x18", {"keydown 88 6"}},
        {Qt::Key_X, Qt::AltModifier, "x", {"keydown 88 2"}},
        {Qt::Key_Left, Qt::NoModifier, "", {"keydown 37 0"}},
        {Qt::Key_Return, Qt::NoModifier, "\r", {"keydown 13 0", "keypress 13"}},
    };
    for (const Case& c : cases) {
        w.log.clear();
        // The event goes to the window itself, not to its client widget.
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
        QApplication::sendEvent(&w, &press);
        EXPECT_EQ(w.log, c.expected) << c.key;
    }
}

TEST(Window, ChildControlsSitAtClientPositions)
{
    Window w;
    w.create();
    w.set_client_size(200, 100);
    auto* edit = new QLineEdit(w.client());
    edit->setGeometry(20, 30, 80, 20);
    w.show();
    QApplication::processEvents();
    // Controls placed on client() sit at client coordinates.
    EXPECT_EQ(edit->mapTo(w.client(), QPoint(0, 0)), QPoint(20, 30));
}

namespace {

// Counts the paint events of a widget and gathers their regions.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        // Returning false lets the widget still handle its paint.
        return false;
    }
};

// Runs the event loop until the widget has painted, then a little longer for any paint
// that would follow.
void settle(const PaintCounter& counter)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000));
    // The extra 50 ms gives any second paint time to arrive, so the counts below catch one.
    QTest::qWait(50);
}

} // namespace

TEST(Window, DrawingAsksForOneScreenUpdatePerTurn)
{
    LogWindow w;
    w.create();
    w.set_client_size(300, 200);
    w.show();
    // Waiting for exposure and a little more keeps the paints of the show out of the count, which
    // starts after this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(50);
    PaintCounter counter;
    w.client()->installEventFilter(&counter);

    // Many calls in one turn: one paint covering all of them; far apart parts stay apart.
    Canvas& c = w.canvas();
    c.pen = Pen{clBlue, 1, psSolid, pmCopy};
    // The 200 lines cover columns 10 to 59 four times over.
    for (int i = 0; i < 200; ++i) {
        c.moveto(10 + i % 50, 10);
        c.lineto(10 + i % 50, 40);
    }
    c.set_pixel(290, 190, clRed);
    ASSERT_FALSE(w.pending_update().empty());
    // The update is only asked for; no paint happens until the event loop turns.
    EXPECT_EQ(counter.paints, 0);
    settle(counter);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(counter.painted.contains(QRect(10, 10, 50, 30)));
    EXPECT_TRUE(counter.painted.contains(QPoint(290, 190)));
    // The point between the two drawn parts is not painted, so they were not joined into their
    // bounds.
    EXPECT_FALSE(counter.painted.contains(QPoint(150, 100)));
    EXPECT_TRUE(w.pending_update().empty());
    const QImage shown = w.client()->grab().toImage();
    EXPECT_EQ(from_rgb(shown.pixel(30, 20)), clBlue);
    EXPECT_EQ(from_rgb(shown.pixel(290, 190)), clRed);

    // Many separate parts: merged into a few rectangles, still one paint.
    counter.paints = 0;
    counter.painted = QRegion();
    for (int i = 0; i < 20; ++i)
        c.set_pixel(5 + 14 * i, 100 + (i % 2) * 50, clGreen);
    // The 20 scattered pixels end up in at most 8 rectangles.
    EXPECT_LE(w.pending_update().size(), 8u);
    settle(counter);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(counter.painted.contains(QPoint(5 + 14 * 19, 150)));
    EXPECT_TRUE(counter.painted.contains(QPoint(5, 100)));

    // flush() shows the drawing at once, and nothing is asked for again afterwards.
    counter.paints = 0;
    c.set_pixel(100, 100, clBlack);
    w.flush();
    // flush() paints before it returns, and the later wait shows no second paint follows.
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(w.pending_update().empty());
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, 1);

    // It repaints the rectangles drawn on, not their bounds, and shows them.
    counter.paints = 0;
    counter.painted = QRegion();
    c.set_pixel(10, 10, clRed);
    c.set_pixel(280, 180, clBlue);
    w.flush();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(counter.painted.contains(QPoint(10, 10)));
    EXPECT_TRUE(counter.painted.contains(QPoint(280, 180)));
    EXPECT_FALSE(counter.painted.contains(QPoint(150, 100)));
    const QImage flushed = w.client()->grab().toImage();
    EXPECT_EQ(from_rgb(flushed.pixel(10, 10)), clRed);
    EXPECT_EQ(from_rgb(flushed.pixel(280, 180)), clBlue);

    // Drawing whose rectangles already went to an update not yet painted is
    // repainted by the next flush too.
    counter.paints = 0;
    counter.painted = QRegion();
    c.set_pixel(20, 20, clGreen);
    // Delivering the queued call hands the first pixel's rectangle to an update before the second
    // pixel is drawn. The flush must still repaint both.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // the update is asked for
    c.set_pixel(270, 170, clGreen);
    w.flush();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(counter.painted.contains(QPoint(20, 20)));
    EXPECT_TRUE(counter.painted.contains(QPoint(270, 170)));
    w.client()->removeEventFilter(&counter);
}

namespace {

// Every drawing call of the canvas, by name.
const std::vector<std::pair<std::string, std::function<void(Canvas&)>>>& drawing_calls()
{
    // Each call draws something different from a yellow ground with a red pen, which the case
    // below checks before relying on it.
    static const std::vector<std::pair<std::string, std::function<void(Canvas&)>>> calls = {
        {"lineto", [](Canvas& c) { c.moveto(2, 3); c.lineto(37, 21); }},
        {"polyline", [](Canvas& c) { c.polyline({{1, 1}, {30, 5}, {8, 25}}); }},
        {"rectangle", [](Canvas& c) { c.rectangle(4, 4, 30, 20); }},
        {"ellipse", [](Canvas& c) { c.ellipse(3, 2, 33, 26); }},
        {"polygon", [](Canvas& c) { c.polygon({{2, 2}, {35, 8}, {12, 27}}); }},
        {"fill_rect", [](Canvas& c) { c.brush = Brush{clBlue, bsSolid}; c.fill_rect(5, 5, 25, 18); }},
        {"textout", [](Canvas& c) { c.textout(3, 4, QString("y=x")); }},
        {"textout of a run", [](Canvas& c) { c.textout(6, 2, TextRun(c.font, "sin")); }},
        {"set_pixel", [](Canvas& c) { c.set_pixel(9, 9, clBlue); }},
        {"dots", [](Canvas& c) {
             DotRun dots(c);
             for (int x = 3; x < 30; ++x)
                 dots.dot(x, 12, clGreen);
         }},
        {"copy_rect", [](Canvas& c) {
             Bitmap other(10, 10);
             other.canvas().brush = Brush{clBlue, bsSolid};
             other.canvas().fill_rect(0, 0, 10, 10);
             c.copy_rect(QRect(4, 4, 10, 10), other.canvas(), QRect(0, 0, 10, 10));
         }},
        {"draw", [](Canvas& c) {
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(Qt::blue);
             c.draw(5, 6, picture);
         }},
    };
    return calls;
}

} // namespace

// Before its first show a window may drop its drawing: every drawing call
// leaves the image as it is and moves the pen as it would; the first show
// then paints the window in full before it returns, and drawing draws again.
TEST(Window, DrawingDroppedUntilShownIsPaintedInFullAtTheFirstShow)
{
    // Each call runs on a fresh window, so no earlier drop or show carries over.
    for (const auto& [name, call] : drawing_calls()) {
        SCOPED_TRACE(name);
        LogWindow w;
        w.set_client_size(40, 30);
        w.canvas().pen = Pen{clRed, 1, psSolid, pmCopy};
        w.canvas().brush = Brush{clYellow, bsSolid};
        w.canvas().fill_rect(0, 0, 40, 30);
        const QImage before = w.image().copy();
        Bitmap drawing(40, 30);
        drawing.canvas().pen = w.canvas().pen;
        drawing.canvas().brush = w.canvas().brush;
        drawing.canvas().fill_rect(0, 0, 40, 30);
        call(drawing.canvas());
        // This guards against a call that would pass only because it draws nothing.
        ASSERT_NE(drawing.image(), before) << "the call draws nothing";

        w.drop_drawing_until_shown();
        call(w.canvas());
        EXPECT_EQ(w.image(), before);
        // The dropped call moves the pen just as it would on the drawing bitmap.
        EXPECT_EQ(w.canvas().pen_pos(), drawing.canvas().pen_pos());
        EXPECT_TRUE(w.log.empty());

        w.show();
        // The show paints before it returns, and it paints only once.
        EXPECT_EQ(w.log, std::vector<std::string>{"paint"});
        EXPECT_EQ(w.canvas().pixel(5, 5), clRed);
        // The full paint clears the client to white, so the yellow fill made before the drop is
        // gone too.
        EXPECT_EQ(w.canvas().pixel(39, 29), clWhite);
        QApplication::processEvents();
        EXPECT_EQ(w.log, std::vector<std::string>{"paint"});
        call(w.canvas());
        EXPECT_NE(w.image(), before) << "drawing after the show";
    }
    // A window once shown draws on.
    LogWindow shown;
    shown.set_client_size(40, 30);
    shown.show();
    QApplication::processEvents();
    shown.hide();
    // Once a window has been shown, asking to drop drawing does nothing, even after hide().
    shown.drop_drawing_until_shown();
    shown.canvas().brush = Brush{clBlue, bsSolid};
    shown.canvas().fill_rect(20, 20, 30, 30);
    EXPECT_EQ(shown.canvas().pixel(25, 25), clBlue);
}
