// Thin solid lines with an end on or just beyond the edge of the picture: the direct path
// sets the mask path's pixels, nothing beyond the edge, and reports exactly the rectangle of
// the pixels it set.
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include "support/recording_canvas.h"

#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int width = 23, height = 17;

struct Drawn {
    QImage image;
    QRegion reported;
};

Drawn line(bool direct, QPoint from, QPoint to)
{
    Bitmap b(width, height);
    Canvas& c = b.canvas();
    c.brush = Brush{clWhite, bsSolid};
    c.fill_rect(0, 0, width, height);
    Drawn d;
    c.direct_paths = direct;
    c.pen = Pen{clBlack, 1, psSolid, pmCopy};
    c.on_change = [&d](const QRect& r) { d.reported += r; };
    c.moveto(from.x(), from.y());
    c.lineto(to.x(), to.y());
    d.image = b.image().copy();
    return d;
}

QRect bounds_of_ink(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (from_rgb(image.pixel(x, y)) != clWhite)
                r |= QRect(x, y, 1, 1);
    return r;
}

std::string text(QPoint p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

} // namespace

TEST(CanvasLineEdges, EndsOnAndJustBeyondEveryEdge)
{
    // Points on each edge, one pixel beyond it, and inside, as either end of a line.
    const std::vector<QPoint> ends = {
        {0, 0},          {width - 1, 0},  {0, height - 1}, {width - 1, height - 1},
        {-1, 5},         {width, 5},      {7, -1},         {7, height},
        {width, height}, {-1, -1},        {width, 0},      {0, height},
        {11, 8},         {3, 14},         {width - 2, 1},  {width - 1, 9},
    };
    for (const QPoint from : ends)
        for (const QPoint to : ends) {
            SCOPED_TRACE(text(from) + " to " + text(to));
            const Drawn masked = line(false, from, to);
            const Drawn direct = line(true, from, to);
            ASSERT_EQ(support::image_difference(masked.image, direct.image), "");
            const QRect ink = bounds_of_ink(direct.image);
            EXPECT_EQ(direct.reported.boundingRect(), ink);
        }
}
