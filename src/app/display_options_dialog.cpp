#include "app/display_options_dialog.h"

TDisplayOptionsForm::TDisplayOptionsForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("DisplayOptionsForm");
    setWindowTitle("Display options");
    resize(designed_width, designed_height);
}
