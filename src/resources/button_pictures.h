#pragma once

// The pictures on the tool buttons, drawn with QPainter on a 20 x 20 grid at
// the size and pixel ratio they are shown at, when they are first painted.

#include <QColor>
#include <QIcon>
#include <QSize>

#include <string>
#include <vector>

namespace resources {

// The size the pictures are drawn for; buttons 22 or more pixels high and
// wide show them at this size.
inline constexpr QSize button_picture_size{20, 20};

// The board behind every chalk picture, and behind no other.
inline const QColor chalk_board(40, 80, 62);

// The picture of that name; a null icon when there is none.
QIcon button_picture(const std::string& name);

// A chalk stroke and stick in the colour on the board: the chalk panel's
// colour buttons.
QIcon chalk_picture(QColor colour);

// Every name that has a picture.
std::vector<std::string> button_picture_names();

} // namespace resources
