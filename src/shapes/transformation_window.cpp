#include "shapes/transformation_window.h"

#include <QLineEdit>

TForm12::TForm12(QWidget* parent) : QWidget(parent)
{
    setObjectName("Form12");
    setWindowTitle("Transformation");
    resize(designed_width, designed_height);

    const auto edit = [this](const char* name, int top) {
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(name);
        e->setGeometry(96, top, 49, 21);
        return e;
    };
    Edit6 = edit("Edit6", 8);
    Edit7 = edit("Edit7", 32);
}

void TForm12::reset_trackbar()
{
    // The window has no mode buttons or slider yet: no mode is down.
}
