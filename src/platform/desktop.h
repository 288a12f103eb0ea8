#pragma once

// Opening a local file in the desktop's viewer for its type.

#include <QUrl>

#include <functional>

namespace platform {

// Opens url in the desktop's viewer; false when the desktop could not.
bool open_in_viewer(const QUrl& url);

// Replaces the desktop's viewer (tests); an empty function puts the
// desktop's back. Returns the one it replaced.
using Viewer = std::function<bool(const QUrl&)>;
Viewer set_viewer(Viewer viewer);

} // namespace platform
