#include "app/range_of_t_window.h"

TParam_form::TParam_form(QWidget* parent) : QWidget(parent)
{
    setObjectName("Param_form");
    setWindowTitle("Range of t");
    resize(designed_width, designed_height);
}
