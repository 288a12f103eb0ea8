#include "app/about_box.h"

TAboutbox::TAboutbox(QWidget* parent) : QWidget(parent)
{
    setObjectName("Aboutbox");
    setWindowTitle("About Kurvex");
    resize(designed_width, designed_height);
}
