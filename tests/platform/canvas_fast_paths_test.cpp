// The canvas's direct drawing against its mask path: the same calls on the same picture
// must give the same pixels whichever way they are drawn.
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include "support/recording_canvas.h"

#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Random drawing calls with reproducible coordinates: mostly on and around the picture,
// now and then far outside it (as on a scaled surface) or a single point.
class Scribbler {
public:
    Scribbler(unsigned seed, int width, int height) : rng_(seed), w_(width), h_(height) {}

    QPoint point()
    {
        const int kind = pick(0, 19);
        if (kind == 0)
            return {pick(-2147000000, 2147000000), pick(-2147000000, 2147000000)};
        if (kind == 1)
            return {pick(-40000, 40000), pick(-40000, 40000)};
        return {pick(-15, w_ + 15), pick(-15, h_ + 15)};
    }
    QPoint near(QPoint p) { return {p.x() + pick(-3, 3), p.y() + pick(-3, 3)}; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // One call of every drawing kind a pen applies to.
    void scribble(Canvas& c)
    {
        for (int i = 0; i < 12; ++i) {
            const QPoint a = point();
            c.moveto(a.x(), a.y());
            QPoint b = pick(0, 3) == 0 ? near(a) : point();
            c.lineto(b.x(), b.y());
            for (int k = pick(0, 3); k > 0; --k) { // continued from the pen position
                b = pick(0, 1) == 0 ? near(b) : point();
                c.lineto(b.x(), b.y());
            }
        }
        std::vector<QPoint> path;
        for (int k = pick(2, 9); k > 0; --k)
            path.push_back(pick(0, 2) == 0 && !path.empty() ? near(path.back()) : point());
        c.polyline(path);
        for (int k = 0; k < 4; ++k) {
            const QPoint a = point(), b = pick(0, 1) == 0 ? near(a) : point();
            c.rectangle(a.x(), a.y(), b.x(), b.y());
        }
        const QPoint e = {pick(-10, w_), pick(-10, h_)};
        c.ellipse(e.x(), e.y(), e.x() + pick(1, 40), e.y() + pick(1, 30));
        c.polygon({point(), point(), near(point()), point()});
        const QPoint f = point();
        c.fill_rect(f.x(), f.y(), f.x() + pick(-20, 20), f.y() + pick(-20, 20));
    }

private:
    std::mt19937 rng_;
    int w_, h_;
};

struct Drawn {
    QImage image;
    QRegion reported; // every rectangle on_change was called with
};

Drawn draw(bool direct, const QSize& size, const std::function<void(Canvas&)>& calls)
{
    Bitmap b(size.width(), size.height());
    b.canvas().draw(0, 0, support::noise_image(size.width(), size.height(), 11));
    Drawn d;
    Canvas& c = b.canvas();
    c.direct_paths = direct;
    c.on_change = [&d](const QRect& r) { d.reported += r; };
    calls(c);
    d.image = b.image().copy();
    return d;
}

// The changed pixels of `after` that lie outside the reported region, as "x,y" list.
std::string unreported(const QImage& before, const QImage& after, const QRegion& reported)
{
    std::string s;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !reported.contains(QPoint(x, y)))
                s += std::to_string(x) + "," + std::to_string(y) + " ";
    return s;
}

const char* mode_text(PenMode m) { return m == pmCopy ? "copy" : m == pmXor ? "xor" : "notxor"; }

} // namespace

TEST(CanvasDirectPaths, EveryPenWidthStyleAndModeGivesTheMaskPathsPixels)
{
    const QSize sizes[] = {{97, 61}, {1, 1}, {3, 40}, {40, 2}};
    const PenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame};
    unsigned seed = 1;
    for (const QSize& size : sizes)
        for (int width : {0, 1, 2, 3, 4, 5, 8})
            for (PenStyle style : styles)
                for (PenMode mode : {pmCopy, pmXor, pmNotXor})
                    for (BrushStyle brush : {bsSolid, bsClear}) {
                        ++seed;
                        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " width " +
                                     std::to_string(width) + " style " + std::to_string(style) + " " +
                                     mode_text(mode) + (brush == bsSolid ? " opaque" : " clear") + " seed " +
                                     std::to_string(seed));
                        auto calls = [&](Canvas& c) {
                            c.pen = Pen{0x3A7F11, width, style, mode};
                            c.brush = Brush{0xC01055, brush};
                            Scribbler s(seed, size.width(), size.height());
                            s.scribble(c);
                        };
                        const Drawn masked = draw(false, size, calls);
                        const Drawn direct = draw(true, size, calls);
                        ASSERT_EQ(support::image_difference(masked.image, direct.image), "");
                        const QImage before = support::noise_image(size.width(), size.height(), 11);
                        EXPECT_EQ(unreported(before, direct.image, direct.reported), "");
                    }
}

TEST(CanvasDirectPaths, LongLinesAcrossTheWholePictureMatch)
{
    // Every direction and slope through a larger picture, including exact diagonals and
    // lines whose ends lie far outside on either side.
    const QSize size(640, 400);
    for (int width : {1, 2, 3})
        for (PenMode mode : {pmCopy, pmXor}) {
            SCOPED_TRACE("width " + std::to_string(width) + " " + mode_text(mode));
            auto calls = [&](Canvas& c) {
                c.pen = Pen{clBlue, width, psSolid, mode};
                const int ends[][4] = {
                    {0, 0, 640, 400},        {639, 0, 0, 399},      {-100, 200, 740, 201},
                    {320, -1000, 321, 1400}, {0, 0, 400, 400},      {500, 399, 100, -1},
                    {-2147000000, -5, 2147000000, 405}, {7, -2147000000, 600, 2147000000},
                    {320, 200, 320, 200},    {100, 50, 101, 350},   {600, 390, 10, 389},
                };
                for (const auto& e : ends) {
                    c.moveto(e[0], e[1]);
                    c.lineto(e[2], e[3]);
                }
                for (int a = 0; a < 360; a += 7) {
                    const double t = a * 3.14159265358979 / 180;
                    c.moveto(320, 200);
                    c.lineto(320 + int(700 * std::cos(t)), 200 + int(700 * std::sin(t)));
                }
            };
            EXPECT_EQ(support::image_difference(draw(false, size, calls).image, draw(true, size, calls).image), "");
        }
}

TEST(CanvasDirectPaths, StorageKeptBetweenCallsLeavesNoMarks)
{
    // A large shape first, then smaller ones that keep the canvas's storage: each must
    // draw as it does on a canvas that never drew before.
    const std::function<void(Canvas&)> calls[] = {
        [](Canvas& c) { c.pen = Pen{clRed, 3, psSolid, pmXor}; c.polygon({{-5, -5}, {125, 10}, {60, 95}}); },
        [](Canvas& c) { c.pen = Pen{clNavy, 1, psDot, pmNotXor}; c.polyline({{10, 10}, {60, 70}, {100, 10}, {10, 60}}); },
        [](Canvas& c) { c.pen = Pen{clNavy, 2, psSolid, pmXor}; c.ellipse(30, 20, 50, 40); },
        [](Canvas& c) { c.pen = Pen{clTeal, 4, psSolid, pmNotXor}; c.rectangle(5, 5, 115, 85); },
        [](Canvas& c) { c.pen = Pen{clBlack, 1, psSolid, pmXor}; c.polyline({{0, 45}, {119, 45}, {60, 0}, {60, 89}}); },
    };
    Bitmap kept(120, 90), fresh(120, 90);
    kept.canvas().draw(0, 0, support::noise_image(120, 90, 5));
    fresh.canvas().draw(0, 0, support::noise_image(120, 90, 5));
    kept.canvas().brush = Brush{clLime, bsSolid};
    for (const auto& call : calls) {
        call(kept.canvas());
        Canvas once(fresh.image());
        once.brush = Brush{clLime, bsSolid};
        call(once);
        ASSERT_EQ(support::image_difference(fresh.image(), kept.image()), "");
    }
}

TEST(CanvasDirectPaths, ThickLinesAlongRowsAndColumnsMatch)
{
    // Strokes along a row or a column are found by whole-number arithmetic: every width,
    // both directions, ends inside, on the edges, far outside and at the extremes.
    const QSize size(90, 70);
    const int ends[][4] = {
        {10, 20, 60, 20},   {60, 20, 10, 20},   {30, 5, 30, 50},    {30, 50, 30, 5},
        {40, 40, 40, 40},   {40, 40, 41, 40},   {40, 40, 40, 41},   {-30, 0, 200, 0},
        {0, -30, 0, 200},   {89, 10, 89, 60},   {5, 69, 80, 69},    {-5, 35, 3, 35},
        {86, 35, 120, 35},  {45, -9, 45, 2},    {45, 67, 45, 90},   {-2147000000, 33, 2147000000, 33},
        {17, -2147000000, 17, 2147000000},      {-40000, 71, 40000, 71}, {91, -40000, 91, 40000},
    };
    for (int width : {2, 3, 4, 5, 6, 7, 8, 9, 12})
        for (PenMode mode : {pmCopy, pmXor, pmNotXor}) {
            SCOPED_TRACE("width " + std::to_string(width) + " " + mode_text(mode));
            auto calls = [&](Canvas& c) {
                c.pen = Pen{0x1F60A0, width, psSolid, mode};
                c.brush = Brush{clYellow, bsClear};
                for (const auto& e : ends) {
                    c.moveto(e[0], e[1]);
                    c.lineto(e[2], e[3]);
                }
                // A staircase of single steps, as a polyline and as separate lines.
                std::vector<QPoint> steps;
                for (int k = 0; k < 12; ++k)
                    steps.push_back({20 + (k + 1) / 2 * 3, 10 + k / 2 * 4});
                c.polyline(steps);
                c.rectangle(12, 8, 70, 55);
                c.brush.style = bsSolid;
                c.rectangle(50, 30, 85, 66);
            };
            EXPECT_EQ(support::image_difference(draw(false, size, calls).image, draw(true, size, calls).image), "");
        }
}

TEST(CanvasDirectPaths, ThickSlantedLinesMatch)
{
    // Thick strokes at every slope, each row found as one run: short and long, steep and
    // nearly flat, ends inside, on the edges and far outside, in polylines (as arcs are
    // drawn) and alone, up to and past the coordinates where runs are used.
    const QSize size(160, 110);
    std::mt19937 rng(48);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int width : {2, 3, 4, 5, 6, 7, 9, 10, 13, 16, 25})
        for (PenMode mode : {pmCopy, pmXor}) {
            SCOPED_TRACE("width " + std::to_string(width) + " " + mode_text(mode));
            std::vector<std::vector<QPoint>> paths;
            for (int k = 0; k < 60; ++k) {
                const QPoint a(pick(-40, 200), pick(-40, 150));
                QPoint b;
                switch (k % 6) {
                case 0: b = a + QPoint(pick(-4, 4), pick(-4, 4)); break;               // short
                case 1: b = a + QPoint(pick(-300, 300), pick(-2, 2)); break;           // nearly flat
                case 2: b = a + QPoint(pick(-2, 2), pick(-300, 300)); break;           // nearly upright
                case 3: b = a + QPoint(pick(-1 << 20, 1 << 20), pick(-1 << 20, 1 << 20)); break;
                case 4: b = a + QPoint(pick(-40, 40), pick(-40, 40)); break;
                default: {
                    const int d = pick(-90, 90);
                    b = a + QPoint(d, pick(0, 1) == 0 ? d : -d); // diagonals
                }
                }
                paths.push_back({a, b});
            }
            // Arcs: many short steps around a circle.
            std::vector<QPoint> arc;
            for (int s = 0; s <= 40; ++s)
                arc.push_back({80 + int(std::lround(45 * std::cos(s * 0.12))), 55 + int(std::lround(45 * std::sin(s * 0.12)))});
            auto calls = [&](Canvas& c) {
                c.pen = Pen{0x2050E0, width, psSolid, mode};
                c.brush = Brush{clYellow, bsClear};
                for (const auto& p : paths) {
                    c.moveto(p[0].x(), p[0].y());
                    c.lineto(p[1].x(), p[1].y());
                }
                c.polyline(arc);
                const int m = 1 << 20; // the first coordinate past those drawn by runs
                c.moveto(-(m - 1), -(m - 1) + 40); // the largest ends drawn by runs
                c.lineto(m - 41, m - 1);
                c.moveto(-m, -m - 20); // and just beyond them
                c.lineto(m, m - 20);
            };
            EXPECT_EQ(support::image_difference(draw(false, size, calls).image, draw(true, size, calls).image), "");
        }
}
