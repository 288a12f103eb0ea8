#pragma once

#include <QImage>
#include <QPoint>

#include <string>

namespace resources {

// A 32 x 32 cursor picture and its hot spot.
struct CursorPicture {
    QImage image; // null when the name has no picture
    QPoint hot_spot;
};

// The tool cursors: "zoomin", "zoomout", "angle_1", "angle_2", "normal", "tangent", "solve_1",
// "solve_2", "diff_equation", "diff2_equation", "diff_grad0", "area_1", "area_2", "scatter",
// "delete", "move", "wire", "rotate", "reflect", "enlarge", "stretch", "shear", "length_1" ..
// "length_4" and "chalk".
CursorPicture cursor_picture(const std::string& name);

} // namespace resources
