#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/text_run.h"
#include "support/recording_canvas.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// What a text drawing did: the picture, the pen position and the changed rectangles.
struct Drawn {
    QImage image;
    QPoint pen_pos;
    std::vector<QRect> changes;
};

template <class Draw>
Drawn drawn(const Font& font, Brush brush, Draw&& draw)
{
    Bitmap b(220, 90);
    b.image() = support::noise_image(220, 90, 3);
    Canvas& c = b.canvas();
    Drawn d;
    c.on_change = [&](const QRect& r) { d.changes.push_back(r); };
    c.font = font;
    c.brush = brush;
    draw(c);
    d.image = b.image().copy();
    d.pen_pos = c.pen_pos();
    return d;
}

// A laid-out text is drawn as the text itself is, in every font, style and
// size the program uses, on an opaque and on a clear ground.
TEST(TextRun, DrawsAsTheTextDoes)
{
    const Font fonts[] = {
        {"times new roman", -11, 0, clBlack},       {"times new roman", -27, fsItalic, clBlue},
        {"times new roman", -8, fsBold, clRed},     {"times new roman", 18, 0, clBlack},
        {"arial", -13, fsUnderline, clGreen},       {"arial", -40, fsStrikeOut | fsItalic, clBlack},
        {"symbol", -20, 0, clPurple},               {"symbol", -13, fsItalic, clBlack},
        {"comic sans ms", -16, 0, clMaroon},        {"wingdings", -18, 0, clBlack},
    };
    const QString texts[] = {"y", "sin", "=", "-1", "dx", "pq", QString(QChar(242)), "AND", "W fi", ""};
    const Brush brushes[] = {{clYellow, bsSolid}, {clWhite, bsClear}};
    for (const Font& font : fonts)
        for (const QString& text : texts)
            for (const Brush& brush : brushes) {
                SCOPED_TRACE(font.name + " " + std::to_string(font.height) + " style " + std::to_string(font.style) +
                             " \"" + text.toStdString() + "\" brush " + std::to_string(brush.style));
                const TextRun run(font, text);
                const Drawn plain = drawn(font, brush, [&](Canvas& c) { c.textout(17, 23, text); });
                const Drawn laid = drawn(font, brush, [&](Canvas& c) { c.textout(17, 23, run); });
                EXPECT_EQ(support::image_difference(plain.image, laid.image), "");
                EXPECT_EQ(plain.pen_pos, laid.pen_pos);
                EXPECT_EQ(plain.changes, laid.changes);
                Bitmap measuring(4, 4);
                measuring.canvas().font = font;
                EXPECT_EQ(run.width(), measuring.canvas().text_width(text));
                EXPECT_EQ(run.height(), measuring.canvas().text_height(text));
            }
}

// A run drawn in a font other than its own is the text drawn in the canvas's
// font; only the colour may differ from the run's.
TEST(TextRun, OtherFontDrawsTheTextInTheCanvasFont)
{
    const Font own{"times new roman", -20, fsItalic, clBlack};
    const TextRun run(own, "sin");
    EXPECT_TRUE(run.is_for(Font{"times new roman", -20, fsItalic, clRed}, "sin"));
    const Font others[] = {
        {"times new roman", -21, fsItalic, clBlack}, {"times new roman", -20, 0, clBlack},
        {"arial", -20, fsItalic, clBlack}, {"times new roman", -20, fsItalic, clRed},
    };
    for (const Font& f : others) {
        SCOPED_TRACE(f.name + " " + std::to_string(f.height) + " " + std::to_string(f.style));
        const Brush brush{clWhite, bsSolid};
        const Drawn plain = drawn(f, brush, [&](Canvas& c) { c.textout(5, 5, QString("sin")); });
        const Drawn laid = drawn(f, brush, [&](Canvas& c) { c.textout(5, 5, run); });
        EXPECT_EQ(support::image_difference(plain.image, laid.image), "");
        EXPECT_EQ(plain.pen_pos, laid.pen_pos);
    }
    EXPECT_FALSE(run.is_for(own, "sinh"));
    EXPECT_FALSE(TextRun().is_for(own, ""));
}

// Runs of one text in one font share a layout; a run differing from an
// earlier one in any one of the font's name, height and style or in its
// text is laid out as itself, whichever was made first.
TEST(TextRun, RunsMadeAlikeShareALayoutAndOnlyThose)
{
    const Font base{"times new roman", -20, fsItalic, clBlack};
    const QString text = "sin";
    struct Variant {
        const char* differs_in;
        Font font;
        QString text;
    };
    const Variant variants[] = {
        {"name", {"arial", -20, fsItalic, clBlack}, text},
        {"height", {"times new roman", -27, fsItalic, clBlack}, text},
        {"style", {"times new roman", -20, fsBold, clBlack}, text},
        {"text", base, "cos"},
    };
    const TextRun first(base, text);
    const TextRun again(Font{base.name, base.height, base.style, clRed}, text);
    EXPECT_TRUE(again.is_for(base, text));
    const Brush brush{clWhite, bsSolid};
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string("differs in ") + v.differs_in);
        for (bool variant_first : {false, true}) {
            const TextRun a = variant_first ? TextRun(v.font, v.text) : TextRun(base, text);
            const TextRun b = variant_first ? TextRun(base, text) : TextRun(v.font, v.text);
            const TextRun& run = variant_first ? a : b;
            EXPECT_TRUE(run.is_for(v.font, v.text));
            EXPECT_FALSE(run.is_for(base, text));
            const Drawn plain = drawn(v.font, brush, [&](Canvas& c) { c.textout(9, 9, v.text); });
            const Drawn laid = drawn(v.font, brush, [&](Canvas& c) { c.textout(9, 9, run); });
            EXPECT_EQ(support::image_difference(plain.image, laid.image), "");
            Bitmap measuring(4, 4);
            measuring.canvas().font = v.font;
            EXPECT_EQ(run.width(), measuring.canvas().text_width(v.text));
        }
    }
}

} // namespace
