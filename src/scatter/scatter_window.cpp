#include "scatter/scatter_window.h"

TScatter2Form::TScatter2Form(QWidget* parent) : QWidget(parent)
{
    setObjectName("Scatter2Form");
    setWindowTitle("");
    resize(designed_width, designed_height);
}
