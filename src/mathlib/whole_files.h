#pragma once

// Text files written whole, so that a save that fails keeps the old file.

#include <QtGlobal>

#include <string>
#include <string_view>

class QFileDevice;
class QIODevice;
class QString;

// The call that puts a file's bytes into the device being written.
using Tfile_write = qint64 (*)(QIODevice& device, const char* data, qint64 size);

// QIODevice::write.
qint64 device_write(QIODevice& device, const char* data, qint64 size);

// what, ": " and the text of the file's last error.
std::string file_failure(std::string_view what, const QFileDevice& file);

// The bytes, put into the file at path through write, take the place of any
// old file only once all of them are written and flushed. A failure throws
// EInOutError "Cannot create the <kind> file: ..." or "Cannot write the
// <kind> file: ..." and leaves the old file as it was.
void write_whole_file(const QString& path, std::string_view bytes, const std::string& kind, Tfile_write write);
