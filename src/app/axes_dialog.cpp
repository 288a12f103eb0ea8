#include "app/axes_dialog.h"

TAxesForm::TAxesForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("AxesForm");
    setWindowTitle("Axes");
    resize(designed_width, designed_height);
}
