#include "shapes/transformation_window.h"

TForm12::TForm12(QWidget* parent) : QWidget(parent)
{
    setObjectName("Form12");
    setWindowTitle("Transformation");
    resize(designed_width, designed_height);
}
