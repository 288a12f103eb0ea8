// A font given by its cell height (a positive height) gets the largest pixel
// size whose ascent + descent is not above that height, for every face of
// the name table and every style.

#include "platform/canvas.h"
#include "platform/fonts.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Font;

// Ascent + descent of the font's face and style at a pixel size.
int cell_at(const QFont& face, int pixels)
{
    QFont f = face;
    f.setPixelSize(pixels);
    const QFontMetrics m(f);
    return m.ascent() + m.descent();
}

TEST(FontCellHeight, TheLargestSizeThatFitsTheCell)
{
    const char* const names[] = {"times new roman", "arial", "ms sans serif", "comic sans MS",
                                 "script",          "symbol", "wingdings"};
    const unsigned styles[] = {0u, unsigned(platform::fsBold), unsigned(platform::fsItalic),
                               unsigned(platform::fsBold | platform::fsItalic)};
    constexpr int largest_cell = 90;
    for (const char* name : names) {
        for (const unsigned style : styles) {
            Font font;
            font.name = name;
            font.style = style;
            font.height = -10;
            const QFont face = platform::qfont(font);
            // Each pixel size's cell, one size beyond the largest that can fit.
            std::vector<int> cells{0};
            for (int px = 1; px <= largest_cell + 1; ++px)
                cells.push_back(cell_at(face, px));
            for (int cell = 4; cell <= largest_cell; ++cell) {
                SCOPED_TRACE(std::string(name) + " style " + std::to_string(style) + " cell " +
                             std::to_string(cell));
                int fits = 1;
                for (int px = 1; px <= largest_cell + 1; ++px)
                    if (cells[px] <= cell)
                        fits = px;
                font.height = cell;
                const int got = platform::qfont(font).pixelSize();
                ASSERT_EQ(got, fits) << "cell " << cells[got] << " at " << got << " px, " << cells[got + 1]
                                     << " at " << got + 1;
            }
        }
    }
}

TEST(FontCellHeight, TimesAtCellSixteen)
{
    Font font;
    font.name = "times new roman";
    font.height = 16;
    const QFont f = platform::qfont(font);
    EXPECT_EQ(f.pixelSize(), 15);
    const QFontMetrics m(f);
    EXPECT_LE(m.ascent() + m.descent(), 16);
}

} // namespace
