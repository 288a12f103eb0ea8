/*
 * Tests the helpers behind a single glyph: level sizes, glyph text, font choice, measuring,
 * structure reset and drawing. The GlyphMetrics fixture holds a FakeMetrics, a variable collection
 * and a formula of base size 30; glyph() rebuilds that formula from notation and sets one glyph's
 * level. Many expected numbers follow from level_size of 30: 45 one level up, 20 one down and 13
 * two down. GlyphDrawing adds a 300 by 200 recording canvas behind a screen surface at scale 1,
 * and calls() strips pen and brush details from the recorded calls, so most expectations compare
 * only positions, text and fonts.
 */
#include "formula/formula.h"
#include "formula/glyph_metrics.h"
#include "plotwindow/papercanvas.h"
#include "plotwindow/tform1.h"
#include "support/fake_metrics.h"
#include "support/glyph_notation.h"
#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each level down takes two thirds and each level up three halves, with truncation: 27 gives 18,
// 12 and 8 going down, and 40 then 60 going up. The result is clamped to the range 8 to 4096.
TEST(LevelSize, StepsFromTheBaseWithAFloorOf8)
{
    struct {
        int base, level, expected;
    } const cases[] = {
        {27, 0, 27}, {27, -1, 18}, {27, -2, 12}, {27, -3, 8}, {27, 1, 40}, {27, 2, 60},
        {12, -1, 8}, {12, -2, 8},  {10, -1, 8},  {30, -2, 13}, {5, 0, 8},   {8, 1, 12},
        // Only damaged glyph lists or sizes reach the bounds.
        {27, -128, 8}, {27, 127, 4096}, {2000000000, 0, 4096}, {-50, 0, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(level_size(c.base, c.level), c.expected) << c.base << " at level " << c.level;
}

// Paired codes such as 20 and 27 share their text. Codes drawn in the symbol font are given as a
// character by number. Structural codes, codes without text and 255 give an empty string.
TEST(HyglifText, EveryCode)
{
    struct {
        int code;
        QString text;
    } const cases[] = {
        {0, "0"}, {7, "7"}, {9, "9"}, {12, "+"}, {13, "-"}, {18, "log"}, {19, "ln"},
        {20, "sin"}, {27, "sin"}, {21, "cos"}, {28, "cos"}, {22, "tan"}, {29, "tan"},
        {24, "sinh"}, {30, "sinh"}, {25, "cosh"}, {31, "cosh"}, {26, "tanh"}, {32, "tanh"},
        {36, "p"}, {37, "e"}, {39, "!"}, {40, "C"}, {41, "P"}, {43, QString(QChar(242))},
        {45, "("}, {46, ")"}, {48, "S"}, {49, "="}, {50, "<"}, {51, ">"},
        {52, QString(QChar(163))}, {53, QString(QChar(179))}, {54, "P"}, {57, "d"},
        {61, "AND"}, {62, "OR"}, {63, "XOR"}, {64, "NOT"}, {66, "int"},
        {11, ""}, {14, ""}, {15, ""}, {16, ""}, {17, ""}, {38, ""}, {42, ""}, {47, ""},
        {55, ""}, {56, ""}, {65, ""}, {80, ""}, {255, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hyglif_text(c.code), c.text) << "code " << c.code;
}

class GlyphMetrics : public ::testing::Test {
protected:
    GlyphMetrics() { add_standard_variables(vars); }

    // The returned reference points into f, so a later call to glyph changes what it refers to.
    Thyglif& glyph(const char* notation, int index = 0, int level = 0)
    {
        set_formula(f, notation);
        Thyglif& g = f.hyglif_at(index);
        // Levels are stored as signed bytes.
        g.level = static_cast<std::int8_t>(level);
        return g;
    }

    support::FakeMetrics metrics;
    Tvariables vars;
    // Base size 30 sets every expected height here: the font height is the negative of level_size,
    // for example -45 at level 1 and -13 at level -2.
    Tformula f{0, 0, 30, nullptr, nullptr, &vars};
};

// Symbols, the sum and product signs, comparisons and Greek variables use the symbol font and are
// upright. Italic is kept for Latin and named variables. Digits, function names, the constant e
// and brackets are upright Roman.
TEST_F(GlyphMetrics, FontByGlyph)
{
    struct {
        const char* notation;
        int level;
        std::string name;
        int height;
        unsigned style;
    } const cases[] = {
        {"{pi}", 0, "symbol", -30, 0},
        {"{sum}", 1, "symbol", -45, 0},
        {"{prod}", 0, "symbol", -30, 0},
        {"<=", -1, "symbol", -20, 0},
        {">=", 0, "symbol", -30, 0},
        {"#43", 0, "symbol", -30, 0},
        {"{q}", 0, "symbol", -30, 0},                       // a Greek variable, upright
        {"x", -1, "times new roman", -20, platform::fsItalic},
        {"{dy/dx}", 0, "times new roman", -30, platform::fsItalic},
        {"7", 0, "times new roman", -30, 0},
        {"{sin}", -2, "times new roman", -13, 0},
        {"{e}", 0, "times new roman", -30, 0},             // the constant e is upright
        {"(", 0, "times new roman", -30, 0},
    };
    for (const auto& c : cases) {
        const platform::Font font = hyglif_font(glyph(c.notation, 0, c.level), f, nullptr);
        EXPECT_EQ(font.name, c.name) << c.notation;
        EXPECT_EQ(font.height, c.height) << c.notation;
        EXPECT_EQ(font.style, c.style) << c.notation;
    }
}

TEST_F(GlyphMetrics, FormulaFontNameIsUsed)
{
    // A font name set on the formula replaces times new roman for text glyphs, but symbol glyphs
    // still use symbol.
    f.font.name = "arial";
    EXPECT_EQ(hyglif_font(glyph("x"), f, nullptr).name, "arial");
    EXPECT_EQ(hyglif_font(glyph("{pi}"), f, nullptr).name, "symbol");
}

TEST_F(GlyphMetrics, SymbolFontComesFromTheDisplayWindow)
{
    Tform1 window;
    // Symbol glyphs then take the window's symbol font name, but their height still comes from
    // their level: -20 at level -1, not the window's -11.
    window.symbol_font = platform::Font{"arial", -11, 0, platform::clBlack};
    const platform::Font font = hyglif_font(glyph("{pi}", 0, -1), f, &window);
    EXPECT_EQ(font.name, "arial");
    EXPECT_EQ(font.height, -20);
    EXPECT_EQ(hyglif_font(glyph("{q}"), f, &window).name, "arial");
    EXPECT_EQ(hyglif_font(glyph("x"), f, &window).name, "times new roman");
}

// Text glyphs are 5/4 as wide as their measured text, with truncation; for the inverse sine, (45 +
// 13) * 5 / 4 = 72.
TEST_F(GlyphMetrics, Measure)
{
    struct {
        const char* what;
        const char* notation;
        int level;
        int width, height;
    } const cases[] = {
        {"digit", "4", 0, 18, 30},
        {"digit one level down", "4", -1, 12, 20},
        {"sine", "{sin}", 0, 56, 30},
        {"inverse sine: sine plus a small -1", "{asin}", 0, 72, 30},
        {"inverse hyperbolic tangent", "{atanh}", 0, 91, 30},
        {"times: a quarter of the size plus 2", "*", 0, 11, 30},
        {"decimal point", ".", 0, 5, 30},
        {"dy/dx: dy at the size below, a third wider, twice as high", "{dydx}", 0, 32, 40},
        {"d2y/dx2", "{d2ydx2}", 0, 50, 40},
        {"variable name", "{dy/dx}", 0, 93, 30},
        {"sum sign at its own level", "{sum}", 1, 27, 45},
        {"bracket", "(", 0, 18, 30},
        {"bitwise and", "{and}", 0, 56, 30},
        {"glyph without text", "#42", 0, 0, 30},
    };
    for (const auto& c : cases) {
        Thyglif& g = glyph(c.notation, 0, c.level);
        g.measure(f);
        EXPECT_EQ(g.width, c.width) << c.what;
        EXPECT_EQ(g.height, c.height) << c.what;
    }
}

// The measured text of sine and of the small -1 are added before the 5/4 widening.
TEST_F(GlyphMetrics, InverseIsWiderBySmallMinusOne)
{
    Thyglif& sine = glyph("{sin}{asin}", 0);
    sine.measure(f);
    Thyglif& inverse = f.hyglif_at(1);
    inverse.measure(f);
    // "-1" at two levels below: 2 characters of size 13.
    EXPECT_EQ(inverse.width, (45 + 13) * 5 / 4);
    EXPECT_GT(inverse.width, sine.width);
}

TEST_F(GlyphMetrics, MeasuresWhatIsShownInItsFont)
{
    // A Greek variable's text and symbol font are measured, not its notation.
    glyph("{q}").measure(f);
    ASSERT_FALSE(metrics.measured.empty());
    EXPECT_EQ(metrics.measured.back().text, "q");
    EXPECT_EQ(metrics.measured.back().font.name, "symbol");
    metrics.measured.clear();
    glyph("{dydx}").measure(f);
    ASSERT_FALSE(metrics.measured.empty());
    EXPECT_EQ(metrics.measured.back().text, "dy");
    EXPECT_EQ(metrics.measured.back().font.height, 20);   // cell height of the level below
}

// When measuring fails, the size falls back to 27 by 27, whatever the base size of 30 would give.
TEST_F(GlyphMetrics, FailedMeasureGives27By27)
{
    Thyglif& g = glyph("x");
    metrics.fail = true;
    g.measure(f);
    EXPECT_EQ(g.width, 27);
    EXPECT_EQ(g.height, 27);
}

// Fractions, C, P, sums and products get two parts, powers, logs and code 38 one, code 42 three
// and code 43 four. The box is always reset to x, y and height 0 with width -1.
TEST_F(GlyphMetrics, ResetStructure)
{
    struct {
        int code, parts;
    } const cases[] = {
        {15, 2}, {17, 2}, {40, 2}, {41, 2}, {48, 2}, {54, 2}, {16, 1}, {18, 1}, {38, 1}, {42, 3}, {43, 4},
    };
    for (const auto& c : cases) {
        Thyglif g(static_cast<std::uint8_t>(c.code), Thyglif::structural);
        g.box_x = g.box_y = g.box_width = g.box_height = 9;
        reset_structure(g);
        EXPECT_EQ(g.part, c.parts) << c.code;
        EXPECT_EQ(g.box_width, -1);
        EXPECT_EQ(g.box_x + g.box_y + g.box_height, 0);
    }
    Thyglif marker(glyph::part_open, Thyglif::structural);
    marker.part = 2;
    marker.box_width = 5;
    reset_structure(marker);
    EXPECT_EQ(marker.part, 2);   // a part marker keeps its part number
    EXPECT_EQ(marker.box_width, -1);
}

// Drawing, recorded on an image canvas through a screen surface.
class GlyphDrawing : public GlyphMetrics {
protected:
    // The recorded calls without their pen and brush, from the first on.
    std::vector<std::string> calls(std::size_t from = 0) const
    {
        // The pen is the last field, so it is cut to the end; the brush is cut only from textout
        // calls, and only up to the font, which stays for comparison.
        std::vector<std::string> out;
        for (std::size_t i = from; i < paper.calls.size(); ++i) {
            std::string c = paper.calls[i];
            const auto pen = c.find(" pen=");
            if (pen != std::string::npos)
                c.erase(pen);
            const auto brush = c.find(" brush=");
            if (brush != std::string::npos && c.compare(0, 7, "textout") == 0) {
                const auto font = c.find(" font=");
                c.erase(brush, font - brush);
            }
            out.push_back(c);
        }
        return out;
    }

    void draw(const Thyglif& g) { g.draw(nullptr, f, surface); }

    support::RecordingCanvas paper{300, 200};
    // A screen surface at scale 1 in both directions draws at the glyphs' own coordinates.
    Tpapercanvas surface{paper.canvas(), true, 1, 1};
};

TEST_F(GlyphDrawing, LineGlyphs)
{
    struct {
        const char* what;
        int code;
        int x, y, width;
        std::vector<std::string> expected;
    } const cases[] = {
        {"times: a small cross in the lower middle", 14, 10, 20, 11,
         {"moveto 12 35", "lineto 20 43", "moveto 19 35", "lineto 11 43"}},
        {"decimal point: a 2 x 2 square", 11, 10, 20, 5,
         {"moveto 11 35", "lineto 12 35", "lineto 12 36", "lineto 11 36", "lineto 11 35"}},
        {"fraction bar", 15, 5, 40, 36, {"moveto 5 40", "lineto 41 40"}},
        {"power draws nothing", 16, 5, 40, 0, {}},
        {"part open draws nothing", 55, 5, 40, 0, {}},
        {"part close draws nothing", 56, 5, 40, 0, {}},
        {"glyph without text draws nothing", 42, 5, 40, 20, {}},
    };
    for (const auto& c : cases) {
        Thyglif g(static_cast<std::uint8_t>(c.code), Thyglif::structural);
        g.x = c.x;
        g.y = c.y;
        g.width = c.width;
        const std::size_t from = paper.calls.size();
        draw(g);
        std::vector<std::string> drawn;
        for (const std::string& s : calls(from))
            if (s.compare(0, 4, "move") == 0 || s.compare(0, 4, "line") == 0 || s.compare(0, 4, "text") == 0)
                drawn.push_back(s);
        EXPECT_EQ(drawn, c.expected) << c.what;
    }
}

TEST_F(GlyphDrawing, LinesInTheFormulaColour)
{
    f.colour = platform::clRed;
    Thyglif g(glyph::fraction, Thyglif::structural);
    g.width = 10;
    draw(g);
    // One bar means one lineto; its recorded pen must carry the formula's red, and the pixel at
    // (3, 0) on the bar is red.
    ASSERT_EQ(paper.calls_starting("lineto").size(), 1u);
    EXPECT_NE(paper.calls_starting("lineto")[0].find("pen=0000FF,1,solid,copy"), std::string::npos);
    EXPECT_EQ(paper.pixel(3, 0), platform::clRed);
}

TEST_F(GlyphDrawing, RootPath)
{
    // Drawing uses the positions and box set by layout, so layout must run first.
    set_formula(f, "{root}[][x]");
    f.layout();
    // root (0, 2) height 20 width 0, box (0, 0, 24, 34): the tick has no length.
    draw(f.hyglif_at(0));
    const std::vector<std::string> expected = {"moveto 0 22", "moveto 0 22", "lineto 3 34",
                                               "lineto 6 1",  "lineto 24 1", "lineto 24 3"};
    EXPECT_EQ(calls(), expected);

    set_formula(f, "{root}[3][x]");
    f.layout();
    const std::size_t from = paper.calls.size();
    draw(f.hyglif_at(0));
    // root (0, 2) height 20 width 9, box (0, 0, 36, 34): the index's baseline first.
    const std::vector<std::string> with_index = {"moveto 0 22", "lineto 9 22", "lineto 12 34",
                                                 "lineto 15 1", "lineto 36 1", "lineto 36 3"};
    EXPECT_EQ(calls(from), with_index);
}

TEST_F(GlyphDrawing, ModulusBars)
{
    set_formula(f, "{abs}[x]");
    f.layout();
    draw(f.hyglif_at(0));
    const std::vector<std::string> expected = {"moveto 2 0", "lineto 2 30", "moveto 22 0", "lineto 22 30"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(GlyphDrawing, BracketsAreArcsOverTheirBox)
{
    // Each row of the box, from box_y 10 to 14, gets one short segment; the open bracket bows left
    // to x 1 at the centre row, and the close bracket mirrors it to x 9.
    for (int code : {glyph::open_bracket, glyph::close_bracket}) {
        Thyglif g(static_cast<std::uint8_t>(code));
        g.x = 0;
        g.width = 8;       // the ink starts at 1
        g.box_y = 10;
        g.box_height = 4;  // centre row 12, half height 2
        const std::size_t from = paper.calls.size();
        draw(g);
        const std::vector<std::string> open = {
            "moveto 9 10", "lineto 9 10", "moveto 3 11", "lineto 5 11", "moveto 1 12", "lineto 3 12",
            "moveto 3 13", "lineto 5 13", "moveto 9 14", "lineto 9 14"};
        const std::vector<std::string> close = {
            "moveto 1 10", "lineto 1 10", "moveto 7 11", "lineto 5 11", "moveto 9 12", "lineto 7 12",
            "moveto 7 13", "lineto 5 13", "moveto 1 14", "lineto 1 14"};
        EXPECT_EQ(calls(from), code == glyph::open_bracket ? open : close);
    }
}

TEST_F(GlyphDrawing, FlatBracketBoxIsDrawnWithoutFailing)
{
    // A box one row high still draws two segments.
    Thyglif g(glyph::open_bracket);
    g.width = 8;
    g.box_y = 10;
    g.box_height = 1;
    draw(g);
    EXPECT_EQ(paper.calls_starting("lineto").size(), 2u);
}

TEST_F(GlyphDrawing, TextGlyphs)
{
    struct {
        const char* what;
        const char* notation;
        int level;
        int x, y, width, height;
        std::vector<std::string> expected;
    } const cases[] = {
        {"variable in italic", "x", 0, 10, 20, 18, 30,
         {"textout 12 20 x font=times new roman,-30,2,000000"}},
        {"digit", "3", -1, 10, 20, 12, 20, {"textout 11 20 3 font=times new roman,-20,0,000000"}},
        {"sum sign a third of its height higher", "{sum}", 1, 0, 20, 27, 30,
         {"textout 3 10 S font=symbol,-45,0,000000"}},
        {"pi at level 0 three pixels higher", "{pi}", 0, 0, 20, 18, 30, {"textout 2 17 p font=symbol,-30,0,000000"}},
        {"pi at another level in place", "{pi}", -1, 0, 20, 12, 20, {"textout 1 20 p font=symbol,-20,0,000000"}},
        {"Greek variable at level 0 three pixels higher", "{q}", 0, 0, 20, 18, 30,
         {"textout 2 17 q font=symbol,-30,0,000000"}},
        {"inverse sine: -1 after the text, two levels smaller", "{asin}", 0, 0, 20, 72, 30,
         {"textout 9 20 sin font=times new roman,-30,0,000000",
          "textout 54 20 -1 font=times new roman,-13,0,000000"}},
        {"dy/dx: dy over dx with a bar", "{dydx}", 0, 0, 20, 32, 40,
         {"textout 4 20 dy font=times new roman,20,0,000000", "textout 4 40 dx font=times new roman,20,0,000000",
          "moveto 4 40", "lineto 36 40"}},
        {"d2y/dx2", "{d2ydx2}", 0, 0, 20, 50, 40,
         {"textout 6 20 d font=times new roman,20,0,000000", "textout 16 20 2 font=times new roman,-13,0,000000",
          "textout 22 20 y font=times new roman,20,0,000000", "textout 26 40 2 font=times new roman,-13,0,000000",
          "textout 6 40 dx font=times new roman,20,0,000000", "moveto 6 40", "lineto 56 40"}},
    };
    for (const auto& c : cases) {
        Thyglif& g = glyph(c.notation, 0, c.level);
        g.x = c.x;
        g.y = c.y;
        g.width = c.width;
        g.height = c.height;
        const std::size_t from = paper.calls.size();
        draw(g);
        std::vector<std::string> drawn;
        for (const std::string& s : calls(from))
            if (s.compare(0, 4, "move") == 0 || s.compare(0, 4, "line") == 0 || s.compare(0, 4, "text") == 0)
                drawn.push_back(s);
        EXPECT_EQ(drawn, c.expected) << c.what;
    }
}

// A hidden formula draws text and lines in white instead of its blue.
TEST_F(GlyphDrawing, HiddenFormulaDrawsInWhite)
{
    f.colour = platform::clBlue;
    f.shown = false;
    Thyglif& x = glyph("x");
    x.width = 18;
    draw(x);
    Thyglif bar(glyph::fraction, Thyglif::structural);
    bar.width = 10;
    draw(bar);
    EXPECT_NE(paper.calls_starting("textout")[0].find("font=times new roman,-30,2,FFFFFF"), std::string::npos);
    EXPECT_NE(paper.calls_starting("lineto")[0].find("pen=FFFFFF"), std::string::npos);
}

TEST_F(GlyphDrawing, FormulaDrawsWithAClearBrushAndRestoresIt)
{
    // Drawing a formula sets a clear brush for each text and puts the yellow solid brush back
    // afterwards.
    paper.canvas().brush = platform::Brush{platform::clYellow, platform::bsSolid};
    set_formula(f, "x+1");
    f.layout();
    f.draw(surface);
    const auto texts = paper.calls_starting("textout");
    ASSERT_EQ(texts.size(), 3u);
    for (const std::string& t : texts)
        EXPECT_NE(t.find("brush=00FFFF,clear"), std::string::npos) << t;
    EXPECT_EQ(paper.canvas().brush.style, platform::bsSolid);
    EXPECT_EQ(paper.canvas().brush.colour, platform::clYellow);
}

TEST_F(GlyphDrawing, ScaledSurfaceScalesTheGlyphs)
{
    // Scale 2 across and 3 down: the bar at x 5 and y 10 with width 20 is drawn from (10, 30) to
    // (50, 30).
    Tpapercanvas printer(paper.canvas(), false, 2, 3);
    Thyglif bar(glyph::fraction, Thyglif::structural);
    bar.x = 5;
    bar.y = 10;
    bar.width = 20;
    bar.draw(nullptr, f, printer);
    const std::vector<std::string> expected = {"moveto 10 30", "lineto 50 30"};
    EXPECT_EQ(calls(), expected);
}

} // namespace
