#include "app/axes_dialog.h"

#include "plotwindow/axes_window.h"

#include <utility>

TAxesForm::TAxesForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("AxesForm");
    setWindowTitle("Axes");
    resize(designed_width, designed_height);
}

bool TAxesForm::set_view_ranges(TForm3& view, extended x_min, extended x_max, extended y_min, extended y_max)
{
    if (x_min > x_max)
        std::swap(x_min, x_max);
    if (y_min > y_max)
        std::swap(y_min, y_max);
    if (!TForm3::check_overflow(x_min, x_max, y_min, y_max))
        return false;
    view.x_min = x_min;
    view.x_max = x_max;
    view.y_min = y_min;
    view.y_max = y_max;
    view.out_axes();
    return true;
}
