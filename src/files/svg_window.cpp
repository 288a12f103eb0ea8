#include "files/svg_window.h"

TSVGForm::TSVGForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("SVGForm");
    setWindowTitle("SVGForm");
    resize(designed_width, designed_height);
}
