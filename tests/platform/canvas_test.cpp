/*
 * Exercises the canvas's drawing calls, pixel access, dot runs, block copies, call recording, font
 * mapping, text placement and measuring, and bitmap saving and resizing. Each test builds its own
 * Bitmap, which starts all white with a black pen and a white solid brush, as the checks on
 * untouched pixels and the recorded brush show. Most checks count inked pixels or colours against
 * numbers worked out from the calls' rule that right, bottom and end pixels are left out. The XOR
 * checks compare against a copy taken before drawing, and the copy and text checks compare against
 * what QPainter and QFontMetrics give for the same input.
 */
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

#include "support/recording_canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

using namespace platform;

namespace {

// Collects every pixel that differs from the background as an (x, y) pair, so tests can count
// pixels and ask for single ones without caring about order; the default background is white, the
// colour of a fresh bitmap.
std::set<std::pair<int, int>> drawn(const QImage& img, Colour background = clWhite)
{
    std::set<std::pair<int, int>> s;
    for (const QPoint& p : support::pixels_not(img, background))
        s.insert({p.x(), p.y()});
    return s;
}

struct LineCase {
    QPoint from, to;
    // Number of inked pixels: the larger of the x and y distances, since the end pixel is left
    // out; for 30,5 to 5,17 that is max(25, 12) = 25.
    int expected_count;
};

} // namespace

TEST(CanvasLine, LeavesOutTheEndPixel)
{
    // Both directions of each horizontal and vertical case show that leaving out the end does not
    // depend on which way the line runs; the last case has no length and so sets nothing.
    const LineCase cases[] = {
        {{10, 10}, {20, 10}, 10}, {{20, 10}, {10, 10}, 10}, {{10, 10}, {10, 25}, 15},
        {{10, 25}, {10, 10}, 15}, {{10, 10}, {20, 20}, 10}, {{30, 5}, {5, 17}, 25},
        {{7, 7}, {7, 7}, 0},
    };
    for (const LineCase& c : cases) {
        Bitmap b(40, 40);
        b.canvas().moveto(c.from.x(), c.from.y());
        b.canvas().lineto(c.to.x(), c.to.y());
        const auto px = drawn(b.image());
        SCOPED_TRACE(support::pixel_map(b.image(), b.image().rect()));
        EXPECT_EQ(int(px.size()), c.expected_count);
        // The end is never inked and the start is inked whenever anything is; pen_pos moves to the
        // end even when nothing was drawn.
        EXPECT_FALSE(px.count({c.to.x(), c.to.y()}));
        if (c.expected_count > 0) {
            EXPECT_TRUE(px.count({c.from.x(), c.from.y()}));
        }
        EXPECT_EQ(b.canvas().pen_pos(), c.to);
    }
}

TEST(CanvasLine, PolylineJoinsWithoutGapsAndPenPositionCarriesOver)
{
    Bitmap b(40, 40);
    Canvas& c = b.canvas();
    c.moveto(5, 5);
    c.lineto(15, 5);
    // This segment inks the corner at 15,5 that the first one left out, so the path has no gap and
    // no pixel drawn twice.
    c.lineto(15, 15); // starts where the last one stopped
    EXPECT_EQ(c.pixel(14, 5), clBlack);
    EXPECT_EQ(c.pixel(15, 5), clBlack);
    EXPECT_EQ(c.pixel(15, 14), clBlack);
    EXPECT_EQ(c.pixel(15, 15), clWhite);
    // Ten pixels, 5..14 along row 5, plus ten, 5..14 down column 15, make 20.
    EXPECT_EQ(int(drawn(b.image()).size()), 20);
}

TEST(CanvasLine, HugeCoordinatesAreClippedExactly)
{
    Bitmap b(50, 30);
    Canvas& c = b.canvas();
    // The two ends are 4294000000 apart, more than an int holds, yet exactly the 50 pixels of row
    // 12 must be set.
    c.moveto(-2147000000, 12);
    c.lineto(2147000000, 12);
    EXPECT_EQ(support::count_colour(b.image(), clBlack, QRect(0, 12, 50, 1)), 50);
    EXPECT_EQ(int(drawn(b.image()).size()), 50);
    // A steep line far outside leaves the picture alone.
    c.moveto(-2147000000, -2147000000);
    // The line's x stays near -2146000000 for its whole length, so the count stays at the 50 of
    // the first line.
    c.lineto(-2146000000, 2147000000);
    EXPECT_EQ(int(drawn(b.image()).size()), 50);
}

TEST(CanvasLine, ThickPenDrawsAStrokeOfItsWidth)
{
    for (int w : {2, 3, 4, 5}) {
        Bitmap b(60, 40);
        Canvas& c = b.canvas();
        c.pen.width = w;
        c.moveto(10, 20);
        c.lineto(50, 20);
        SCOPED_TRACE(w);
        // Column 30 lies mid-stroke, so it crosses the stroke across its width and holds exactly w
        // pen pixels.
        EXPECT_EQ(support::count_colour(b.image(), clBlack, QRect(30, 0, 1, 40)), w);
        // Unlike the one-pixel line, a thick stroke inks its end pixel.
        EXPECT_EQ(c.pixel(50, 20), clBlack); // round end, end included
    }
}

TEST(CanvasLine, DottedPenFillsGapsOnlyWithAnOpaqueBackground)
{
    for (bool opaque : {true, false}) {
        Bitmap b(40, 10);
        // Uses the default white solid brush, so the gaps tell red brush pixels from untouched
        // ones.
        b.canvas().fill_rect(0, 0, 40, 10); // white
        Canvas& c = b.canvas();
        c.pen = Pen{clBlack, 1, psDot, pmCopy};
        c.brush = Brush{clRed, opaque ? bsSolid : bsClear};
        c.moveto(0, 5);
        c.lineto(30, 5);
        std::string row;
        for (int x = 0; x < 31; ++x)
            row += c.pixel(x, 5) == clBlack ? '#' : c.pixel(x, 5) == clRed ? 'r' : '.';
        // The dot pattern is three pixels on and three off; with a solid brush the gaps take the
        // brush colour, and pixel 30, the line's end, stays white in both cases.
        EXPECT_EQ(row, opaque ? "###rrr###rrr###rrr###rrr###rrr." : "###...###...###...###...###....");
    }
}

TEST(CanvasRectangle, LeavesOutRightAndBottomEdges)
{
    Bitmap b(30, 30);
    Canvas& c = b.canvas();
    c.pen.colour = clBlue;
    c.brush.colour = clRed;
    // Covers x 5..14 and y 6..11: a 10 by 6 frame.
    c.rectangle(5, 6, 15, 12);
    EXPECT_EQ(c.pixel(5, 6), clBlue);
    EXPECT_EQ(c.pixel(14, 11), clBlue);
    EXPECT_EQ(c.pixel(15, 11), clWhite);
    EXPECT_EQ(c.pixel(14, 12), clWhite);
    EXPECT_EQ(c.pixel(6, 7), clRed);
    // The frame is two rows of 10 plus two columns of the 4 rows between them, and the inside is 8
    // by 4.
    EXPECT_EQ(support::count_colour(b.image(), clBlue), 2 * 10 + 2 * 4);
    EXPECT_EQ(support::count_colour(b.image(), clRed), 8 * 4);

    c.brush.style = bsClear;
    c.pen.colour = clGreen;
    // A 5 by 5 frame: 2*5 + 2*3 = 16 pen pixels, with the clear brush leaving the middle white.
    c.rectangle(20, 20, 25, 25);
    EXPECT_EQ(support::count_colour(b.image(), clGreen), 16);
    EXPECT_EQ(c.pixel(22, 22), clWhite);
}

TEST(CanvasRectangle, FillRectIsCopyModeWithTheBrush)
{
    Bitmap b(20, 20);
    Canvas& c = b.canvas();
    // The XOR pen mode must not reach fill_rect, which copies the brush colour.
    c.pen.mode = pmXor;
    c.brush.colour = clYellow;
    c.fill_rect(2, 3, 7, 9);
    // x 2..6 by y 3..8, so 5 * 6 pixels; 7,8 lies beyond the right edge.
    EXPECT_EQ(support::count_colour(b.image(), clYellow), 5 * 6);
    EXPECT_EQ(c.pixel(6, 8), clYellow);
    EXPECT_EQ(c.pixel(7, 8), clWhite);
}

TEST(CanvasEllipse, StaysInsideTheBoundingPixels)
{
    Bitmap b(40, 40);
    Canvas& c = b.canvas();
    c.brush.colour = clRed;
    // The ink must span x 10..20 and y 10..16, leaving out the right and bottom bounds as a
    // rectangle does.
    c.ellipse(10, 10, 21, 17);
    const auto px = drawn(b.image());
    int x1 = 99, x2 = -1, y1 = 99, y2 = -1;
    for (auto [x, y] : px) {
        x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(x2, 20);
    EXPECT_EQ(y1, 10);
    EXPECT_EQ(y2, 16);
    EXPECT_EQ(c.pixel(15, 13), clRed);
    // The left end of the middle row carries the black default pen outline; the centre carries the
    // brush.
    EXPECT_EQ(c.pixel(10, 13), clBlack);
}

TEST(CanvasPolygon, FillsInsideAndOutlinesThroughEveryVertex)
{
    Bitmap b(30, 30);
    Canvas& c = b.canvas();
    c.pen.colour = clBlue;
    c.brush.colour = clRed;
    c.polygon({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
    // Unlike rectangle, the polygon outline reaches its last vertex, 15,15: four sides of 10
    // pixels make 40, and the inside is 9 by 9 = 81.
    EXPECT_EQ(support::count_colour(b.image(), clBlue), 40);
    EXPECT_EQ(support::count_colour(b.image(), clRed), 81);
    EXPECT_EQ(c.pixel(15, 15), clBlue);
}

// Every overlay drawn twice in XOR or not-XOR mode gives back the picture.
TEST(CanvasModes, OverlayDrawnTwiceRestoresEveryPixel)
{
    struct Overlay {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    // Overlays change only pen width, style or brush on top of the pen and brush reset before each
    // drawing, so both rounds draw the same thing.
    const Overlay overlays[] = {
        {"line", [](Canvas& c) { c.moveto(3, 4); c.lineto(95, 61); }},
        {"polyline", [](Canvas& c) { c.moveto(10, 10); c.lineto(60, 12); c.lineto(20, 50); c.lineto(10, 10); }},
        {"thick", [](Canvas& c) { c.pen.width = 5; c.moveto(5, 60); c.lineto(90, 8); c.lineto(30, 5); }},
        {"dotted rectangle", [](Canvas& c) { c.pen.style = psDot; c.brush = Brush{clWhite, bsClear};
                                             c.moveto(20, 20); c.lineto(79, 20); c.lineto(79, 49); c.lineto(20, 49); c.lineto(20, 20); }},
        {"dotted opaque", [](Canvas& c) { c.pen.style = psDashDot; c.rectangle(8, 9, 70, 50); }},
        {"filled ellipse", [](Canvas& c) { c.brush.colour = clAqua; c.ellipse(4, 6, 60, 50); }},
        {"polygon", [](Canvas& c) { c.brush.colour = clPurple; c.pen.width = 3; c.polygon({{10, 5}, {90, 30}, {20, 60}, {50, 20}}); }},
        {"clipped", [](Canvas& c) { c.pen.width = 2; c.moveto(-50, -40); c.lineto(150, 120); }},
    };
    for (PenMode mode : {pmXor, pmNotXor}) {
        for (const Overlay& o : overlays) {
            SCOPED_TRACE(std::string(o.name) + (mode == pmXor ? " xor" : " not-xor"));
            Bitmap b(100, 70);
            // Noise makes every changed pixel show, whatever colour it had.
            b.canvas().draw(0, 0, support::noise_image(100, 70, 7));
            const QImage before = b.image().copy();
            for (int k = 0; k < 2; ++k) {
                Canvas& c = b.canvas();
                c.pen = Pen{clGreen, 1, psSolid, mode};
                c.brush = Brush{clWhite, bsSolid};
                o.draw(c);
                if (k == 0) {
                    // The first round has to change something, or restoring the picture would
                    // prove nothing.
                    EXPECT_FALSE(support::image_difference(before, b.image()).empty());
                }
            }
            EXPECT_EQ(support::image_difference(before, b.image()), "");
        }
    }
}

TEST(CanvasModes, XorAndNotXorCombineWithTheImage)
{
    Bitmap b(4, 1);
    Canvas& c = b.canvas();
    // Pixels 1 and 3 stay white; only pixels 0 and 2, each drawn by a one-pixel line, are combined
    // with the pen colour.
    c.set_pixel(0, 0, 0x123456);
    c.set_pixel(2, 0, 0x123456);
    c.pen = Pen{0x0F0F0F, 1, psSolid, pmXor};
    c.moveto(0, 0);
    c.lineto(1, 0);
    EXPECT_EQ(c.pixel(0, 0), 0x123456 ^ 0x0F0F0F);
    c.pen.mode = pmNotXor;
    c.moveto(2, 0);
    c.lineto(3, 0);
    // Not-XOR is the complement of XOR, kept to the 24 colour bits.
    EXPECT_EQ(c.pixel(2, 0), ~(0x123456 ^ 0x0F0F0F) & 0xFFFFFF);
}

TEST(CanvasPixels, SetAndGetInsideAndOutside)
{
    Bitmap b(10, 10);
    Canvas& c = b.canvas();
    c.set_pixel(3, 4, 0x102030);
    // Writes outside the picture are ignored and reads outside give -1, so only 3,4 is inked.
    c.set_pixel(-1, 4, clBlack);
    c.set_pixel(10, 0, clBlack);
    EXPECT_EQ(c.pixel(3, 4), 0x102030);
    EXPECT_EQ(c.pixel(-1, 4), -1);
    EXPECT_EQ(c.pixel(0, 10), -1);
    EXPECT_EQ(int(drawn(b.image()).size()), 1);
}

TEST(CanvasPixels, DotRunsSetPixelsAsSetPixelDoesAndReportEachRunOnce)
{
    // The same dots through set_pixel and through a dot run: the same
    // pixels and the same record; the run reports a rectangle a run.
    struct Dot {
        int x, y;
        Colour c;
        bool ends_run; // end() after this dot
    };
    const std::vector<Dot> dots{
        {2, 1, clRed, false},  {5, 1, clRed, false},   {9, 1, clBlue, true},  // one run, two colours
        {3, 1, clRed, false},                                              // a run of one
        {1, 2, clRed, false},  {4, 2, clRed, false},                       // the row changes
        {2, 2, clRed, false},                                              // not to the right: a new run
        {-3, 3, clRed, false}, {6, 3, clRed, false}, {12, 3, clRed, false}, // outside the image: ignored
        {0, 12, clRed, false}, {7, 4, clGreen, false},                     // left open: reported at the end
    };
    Bitmap single(12, 10), runs(12, 10);
    std::vector<std::string> single_calls, run_calls;
    std::vector<QRect> reported;
    // Both canvases record their calls, so the record check shows a dot run leaves the same calls
    // as single set_pixel writes.
    single.canvas().record = &single_calls;
    runs.canvas().record = &run_calls;
    runs.canvas().on_change = [&](const QRect& r) { reported.push_back(r); };
    {
        DotRun run(runs.canvas());
        for (const Dot& d : dots) {
            single.canvas().set_pixel(d.x, d.y, d.c);
            run.dot(d.x, d.y, d.c);
            if (d.ends_run)
                run.end();
        }
        run.end();
        run.end(); // nothing open: nothing reported
        single.canvas().set_pixel(7, 4, clGreen);
        // This dot opens a new run that only the DotRun's destruction at the end of the block
        // closes and reports.
        run.dot(7, 4, clGreen); // reported when the run ends with its object
    }
    EXPECT_TRUE(single.image() == runs.image());
    EXPECT_EQ(single_calls, run_calls);
    // Traced through the dots: 2..9 on row 1 is one run despite two colours; 3,1 lies left of 9 so
    // starts anew; row 2 gives 1..4 and then 2,2; on row 3 only 6,3 lies inside the 12-wide
    // picture; 0,12 is outside; 7,4 is closed by the first end(), and the last 7,4 by the
    // destructor.
    const std::vector<QRect> expected{QRect(QPoint(2, 1), QPoint(9, 1)), QRect(3, 1, 1, 1),
                                      QRect(QPoint(1, 2), QPoint(4, 2)),  QRect(2, 2, 1, 1),
                                      QRect(QPoint(6, 3), QPoint(6, 3)),  QRect(7, 4, 1, 1),
                                      QRect(7, 4, 1, 1)};
    EXPECT_EQ(reported, expected);
}

TEST(CanvasCopy, CopiesAndStretchesBlocksBetweenCanvases)
{
    Bitmap src(20, 20), dst(40, 40);
    src.canvas().brush.colour = clRed;
    src.canvas().fill_rect(0, 0, 5, 5);
    dst.canvas().copy_rect(QRect(10, 10, 5, 5), src.canvas(), QRect(0, 0, 5, 5));
    EXPECT_EQ(support::count_colour(dst.image(), clRed), 25);
    EXPECT_EQ(dst.canvas().pixel(10, 10), clRed);
    // A 5 by 5 source into a 10 by 10 target is stretched, filling all 100 target pixels red.
    dst.canvas().copy_rect(QRect(20, 20, 10, 10), src.canvas(), QRect(0, 0, 5, 5));
    EXPECT_EQ(support::count_colour(dst.image(), clRed, QRect(20, 20, 10, 10)), 100);
}

// A block copied at its own size is what the painter copies, wherever it
// lands: inside the canvas, across any of its edges or wholly outside; the
// change reported is the block within the canvas.
TEST(CanvasCopy, SameSizeBlocksCopyAsThePainterDoes)
{
    const QImage noise = support::noise_image(30, 20, 5);
    const QRect blocks[] = {
        QRect(3, 4, 12, 9),  QRect(-5, 2, 12, 9),  QRect(35, 30, 12, 9), QRect(-6, -4, 12, 9),
        QRect(20, -3, 12, 9), QRect(-20, 50, 12, 9), QRect(0, 0, 30, 20),  QRect(44, 0, 1, 1),
    };
    for (const QRect& to : blocks) {
        SCOPED_TRACE(std::to_string(to.x()) + "," + std::to_string(to.y()) + " " + std::to_string(to.width()) +
                     "x" + std::to_string(to.height()));
        // The source block starts at 7,5 so it stays inside the 30 by 20 source, except for the
        // full-size block, which must start at 0,0.
        const QRect from(to.width() == 30 ? 0 : 7, to.width() == 30 ? 0 : 5, to.width(), to.height());
        Bitmap src(30, 20), dst(45, 36);
        src.image() = noise;
        dst.image() = support::noise_image(45, 36, 9);
        QImage expected = dst.image().copy();
        {
            QPainter p(&expected);
            // Source composition replaces target pixels outright, as a plain copy does, rather
            // than blending them.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(to, noise, from);
        }
        std::vector<QRect> changes;
        dst.canvas().on_change = [&](const QRect& r) { changes.push_back(r); };
        dst.canvas().copy_rect(to, src.canvas(), from);
        EXPECT_EQ(support::image_difference(dst.image(), expected), "");
        const QRect inside = to.intersected(dst.image().rect());
        // The change reported is the target clipped to the destination; a block wholly outside
        // reports nothing.
        EXPECT_EQ(changes, inside.isEmpty() ? std::vector<QRect>{} : std::vector<QRect>{inside});
    }
}

TEST(CanvasRecord, ListsTheCallsWithTheirPens)
{
    support::RecordingCanvas r(50, 50);
    Canvas& c = r.canvas();
    c.moveto(1, 2);
    c.pen = Pen{clRed, 2, psDot, pmXor};
    c.lineto(30, 40);
    c.brush.style = bsClear;
    c.rectangle(1, 2, 3, 4);
    // moveto records no pen; the pen set after it shows on the later calls, and the brush style
    // change shows only on rectangle.
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[0], "moveto 1 2");
    EXPECT_EQ(r.calls[1], "lineto 30 40 pen=0000FF,2,dot,xor brush=FFFFFF,solid");
    EXPECT_EQ(r.calls[2], "rectangle 1 2 3 4 pen=0000FF,2,dot,xor brush=FFFFFF,clear");
}

TEST(Fonts, SizeAndHeightFollowTheSignRule)
{
    const std::pair<int, int> sizes[] = {{8, -11}, {10, -13}, {12, -16}, {14, -19}, {24, -32}};
    for (auto [points, height] : sizes) {
        Font f;
        // set_size turns points into a negative height, the pixel size, and size() turns it back:
        // 12 points give -16.
        f.set_size(points);
        EXPECT_EQ(f.height, height);
        EXPECT_EQ(f.size(), points);
    }
    for (int h : {10, 14, 17, 23, 40}) {
        Font f;
        f.name = "times new roman";
        f.height = -h;
        EXPECT_EQ(qfont(f).pixelSize(), h);
        f.height = h; // cell height: ascent + descent
        QFontMetrics m(qfont(f));
        // A positive height sets the cell, ascent plus descent, which must land within two pixels
        // below it.
        EXPECT_LE(m.ascent() + m.descent(), h);
        EXPECT_GE(m.ascent() + m.descent(), h - 2);
    }
}

TEST(Fonts, NamesMapToInstalledFaces)
{
    const std::pair<const char*, const char*> names[] = {
        {"times new roman", "Liberation Serif"}, {"Arial", "Liberation Sans"}, {"MS Sans Serif", "Liberation Sans"},
        {"comic sans MS", "Comic Neue"}, {"script", "Z003"}, {"symbol", "Liberation Serif"},
    };
    for (auto [name, family] : names) {
        // Names come in mixed case; the second check shows the mapped family is actually
        // installed, comparing by prefix so a longer reported family name still passes.
        EXPECT_EQ(font_family(name), family);
        Font f;
        f.name = name;
        const QString shown = QFontInfo(qfont(f)).family();
        EXPECT_TRUE(shown.startsWith(family)) << name << ": " << shown.toStdString();
    }
}

TEST(Fonts, SymbolTranslation)
{
    EXPECT_EQ(symbol_to_unicode("q"), QString::fromUtf8("θ"));
    EXPECT_EQ(symbol_to_unicode("abcdefghijklmnopqrstuvwxyz"), QString::fromUtf8("αβχδεφγηιϕκλμνοπθρστυϖωξψζ"));
    EXPECT_EQ(symbol_to_unicode("ABGDPQSW"), QString::fromUtf8("ΑΒΓΔΠΘΣΩ"));
    EXPECT_EQ(symbol_to_unicode(QString(QChar(242)) + QChar(163) + QChar(179) + "0.2p"), QString::fromUtf8("∫≤≥0.2π"));
    EXPECT_EQ(wingdings_to_unicode(QString(QChar(0xFC))), QString::fromUtf8("✓"));
    Font f;
    f.name = "Symbol";
    // font_text translates only for the Symbol font; other faces keep the text as given.
    EXPECT_EQ(font_text(f, "p"), QString::fromUtf8("π"));
    f.name = "times new roman";
    EXPECT_EQ(font_text(f, "p"), "p");
}

TEST(CanvasText, SymbolQDrawsTheThetaGlyph)
{
    Bitmap a(60, 40), b(60, 40);
    a.canvas().font = Font{"symbol", -24, 0, clBlack};
    b.canvas().font = Font{"Liberation Serif", -24, 0, clBlack};
    a.canvas().textout(5, 5, QString("q"));
    b.canvas().textout(5, 5, QString::fromUtf8("θ"));
    // The Symbol q must draw pixel for pixel as the theta drawn in Liberation Serif.
    EXPECT_EQ(support::image_difference(a.image(), b.image()), "");
    EXPECT_FALSE(drawn(a.image()).empty());
    // The Latin q in the same face looks different.
    Bitmap q(60, 40);
    q.canvas().font = b.canvas().font;
    q.canvas().textout(5, 5, QString("q"));
    // The Latin q in the same face differs, so the match above comes from the translation, and the
    // widths show text_width measures the translated text.
    EXPECT_NE(support::image_difference(a.image(), q.image()), "");
    EXPECT_EQ(a.canvas().text_width(QString("q")), b.canvas().text_width(QString::fromUtf8("θ")));
}

TEST(CanvasText, TopLeftPlacementBackgroundAndPenPosition)
{
    Bitmap b(120, 60);
    Canvas& c = b.canvas();
    c.font = Font{"arial", -20, 0, clBlue};
    c.brush = Brush{clYellow, bsSolid};
    c.textout(10, 15, QString("Hg"));
    const int w = c.text_width(QString("Hg")), h = c.text_height(QString("Hg"));
    EXPECT_GT(w, 10);
    EXPECT_EQ(h, QFontMetrics(qfont(c.font)).height());
    // textout leaves the pen at the right end of the text on the same top line.
    EXPECT_EQ(c.pen_pos(), QPoint(10 + w, 15));
    // The cell is filled from the top-left corner; the ink lies in the cell.
    EXPECT_EQ(c.pixel(10, 15), clYellow);
    // The brush fills the cell from its top-left corner 10,15 to 10+w-1, 15+h-1, and nothing
    // beyond it on either side.
    EXPECT_EQ(c.pixel(10 + w - 1, 15 + h - 1), clYellow);
    EXPECT_EQ(c.pixel(10 + w, 15), clWhite);
    EXPECT_EQ(c.pixel(9, 15), clWhite);
    int top_ink = 999, bottom_ink = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const Colour p = c.pixel(x, y);
            if (p != clWhite && p != clYellow) {
                top_ink = std::min(top_ink, y);
                bottom_ink = std::max(bottom_ink, y);
            }
        }
    EXPECT_GE(top_ink, 15);
    // The ink starts no lower than ten pixels above the ascent line, so the text is placed by its
    // top and not by its baseline.
    EXPECT_LE(top_ink, 15 + QFontMetrics(qfont(c.font)).ascent() - 10);
    EXPECT_LT(bottom_ink, 15 + h);
    EXPECT_GT(bottom_ink, 15 + QFontMetrics(qfont(c.font)).ascent()); // the g descends

    // A clear brush leaves the background alone.
    Bitmap t(120, 60);
    t.canvas().font = c.font;
    t.canvas().brush.style = bsClear;
    t.canvas().textout(10, 15, QString("Hg"));
    EXPECT_EQ(support::count_colour(t.image(), clYellow), 0);
    EXPECT_EQ(t.canvas().pixel(10, 15), clWhite);
}

TEST(CanvasText, MeasuresFollowEveryChangeOfFontAndTextOnAnyCanvas)
{
    // Measured on one canvas and drawn on another, in fonts and texts that change in
    // between: each answer is the font's own.
    const Font fonts[] = {
        {"times new roman", -11, 0, clBlack}, {"times new roman", -20, 0, clBlack},
        {"times new roman", -11, fsBold, clBlack}, {"arial", -11, 0, clBlack},
        {"symbol", -14, 0, clRed}, {"times new roman", 18, fsItalic, clBlack},
    };
    // Includes the empty text and a text with descenders; the second round repeats every font and
    // text to catch measures kept from earlier calls.
    const QString texts[] = {"abc", "abcd", "W", "", "pq"};
    Bitmap measuring(10, 10), shown(300, 60);
    int step = 0;
    for (int round = 0; round < 2; ++round)
        for (const Font& f : fonts)
            for (const QString& text : texts) {
                SCOPED_TRACE(f.name + " " + std::to_string(f.height) + " " + text.toStdString());
                const QFontMetrics expected(qfont(f));
                const int width = expected.horizontalAdvance(font_text(f, text));
                Canvas& m = measuring.canvas();
                m.font = f;
                EXPECT_EQ(m.text_width(text), width);
                EXPECT_EQ(m.text_height(text), expected.height());
                Canvas& c = shown.canvas();
                // Every other step draws in fonts[0], so a stale font on the drawing canvas would
                // give a wrong pen position.
                c.font = step % 2 == 0 ? f : fonts[0];
                c.textout(10, 10, text);
                // fonts[0] is a plain face, so the untranslated text gives its width.
                const int drawn = step % 2 == 0 ? width : QFontMetrics(qfont(fonts[0])).horizontalAdvance(text);
                EXPECT_EQ(c.pen_pos(), QPoint(10 + drawn, 10));
                ++step;
            }
}

TEST(BitmapFile, WritesAWindowsBitmapThatReadsBack)
{
    QTemporaryDir dir;
    Bitmap b(13, 7);
    b.canvas().set_pixel(0, 0, clRed);
    b.canvas().set_pixel(12, 6, 0x123456);
    const std::string path = dir.filePath("pic.bmp").toStdString();
    b.save_to_file(path);
    QImage back(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(13, 7));
    EXPECT_EQ(from_rgb(back.pixel(0, 0)), clRed);
    EXPECT_EQ(from_rgb(back.pixel(12, 6)), 0x123456);
    EXPECT_EQ(from_rgb(back.pixel(5, 3)), clWhite);
    const std::string bytes = bmp_bytes(b.image());
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // 13 pixels of 3 bytes are 39 bytes a row, padded to 40; 7 rows after the 54-byte header.
    EXPECT_EQ(bytes.size(), 54u + 7u * 40u); // rows padded to 4 bytes
    // A path into a folder that does not exist makes save_to_file throw.
    EXPECT_THROW(b.save_to_file(dir.filePath("no/such/folder/x.bmp").toStdString()), std::runtime_error);
}

TEST(BitmapFile, ResizeKeepsThePictureAndWhitensNewParts)
{
    Bitmap b(5, 5);
    b.canvas().set_pixel(4, 4, clBlack);
    // Growing keeps the existing pixels where they were and makes the new area white.
    b.set_size(8, 6);
    EXPECT_EQ(b.canvas().pixel(4, 4), clBlack);
    EXPECT_EQ(b.canvas().pixel(7, 5), clWhite);
    EXPECT_EQ(b.width(), 8);
}
