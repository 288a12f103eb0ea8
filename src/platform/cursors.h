#pragma once

#include <QCursor>

#include <string>

namespace platform {

// The cursor of a name; the tool cursors are pictures drawn by the program (cursor_pictures.h),
// any other name (and a name without a picture) gives the default arrow.
QCursor cursor_by_name(const std::string& name);
bool has_cursor_picture(const std::string& name);

// Numbered cursor slots, as the program registers its tool cursors: an unregistered slot,
// or one whose name has no picture, gives the default arrow.
void register_cursor(int slot, const std::string& name);
QCursor cursor(int slot);

// The hourglass for the whole screen (over every window's own cursor) while on.
void set_hourglass(bool on);
bool hourglass_shown();

} // namespace platform
