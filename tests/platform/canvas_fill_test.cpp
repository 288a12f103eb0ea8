#include "platform/bitmap.h"
#include "platform/canvas.h"

#include "support/recording_canvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// fill_rect against the pixels it is to set, for white and other colours, over whole rows
// and parts of rows, on noise so that a pixel left out or set twice shows.
TEST(CanvasFill, SetsExactlyTheBrushColourOverItsRectangle)
{
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {0, 0, 50, 30},   // the whole picture
        {0, 7, 50, 9},    // whole rows
        {-5, 28, 60, 40}, // whole rows beyond the picture, clipped
        {1, 0, 50, 30},   // all rows, not whole
        {0, 3, 49, 4},    // one row, short of the right edge
        {10, 10, 3, 2},   // corners given the other way round
        {5, 5, 5, 20},    // no width
    };
    for (const Colour colour : {clWhite, 0xFFFFFE, clBlack, 0x3A7F11}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(colour) + " at " + std::to_string(c.x1) + "," + std::to_string(c.y1) + " " +
                         std::to_string(c.x2) + "," + std::to_string(c.y2));
            Bitmap b(50, 30);
            const QImage noise = support::noise_image(50, 30, 3);
            b.canvas().draw(0, 0, noise);
            QRect reported;
            b.canvas().on_change = [&](const QRect& r) { reported |= r; };
            b.canvas().brush = Brush{colour, bsSolid};
            b.canvas().fill_rect(c.x1, c.y1, c.x2, c.y2);
            QImage expected = noise.convertToFormat(QImage::Format_RGB32);
            const QRect area = QRect(QPoint(std::min(c.x1, c.x2), std::min(c.y1, c.y2)),
                                     QPoint(std::max(c.x1, c.x2) - 1, std::max(c.y1, c.y2) - 1))
                                   .intersected(expected.rect());
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    expected.setPixel(x, y, to_rgb(colour));
            EXPECT_EQ(support::image_difference(b.image(), expected), "");
            if (area.isEmpty())
                EXPECT_TRUE(reported.isEmpty());
            else
                EXPECT_EQ(reported, area);
        }
    }
}

} // namespace
