/*
 * Gives the program's cursors: names are turned into pictures with hot spots, numbered slots map
 * to names, and the screen-wide hourglass is switched on and off. Slot names are looked up again
 * on each cursor() call, so a slot can be re-registered at any time.
 */
#include "platform/cursors.h"

#include "resources/cursor_pictures.h"

#include <QApplication>
#include <QPixmap>

#include <map>

namespace platform {

namespace {

std::map<int, std::string>& cursor_slots()
{
    // Function-local static, so the map is built on first use.
    static std::map<int, std::string> s;
    return s;
}

bool hourglass = false;

} // namespace

bool has_cursor_picture(const std::string& name)
{
    return !resources::cursor_picture(name).image.isNull();
}

QCursor cursor_by_name(const std::string& name)
{
    const resources::CursorPicture pic = resources::cursor_picture(name);
    // A name without a picture falls back to the arrow.
    if (pic.image.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(pic.image), pic.hot_spot.x(), pic.hot_spot.y());
}

void register_cursor(int slot, const std::string& name)
{
    // Registering a slot again replaces its name.
    cursor_slots()[slot] = name;
}

QCursor cursor(int slot)
{
    const auto it = cursor_slots().find(slot);
    if (it == cursor_slots().end())
        return QCursor(Qt::ArrowCursor);
    return cursor_by_name(it->second);
}

void set_hourglass(bool on)
{
    // Repeated calls with the same value do nothing, so each override cursor set is matched by
    // exactly one restore.
    if (on == hourglass)
        return;
    hourglass = on;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

bool hourglass_shown()
{
    return hourglass;
}

} // namespace platform
