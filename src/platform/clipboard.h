#pragma once

#include <QImage>
#include <QString>

namespace platform {

// The system clipboard: text and pictures.
void set_clipboard_text(const QString& text);
QString clipboard_text();
bool clipboard_has_text();
void set_clipboard_picture(const QImage& picture);
QImage clipboard_picture(); // null when the clipboard holds no picture

} // namespace platform
