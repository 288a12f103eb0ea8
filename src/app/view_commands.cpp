// Tool modes and their cursors.
#include "app/main_window.h"

#include "platform/cursors.h"

#include <QLineEdit>
#include <QToolButton>

void TForm2::set_cursor(int mode)
{
    tool_mode = static_cast<std::int16_t>(mode);
    client()->setCursor(platform::cursor(mode));
}

void TForm2::reset_arrow()
{
    set_cursor(-2);
    SpeedButton8->setChecked(true);
}

void TForm2::enable_panel6(bool on)
{
    exactmousebutton->setEnabled(on);
    Edit4->setEnabled(on);
    Edit5->setEnabled(on);
}
