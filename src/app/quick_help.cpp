#include "app/quick_help.h"

Tquickhelp::Tquickhelp(QWidget* parent) : QWidget(parent)
{
    setObjectName("quickhelp");
    setWindowTitle("Quick Help");
    resize(designed_width, designed_height);
}
