/*
 * Tests the base window: the pens, brushes, fonts and two paper canvases made by create; the
 * dotted XOR outlines for rectangles and boxes; text measurement; and the screenshot shortcut.
 * Each test uses a shown window with a 150 x 100 client area. Keys go through QTest with the
 * character a keyboard would give. ScriptedDialogs answers the file dialog and checks the error
 * message that a test expects; one created with no script expects no dialog at all.
 */
#include "plotwindow/tform1.h"

#include "support/recording_canvas.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct Box {
    int left, top, width, height;
};

// An opened base window, drawn on, with a white client area of 150 x 100.
class Tform1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.create();
        form.set_client_size(150, 100);
        form.show();
        // Processing events lets the show take effect before the test draws or sends keys.
        QApplication::processEvents();
    }

    // A key with the text the keyboard gives for it (Shift gives the capital).
    void type(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QString text;
        // Only letters get text, lower case unless Shift is held, so Key_P sends "p" and Shift
        // with Key_P sends "P", the difference the screenshot tests check.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            text = QChar((mods & Qt::ShiftModifier ? 'A' : 'a') + (key - Qt::Key_A));
        QTest::sendKeyEvent(QTest::Click, &form, key, text, mods);
    }

    Tform1 form;
};

} // namespace

TEST_F(Tform1Test, CreationMakesTheSurfacesPensBrushesAndFonts)
{
    ASSERT_TRUE(form.screen_canvas);
    ASSERT_TRUE(form.printer_canvas);
    // The screen surface draws on the window's own canvas, unscaled; the printer surface starts
    // with both scales at 1.
    EXPECT_EQ(form.screen_canvas->canvas, &form.canvas());
    EXPECT_TRUE(form.screen_canvas->screen);
    EXPECT_FALSE(form.printer_canvas->screen);
    EXPECT_EQ(form.printer_canvas->x_scale, 1.0L);
    EXPECT_EQ(form.printer_canvas->y_scale, 1.0L);

    // Colour values keep red in the low byte, as red 0x0000FF and blue 0xFF0000 show; every pen is
    // width 1, solid, copy mode.
    const std::pair<const Pen*, Colour> pens[] = {
        {&form.black_pen, 0x000000}, {&form.green_pen, 0x008000}, {&form.red_pen, 0x0000FF},
        {&form.yellow_pen, 0x00FFFF}, {&form.blue_pen, 0xFF0000}, {&form.purple_pen, 0x800080},
        {&form.aqua_pen, 0xFFFF00}, {&form.fuchsia_pen, 0xFF00FF}, {&form.white_pen, 0xFFFFFF},
        {&form.gray_pen, 0x808080},
    };
    for (auto [pen, colour] : pens)
        EXPECT_EQ(*pen, (Pen{colour, 1, psSolid, pmCopy}));
    EXPECT_EQ(form.white_dot_pen, (Pen{clWhite, 1, psDot, pmCopy}));

    const std::pair<const Brush*, Colour> brushes[] = {
        {&form.white_brush, 0xFFFFFF}, {&form.black_brush, 0x000000}, {&form.yellow_brush, 0x00FFFF},
        {&form.aqua_brush, 0xFFFF00}, {&form.green_brush, 0x008000}, {&form.blue_brush, 0xFF0000},
        {&form.red_brush, 0x0000FF}, {&form.gray_brush, 0x808080}, {&form.teal_brush, 0x808000},
        {&form.purple_brush, 0x800080}, {&form.fuchsia_brush, 0xFF00FF}, {&form.lime_brush, 0x00FF00},
    };
    for (auto [brush, colour] : brushes)
        EXPECT_EQ(*brush, (Brush{colour, bsSolid}));
    EXPECT_EQ(form.clear_brush.style, bsClear);
    EXPECT_EQ(form.symbol_font.name, "symbol");
    EXPECT_EQ(form.wingdings_font.name, "wingdings");
    EXPECT_EQ(form.script_font.name, "script");
    EXPECT_EQ(form.times_font.name, "times new roman");
    EXPECT_FALSE(form.photo_keys);
}

TEST_F(Tform1Test, DottyRectangleTwiceRestoresAndFollowsTheScroll)
{
    // Over noise, a second identical call must restore every pixel, which XOR drawing of the
    // dotted outline gives.
    form.canvas().draw(0, 0, support::noise_image(150, 100, 3));
    const QImage before = form.image().copy();
    form.toggledottyrect(10, 10, 40, 30);
    EXPECT_NE(support::image_difference(before, form.image()), "");
    form.toggledottyrect(10, 10, 40, 30);
    EXPECT_EQ(support::image_difference(before, form.image()), "");

    std::vector<std::string> calls;
    form.canvas().record = &calls;
    form.horz_scroll_position = 5;
    form.vert_scroll_position = 7;
    // With scroll positions 5 and 7, the rectangle at (100, 100) sized 20 x 10 is drawn from (95,
    // 93) to (95 + 20 - 1, 93 + 10 - 1) = (114, 102). The closing moveto 0 0 leaves the pen at the
    // origin.
    form.toggledottyrect(100, 100, 20, 10);
    form.canvas().record = nullptr;
    const std::string pen = " pen=000000,1,dot,xor brush=FFFFFF,solid";
    std::vector<std::string> lines;
    for (const std::string& c : calls)
        if (c.rfind("moveto", 0) == 0 || c.rfind("lineto", 0) == 0)
            lines.push_back(c);
    const std::vector<std::string> expected = {
        "moveto 95 93", "lineto 114 93" + pen, "lineto 114 102" + pen, "lineto 95 102" + pen, "lineto 95 93" + pen,
        "moveto 0 0",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Tform1Test, BoxOutlinesMoveWithTheBox)
{
    const QImage before = form.image().copy();
    Box box{20, 20, 30, 15};
    form.box_makedotty(box);
    // box_movedotty moves the box to (60, 40); erasing only the new outline must restore the
    // image, so the move also removed the old one.
    form.box_movedotty(60, 40, box);
    EXPECT_EQ(box.left, 60);
    EXPECT_EQ(box.top, 40);
    form.box_erasedotty(box);
    EXPECT_EQ(support::image_difference(before, form.image()), "");

    form.canvas().pen = form.green_pen;
    form.canvas().brush = form.clear_brush;
    form.horz_scroll_position = 2;
    // With horizontal scroll 2, the box drawn at left 10 starts at x 8 and ends at 10 + 20 - 1 - 2
    // = 27, with its bottom at 19. The green pen and clear brush are back afterwards.
    form.box_makesolid(form.blue_pen, form.yellow_brush, *form.screen_canvas, Box{10, 10, 20, 10});
    EXPECT_EQ(form.canvas().pixel(8, 10), clBlue);
    EXPECT_EQ(form.canvas().pixel(27, 19), clBlue);
    EXPECT_EQ(form.canvas().pixel(15, 15), clYellow);
    EXPECT_EQ(form.canvas().pen, form.green_pen);
    EXPECT_EQ(form.canvas().brush, form.clear_brush);
}

TEST_F(Tform1Test, TextExtentMeasuresInTheWindowFont)
{
    int w = 0, h = 0;
    // text_extent leaves the given font on the window canvas and measures with it.
    text_extent(w, h, "Hello", form.times_font, form);
    EXPECT_EQ(form.canvas().font, form.times_font);
    EXPECT_EQ(w, form.canvas().text_width(QString("Hello")));
    EXPECT_EQ(h, form.canvas().text_height(QString("Hello")));
    EXPECT_GT(w, 0);
}

TEST_F(Tform1Test, ScreenshotKeySavesTheClientArea)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.bmp");
    form.canvas().set_pixel(149, 99, clRed);
    form.canvas().set_pixel(3, 4, 0x123456);

    support::ScriptedDialogs script;
    script.expect_save_file(path);
    // Ctrl+Alt+X sets photo_keys, then a plain p asks for a .bmp file and saves the whole client
    // area, with the corner pixel and an arbitrary colour unchanged, and clears the flag.
    type(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(form.photo_keys);
    type(Qt::Key_P);
    EXPECT_FALSE(form.photo_keys);
    script.verify();
    ASSERT_EQ(script.file_requests().size(), 1u);
    EXPECT_EQ(script.file_requests()[0].default_ext, ".bmp");
    EXPECT_EQ(script.file_requests()[0].filter, "bitmap files|*.bmp");

    QImage shot(path, "BMP");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(150, 100));
    EXPECT_EQ(from_rgb(shot.pixel(149, 99)), clRed);
    EXPECT_EQ(from_rgb(shot.pixel(3, 4)), 0x123456);
    EXPECT_EQ(from_rgb(shot.pixel(70, 50)), clWhite);
}

TEST_F(Tform1Test, ScreenshotNeedsExactlyCtrlAltThenLowerCaseP)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    };
    // Another key before p clears the flag. Upper case P does not save. Shift with Ctrl+Alt, or
    // Ctrl alone, does not set the flag. p alone does nothing, and no case opens a dialog.
    const Case cases[] = {
        {"other character first", {{Qt::Key_X, Qt::ControlModifier | Qt::AltModifier}, {Qt::Key_Q, {}}, {Qt::Key_P, {}}}},
        {"upper case P", {{Qt::Key_X, Qt::ControlModifier | Qt::AltModifier}, {Qt::Key_P, Qt::ShiftModifier}}},
        {"with Shift too", {{Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier}, {Qt::Key_P, {}}}},
        {"Ctrl only", {{Qt::Key_X, Qt::ControlModifier}, {Qt::Key_P, {}}}},
        {"p alone", {{Qt::Key_P, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.photo_keys = false;
        support::ScriptedDialogs script; // no dialog may appear
        for (auto [key, mods] : c.keys)
            type(key, mods);
        EXPECT_FALSE(form.photo_keys);
    }
}

TEST_F(Tform1Test, CancelledOrFailedScreenshotWritesNothing)
{
    QTemporaryDir dir;
    {
        support::ScriptedDialogs script;
        // An empty path from the dialog counts as cancel and writes no file.
        script.expect_save_file(QString());
        type(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
        type(Qt::Key_P);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A file that cannot be written reaches the platform's default error message.
    const QString bad = dir.filePath("missing/shot.bmp");
    support::ScriptedDialogs script;
    script.expect_save_file(bad).expect_error("Cannot create the picture file: No such file or directory");
    type(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    type(Qt::Key_P);
    script.verify();
    EXPECT_FALSE(QFile::exists(bad));
}
