/*
 * Tests the cursor and clipboard helpers of the platform layer under a running Qt application. It
 * covers cursors looked up by name, numbered cursor slots filled by registration, the wait cursor
 * pushed as the application's override cursor, and text and pictures sent through the system
 * clipboard and read back. The tests read and change global state in the platform layer and in Qt:
 * registered slots, the hourglass flag, the override cursor stack and the clipboard.
 */
#include "platform/clipboard.h"
#include "platform/cursors.h"

#include <QApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace platform;

TEST(Cursors, ToolNamesHaveTheirOwnPictures)
{
    // Every name listed must have a picture of its own, which the size check after the loop
    // enforces.
    const char* with_picture[] = {
        "zoomin", "zoomout", "angle_1", "normal", "solve_1", "diff_equation", "diff2_equation", "diff_grad0",
        "area_1", "area_2", "scatter", "delete", "move", "wire", "rotate", "reflect", "enlarge", "stretch",
        "shear", "solve_2", "tangent", "angle_2", "length_1", "length_2", "length_3", "length_4", "chalk",
    };
    std::set<qint64> pictures;
    for (const char* name : with_picture) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(has_cursor_picture(name));
        const QCursor c = cursor_by_name(name);
        EXPECT_EQ(c.shape(), Qt::BitmapCursor);
        const QImage img = c.pixmap().toImage();
        EXPECT_EQ(img.size(), QSize(32, 32));
        // Hashing the raw pixel bytes makes two names that draw the same picture land in one set
        // entry, so the set ends up smaller than the list.
        pictures.insert(qint64(qHashBits(img.constBits(), img.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), std::size(with_picture)); // no two alike
    // Names without a picture, including one that was never defined, fall back to the plain arrow.
    for (const char* name : {"variable", "drag", "move_chalk", "no such cursor"}) {
        EXPECT_FALSE(has_cursor_picture(name));
        EXPECT_EQ(cursor_by_name(name).shape(), Qt::ArrowCursor);
    }
}

TEST(Cursors, SlotsGiveTheRegisteredCursor)
{
    // Slot 30 gets a name that has no picture, so it reads as an arrow; slot 28 is not registered
    // here and also reads as an arrow.
    register_cursor(2, "zoomin");
    register_cursor(30, "drag");
    EXPECT_EQ(cursor(2).shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor(30).shape(), Qt::ArrowCursor);
    EXPECT_EQ(cursor(28).shape(), Qt::ArrowCursor);
}

TEST(Cursors, HourglassOverridesUntilStopped)
{
    ASSERT_FALSE(hourglass_shown());
    set_hourglass(true);
    // Starting twice must still leave an override that a single stop clears, as the checks after
    // set_hourglass(false) require.
    set_hourglass(true); // once only
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    set_hourglass(false);
    EXPECT_FALSE(hourglass_shown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Clipboard, TextAndPicturesRoundTrip)
{
    set_clipboard_text("y = x^2");
    EXPECT_TRUE(clipboard_has_text());
    EXPECT_EQ(clipboard_text(), "y = x^2");
    QImage pic(8, 6, QImage::Format_RGB32);
    pic.fill(Qt::red);
    set_clipboard_picture(pic);
    const QImage back = clipboard_picture();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(8, 6));
    // Masking off the alpha byte compares only red, green and blue, so pure red (0xFF0000) must
    // survive the round trip at an inner pixel.
    EXPECT_EQ(back.pixel(3, 3) & 0xFFFFFF, 0xFF0000u);
}
