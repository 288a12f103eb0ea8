#pragma once

// A chalk stroke as the mouse draws it, without the mouse: a new mark at the
// first pixel, then a line to each further pixel.

#include "app/main_window.h"
#include "shapes/chalk.h"

#include <QPoint>

#include <cstddef>
#include <vector>

namespace chalk_test {

inline Tchalk& stroke(TForm2& form, const std::vector<QPoint>& pixels)
{
    Tchalk& mark = form.begin_chalk_mark(pixels.front().x(), pixels.front().y());
    for (std::size_t i = 1; i < pixels.size(); ++i)
        form.auto_chalk(pixels[i].x(), pixels[i].y());
    return mark;
}

} // namespace chalk_test
