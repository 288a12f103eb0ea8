#pragma once

// Colour values (red + 256 * green + 65536 * blue), their parts, the index of
// the dialogs' 16-colour grids and the hexadecimal form of the SVG text.

#include <QString>

// Throws ERangeError when the value does not fit an integer.
int rgb_of(int red, int green, int blue);
int red_of(int colour);
int green_of(int colour);
int blue_of(int colour);

// Colour of grid index 0 .. 15; any other index gives white.
int colour_of_index(int index);
// Grid index of a colour; a colour not in the grid gives 15.
int index_of_colour(int colour);

// Six upper-case hexadecimal digits: red, green, blue. Throws ERangeError
// for a value that is not a plain RGB value.
QString colour_hex(int colour);
