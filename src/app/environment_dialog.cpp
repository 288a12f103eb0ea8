#include "app/environment_dialog.h"

TEnvironmentForm::TEnvironmentForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("EnvironmentForm");
    setWindowTitle("Environment Variables");
    resize(designed_width, designed_height);
}
