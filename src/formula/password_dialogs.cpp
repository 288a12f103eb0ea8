#include "formula/password_dialogs.h"

Tpasswordform::Tpasswordform(QWidget* parent) : QWidget(parent)
{
    setObjectName("passwordform");
    setWindowTitle("View formula access");
    resize(designed_width, designed_height);
}

Tsetpassform::Tsetpassform(QWidget* parent) : QWidget(parent)
{
    setObjectName("setpassform");
    setWindowTitle("Set password");
    resize(designed_width, designed_height);
}
