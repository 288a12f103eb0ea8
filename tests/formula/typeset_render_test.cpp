// Formulas typeset and drawn with the real fonts, saved as a PNG picture and
// checked for ink where each part belongs. Set KURVEX_TYPESET_PNG_DIR to a
// folder to keep the pictures there ("typeset_rendering.png",
// "typeset_structures.png").

#include "formula/formula.h"
#include "formula/glyph_metrics.h"
#include "platform/bitmap.h"
#include "plotwindow/papercanvas.h"
#include "support/glyph_notation.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int base = 27;

int ink(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++n;
    return n;
}

QRect rect_of(const Thyglif& g) { return QRect(g.x, g.y, g.width, g.height); }
QRect box_of(const Thyglif& g) { return QRect(g.box_x, g.box_y, g.box_width, g.box_height); }
QRect box_of(const Tformula& f) { return QRect(f.box.left, f.box.top, f.box.width, f.box.height); }

class Rendering : public ::testing::Test {
protected:
    Rendering() { add_standard_variables(vars); }

    // A formula laid out under the previous one, drawn in black.
    Tformula& typeset(const char* notation)
    {
        const int top = formulas.empty() ? 10 : formulas.back()->box.top + formulas.back()->box.height + 12;
        formulas.push_back(std::make_unique<Tformula>(10, top, base, nullptr, nullptr, &vars));
        Tformula& f = *formulas.back();
        set_formula(f, notation);
        f.layout();
        f.update_box();
        f.draw(surface);
        return f;
    }

    void save_picture(const char* name = "typeset_rendering.png")
    {
        const char* keep = std::getenv("KURVEX_TYPESET_PNG_DIR");
        QTemporaryDir temporary;
        const QString dir = keep && *keep ? QString::fromLocal8Bit(keep) : temporary.path();
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString path = dir + "/" + name;
        ASSERT_TRUE(paper.image().save(path, "PNG")) << path.toStdString();
        const QImage back(path);
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), paper.image());
    }

    Tvariables vars;
    platform::Bitmap paper{360, 400};
    Tpapercanvas surface{paper.canvas(), true, 1, 1};
    std::vector<std::unique_ptr<Tformula>> formulas;
};

TEST_F(Rendering, WrittenMathematics)
{
    // y = sin x: 0 y 1 = 2 sin 3 x
    Tformula& line = typeset("y={sin}x");
    // A fraction under a square root: 0 root 1 [ 2 ] 3 [ 4 [ 5 1 6 ] 7 / 8 [ 9 x 10 ] 11 ]
    Tformula& root = typeset("{root}[][[1]/[x]]");
    // A sum of squares: 0 sum 1 [ 2 k 3 = 4 1 5 ] 6 [ 7 n 8 ] 9 k 10 ^ 11 [ 12 2 13 ]
    Tformula& sum = typeset("{sum}[k=1][n]k^[2]");
    // theta in the symbol font: 0 R 1 = 2 2 3 theta
    Tformula& polar = typeset("R=2{q}");
    save_picture();
    const QImage& image = paper.image();

    for (int i : {0, 1, 2, 3})
        EXPECT_GT(ink(image, rect_of(line.hyglif_at(i))), 5) << "y = sin x, glyph " << i;
    EXPECT_LT(line.hyglif_at(0).x, line.hyglif_at(2).x);

    // The radical's top line runs over the whole fraction, which lies inside it.
    const Thyglif& radical = root.hyglif_at(0);
    for (int x = radical.box_x + radical.width + 6; x < radical.box_x + radical.box_width; ++x)
        EXPECT_EQ(image.pixel(x, radical.box_y + 1) & 0xFFFFFF, 0u) << "radical top at " << x;
    const QRect fraction = box_of(root.hyglif_at(4));
    EXPECT_TRUE(box_of(radical).contains(fraction)) << "fraction inside the root";
    EXPECT_GT(fraction.top(), radical.box_y + 1);
    const Thyglif& bar = root.hyglif_at(7);
    EXPECT_GT(bar.width, 0);
    for (int x = bar.x; x < bar.x + bar.width; ++x)
        EXPECT_EQ(image.pixel(x, bar.y) & 0xFFFFFF, 0u) << "fraction bar at " << x;
    EXPECT_GT(ink(image, rect_of(root.hyglif_at(5))), 5) << "numerator";
    EXPECT_GT(ink(image, rect_of(root.hyglif_at(9))), 5) << "denominator";
    EXPECT_LT(root.hyglif_at(5).y + root.hyglif_at(5).height, bar.y + 1);
    EXPECT_GT(root.hyglif_at(9).y, bar.y);

    // The sign with its limits under and over it and the summand after.
    const Thyglif& sign = sum.hyglif_at(0);
    EXPECT_GT(ink(image, QRect(sign.x, sign.y - sign.height / 3, sign.width, sign.height * 3 / 2)), 40) << "sigma";
    for (int i : {2, 3, 4}) {
        EXPECT_GT(ink(image, rect_of(sum.hyglif_at(i))), 3) << "lower limit glyph " << i;
        EXPECT_GE(sum.hyglif_at(i).y, sign.y + sign.height);
    }
    EXPECT_GT(ink(image, rect_of(sum.hyglif_at(7))), 3) << "upper limit";
    EXPECT_LE(sum.hyglif_at(7).y + sum.hyglif_at(7).height, sign.y);
    const Thyglif& summand = sum.hyglif_at(9);
    EXPECT_GT(ink(image, rect_of(summand)), 5) << "summand";
    EXPECT_GE(summand.x, sign.x + sign.width);
    const Thyglif& square = sum.hyglif_at(12);
    EXPECT_GT(ink(image, rect_of(square)), 3) << "exponent";
    EXPECT_EQ(square.y, summand.y - 6);
    EXPECT_EQ(square.level, -1);

    // theta drawn from the symbol font's "q".
    EXPECT_GT(ink(image, rect_of(polar.hyglif_at(3))), 5) << "theta";

    // No ink outside the formulas' boxes.
    QImage outside = image.copy();
    {
        platform::Canvas mask(outside);
        mask.brush = platform::Brush{platform::clWhite, platform::bsSolid};
        for (const auto& f : formulas)
            mask.fill_rect(box_of(*f));
    }
    EXPECT_EQ(ink(outside, outside.rect()), 0) << "ink outside every formula box";
}

TEST_F(Rendering, BracketsGrowWithTheirContents)
{
    // 0 ( 1 [ 2 x 3 + 4 1 5 ] 6 / 7 [ 8 2 9 ] 10 ) 11 ^ 12 [ 13 3 14 ]
    Tformula& tall = typeset("([x+1]/[2])^[3]");
    typeset("{abs}[x-1]*2.5+[5]{C}[2]");
    typeset("{log}[2]x+{dydx}-{acos}(x)");
    save_picture("typeset_structures.png");
    const QImage& image = paper.image();
    for (int i : {0, 10}) {
        const Thyglif& bracket = tall.hyglif_at(i);
        const QRect columns(bracket.x, bracket.box_y, bracket.width + bracket.width / 4, bracket.box_height + 1);
        const int quarter = bracket.box_height / 4;
        EXPECT_GT(ink(image, QRect(columns.left(), columns.top(), columns.width(), quarter)), 3) << i;
        EXPECT_GT(ink(image, QRect(columns.left(), columns.bottom() - quarter, columns.width(), quarter)), 3) << i;
        EXPECT_GT(bracket.box_height, 2 * base);  // spans the fraction
    }
    // The exponent rises to 6 pixels above the bracket.
    EXPECT_EQ(tall.hyglif_at(13).y, tall.hyglif_at(10).box_y - 6);
    EXPECT_GT(ink(image, rect_of(tall.hyglif_at(13))), 3);
}

TEST_F(Rendering, ThetaIsTheGreekLetter)
{
    Tformula& f = typeset("{q}");
    const Thyglif& theta = f.hyglif_at(0);
    // The same place drawn as the Unicode letter in the serif face, and as a Latin q.
    auto drawn = [&](const QString& text, unsigned style) {
        platform::Bitmap b(paper.width(), paper.height());
        b.canvas().brush.style = platform::bsClear;
        b.canvas().font = platform::Font{"times new roman", -base, style, platform::clBlack};
        b.canvas().textout(theta.x + theta.width / 8, theta.y - 3, text);
        return b.image().copy();
    };
    EXPECT_EQ(paper.image(), drawn(QString(QChar(0x03B8)), 0));
    EXPECT_NE(paper.image(), drawn("q", 0));
    EXPECT_NE(paper.image(), drawn("q", platform::fsItalic));
}

TEST_F(Rendering, RealMetricsGiveEveryTextGlyphASize)
{
    Tformula& f = typeset("y={asin}x+{pi}");
    for (int i = 0; i < f.hyglif_count; ++i) {
        EXPECT_GT(f.hyglif_at(i).width, 0) << i;
        EXPECT_GT(f.hyglif_at(i).height, 0) << i;
    }
    // The inverse sine carries its small "-1".
    Tformula& plain = typeset("y={sin}x+{pi}");
    EXPECT_GT(f.hyglif_at(2).width, plain.hyglif_at(2).width);
}

} // namespace
