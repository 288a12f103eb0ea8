#include "tools/textbox_editor.h"

Ttextbox::Ttextbox(QWidget* parent) : QWidget(parent)
{
    setObjectName("textbox");
    setWindowTitle("textbox");
    resize(designed_width, designed_height);
}
