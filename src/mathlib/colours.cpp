/*
 * Packs colours into one integer with red in the low byte, green in the next and blue above them,
 * and unpacks them again. It also maps colours to and from a fixed 16-entry grid, and writes a
 * colour as hexadecimal digits.
 */
#include "mathlib/colours.h"

#include "mathlib/errors.h"

#include <array>
#include <cstdint>
#include <limits>

namespace {

constexpr int white = 0xFFFFFF;

// Black, maroon, green, olive, navy, purple, teal, silver, gray, red, lime,
// yellow, blue, fuchsia, aqua, white.
constexpr std::array<int, 16> grid_colours = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

} // namespace

int rgb_of(int red, int green, int blue)
{
    // Summed in 64 bits, so parts that are too large throw a range error instead of wrapping; e.g.
    // 255, 128, 0 gives 255 + 32768 = 33023.
    const std::int64_t value = std::int64_t(red) + 256 * std::int64_t(green) + 65536 * std::int64_t(blue);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw ERangeError("Integer overflow");
    return int(value);
}

int red_of(int colour)
{
    return colour % 256;
}

int green_of(int colour)
{
    return (colour / 256) % 256;
}

int blue_of(int colour)
{
    return colour / 65536;
}

int colour_of_index(int index)
{
    if (index < 0 || index >= int(grid_colours.size()))
        return white;
    return grid_colours[std::size_t(index)];
}

int index_of_colour(int colour)
{
    for (std::size_t i = 0; i < grid_colours.size(); ++i) {
        if (grid_colours[i] == colour)
            return int(i);
    }
    // 15 is white, the same colour colour_of_index gives for an index out of range.
    return 15;
}

QString colour_hex(int colour)
{
    if (colour < 0 || colour > white)
        throw ERangeError("Range check error");
    // Each part becomes two upper-case hex digits, red first; e.g. 0x0080FF gives FF, 80 and 00,
    // so FF8000.
    auto two = [](int part) { return QStringLiteral("%1").arg(part, 2, 16, QLatin1Char('0')).toUpper(); };
    return two(red_of(colour)) + two(green_of(colour)) + two(blue_of(colour));
}
