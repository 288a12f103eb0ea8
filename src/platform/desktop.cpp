/*
 * Opens URLs through a replaceable viewer function, falling back to Qt's desktop services while
 * none is set.
 */
#include "platform/desktop.h"

#include <QDesktopServices>

namespace platform {

namespace {

Viewer& current_viewer()
{
    static Viewer v;
    return v;
}

} // namespace

bool open_in_viewer(const QUrl& url)
{
    // An empty function means no replacement is set.
    if (current_viewer())
        return current_viewer()(url);
    return QDesktopServices::openUrl(url);
}

Viewer set_viewer(Viewer viewer)
{
    Viewer previous = std::move(current_viewer());
    current_viewer() = std::move(viewer);
    return previous;
}

} // namespace platform
