#include "mathlib/whole_files.h"

#include "mathlib/errors.h"

#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <string>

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
    // A write that stops short (a disk that fills up) is followed by one for
    // the rest, which then fails with the system's reason.
    qint64 written = 0;
    while (written < size) {
        const qint64 n = write(file, bytes.data() + written, size - written);
        if (n <= 0)
            break;
        written += n;
    }
    // Flushed before the commit: commit alone may report success after a
    // failed flush (a full disk) and put an incomplete file in the old one's place.
    if (written != size || !file.flush() || file.error() != QFileDevice::NoError) {
        const std::string why = file.error() != QFileDevice::NoError || written == size
                                    ? file_failure(cannot_write, file)
                                    : cannot_write + ": only " + std::to_string(written) + " of " +
                                          std::to_string(size) + " bytes were taken";
        file.cancelWriting();
        throw EInOutError(why);
    }
    if (!file.commit())
        throw EInOutError(file_failure(cannot_write, file));
}
