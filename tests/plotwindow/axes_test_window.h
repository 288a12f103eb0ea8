#pragma once

// An axes window set up as the main window sets it up: plot edges 10, 64,
// -10, -29, no margin, the default view x -6 .. 6, y -4 .. 4, flags 15 and the
// default pens, on a white client area of the given size.

#include "plotwindow/axes_window.h"

#include <QColor>
#include <QImage>

#include <memory>

namespace axes_test {

inline std::unique_ptr<TForm3> make_window(int client_width = 800, int client_height = 600,
                                          int flags = 15)
{
    auto form = std::make_unique<TForm3>();
    form->create();
    form->set_client_size(client_width, client_height);
    form->setdefaults9();
    form->setup_axes(10, 64, -6, 6, -4, 4, -10, -29, 0, flags);
    form->image().fill(QColor(Qt::white));
    return form;
}

// Clears the client area and paints paper and axes on the window's surface.
inline void paint(TForm3& form)
{
    form.image().fill(QColor(Qt::white));
    form.where_paint(*form.screen_canvas);
}

}  // namespace axes_test
