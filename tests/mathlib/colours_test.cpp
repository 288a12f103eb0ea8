/*
 * Checks the colour helpers against the sixteen-entry dialog grid in both directions, then the
 * packing of red, green and blue parts into one int and back, and the six-digit hex text. Red sits
 * in the low byte and blue in the high byte, and the tests pin down what happens off the grid and
 * on overflow.
 */
#include "mathlib/colours.h"

#include "mathlib/errors.h"

#include <gtest/gtest.h>

namespace {

struct GridColour {
    int index;
    const char* name;
    int value;
};

// The dialogs' colour grid: index, name, value (blue green red).
const GridColour grid[] = {
    {0, "black", 0x000000},   {1, "maroon", 0x000080},  {2, "green", 0x008000}, {3, "olive", 0x008080},
    {4, "navy", 0x800000},    {5, "purple", 0x800080},  {6, "teal", 0x808000},  {7, "silver", 0xC0C0C0},
    {8, "gray", 0x808080},    {9, "red", 0x0000FF},     {10, "lime", 0x00FF00}, {11, "yellow", 0x00FFFF},
    {12, "blue", 0xFF0000},   {13, "fuchsia", 0xFF00FF}, {14, "aqua", 0xFFFF00}, {15, "white", 0xFFFFFF},
};

TEST(Colours, GridTableBothWays)
{
    for (const GridColour& c : grid) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colour_of_index(c.index), c.value);
        EXPECT_EQ(index_of_colour(c.value), c.index);
    }
}

TEST(Colours, OutsideTheGrid)
{
    // Any index outside 0 to 15 gives white, and any value not exactly in the grid gives index 15;
    // 0x0000FE, one below red, shows the match is exact, not nearest.
    EXPECT_EQ(colour_of_index(99), 0xFFFFFF);
    EXPECT_EQ(colour_of_index(16), 0xFFFFFF);
    EXPECT_EQ(colour_of_index(-1), 0xFFFFFF);
    EXPECT_EQ(index_of_colour(0x123456), 15);
    EXPECT_EQ(index_of_colour(0x0000FE), 15);
    EXPECT_EQ(index_of_colour(-1), 15);
}

TEST(Colours, PartsAndValue)
{
    struct Case {
        int red, green, blue, value;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {255, 0, 0, 255}, {0, 255, 0, 65280}, {0, 0, 255, 16711680},
        {1, 2, 3, 1 + 2 * 256 + 3 * 65536}, {255, 255, 255, 16777215},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rgb_of(c.red, c.green, c.blue), c.value);
        EXPECT_EQ(red_of(c.value), c.red);
        EXPECT_EQ(green_of(c.value), c.green);
        EXPECT_EQ(blue_of(c.value), c.blue);
    }
    // Parts beyond 255 carry into the next part as the arithmetic says.
    EXPECT_EQ(rgb_of(256, 0, 0), 256);
    EXPECT_EQ(green_of(256), 1);
}

TEST(Colours, RgbOfOverflowRaises)
{
    // 40000 * 65536 is 2621440000, past the int range, so rgb_of raises; 32767 * 65536 is
    // 2147418112 and still fits.
    EXPECT_THROW(rgb_of(0, 0, 40000), ERangeError);
    EXPECT_THROW(rgb_of(0, 0, -40000), ERangeError);
    EXPECT_THROW(rgb_of(2147483647, 1, 0), ERangeError);
    EXPECT_EQ(rgb_of(0, 0, 32767), 32767 * 65536);
}

TEST(Colours, HexForm)
{
    EXPECT_EQ(colour_hex(255), "FF0000");
    // 65536 * 16 + 1 is red 1, green 0, blue 16, and the text gives red, green, blue as two hex
    // digits each: 01, 00, 10.
    EXPECT_EQ(colour_hex(65536 * 16 + 1), "010010");
    EXPECT_EQ(colour_hex(0), "000000");
    EXPECT_EQ(colour_hex(0xFFFFFF), "FFFFFF");
    EXPECT_EQ(colour_hex(0xABCDEF), "EFCDAB");
    EXPECT_EQ(colour_hex(colour_of_index(12)), "0000FF");
}

TEST(Colours, HexOfANonRgbValueRaises)
{
    EXPECT_THROW(colour_hex(-1), ERangeError);
    EXPECT_THROW(colour_hex(-2147483647 - 1), ERangeError);
    // Only 0 to 0xFFFFFF have a hex form.
    EXPECT_THROW(colour_hex(0x1000000), ERangeError);
}

} // namespace
