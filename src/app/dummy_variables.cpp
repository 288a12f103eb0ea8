// The dummy-variable tools of the main window.
#include "app/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

void TForm2::dummy_enabled(bool on)
{
    addbutton->setEnabled(on);
    takebutton->setEnabled(on);
    timesButton->setEnabled(on);
    dividebutton->setEnabled(on);
    Edit2->setEnabled(on);
    Edit3->setEnabled(on);
    if (!on)
        Label1->setText("_");
}
