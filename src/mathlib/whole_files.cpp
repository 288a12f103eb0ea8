#include "mathlib/whole_files.h"

#include "mathlib/errors.h"

#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

qint64 device_write(QIODevice& device, const char* data, qint64 size)
{
    return device.write(data, size);
}

std::string file_failure(std::string_view what, const QFileDevice& file)
{
    return std::string(what) + ": " + file.errorString().toStdString();
}

void write_whole_file(const QString& path, std::string_view bytes, const std::string& kind, Tfile_write write)
{
    const std::string cannot_create = "Cannot create the " + kind + " file";
    const std::string cannot_write = "Cannot write the " + kind + " file";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(file_failure(cannot_create, file));
    const qint64 size = static_cast<qint64>(bytes.size());
    // Flushed before the commit: commit alone may report success after a
    // failed flush (a full disk) and put an incomplete file in the old one's place.
    if (write(file, bytes.data(), size) != size || !file.flush() || file.error() != QFileDevice::NoError) {
        const std::string why = file_failure(cannot_write, file);
        file.cancelWriting();
        throw EInOutError(why);
    }
    if (!file.commit())
        throw EInOutError(file_failure(cannot_write, file));
}
