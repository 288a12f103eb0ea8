/*
 * Thin wrappers over Qt's application clipboard, which is shared with other programs, so every
 * call reads or replaces whatever is currently there.
 */
#include "platform/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace platform {

void set_clipboard_text(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

QString clipboard_text()
{
    return QApplication::clipboard()->text();
}

bool clipboard_has_text()
{
    // The clipboard may report no data at all, so a null pointer counts as no text.
    const QMimeData* m = QApplication::clipboard()->mimeData();
    return m && m->hasText();
}

void set_clipboard_picture(const QImage& picture)
{
    QApplication::clipboard()->setImage(picture);
}

QImage clipboard_picture()
{
    return QApplication::clipboard()->image();
}

} // namespace platform
