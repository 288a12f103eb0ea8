#include "tools/memo_pad.h"

TLogForm::TLogForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("LogForm");
    setWindowTitle("LogForm");
    resize(designed_width, designed_height);
}
