#include "mathlib/whole_files.h"

#include "mathlib/errors.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QRandomGenerator>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

qint64 device_write(QIODevice& device, const char* data, qint64 size)
{
    return device.write(data, size);
}

std::string file_failure(std::string_view what, const QFileDevice& file)
{
    return std::string(what) + ": " + file.errorString().toStdString();
}

namespace {

Tbefore_replace before_replace;

// The links a name may pass through before it is taken as a loop, as the
// system counts them.
constexpr int link_hops = 40;

std::string system_reason(int error)
{
    return std::strerror(error);
}

QByteArray folder_of(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray name_of(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The file that path names once every link on its last part is followed; a
// name that names nothing (a new file, or a dangling link's target) stands.
QByteArray followed(QByteArray path, const std::string& cannot)
{
    for (int hop = 0; hop < link_hops; ++hop) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0 || n >= link.size())
            return path;
        link.truncate(n);
        path = link.startsWith('/') ? link : folder_of(path) + '/' + link;
    }
    throw EInOutError(cannot + ": " + system_reason(ELOOP));
}

// A descriptor closed with the object.
class Tdescriptor {
public:
    explicit Tdescriptor(int fd = -1) : fd_(fd) {}
    ~Tdescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Tdescriptor(const Tdescriptor&) = delete;
    Tdescriptor& operator=(const Tdescriptor&) = delete;

    int get() const { return fd_; }
    // Closes it now; the system's error number, 0 when it closed cleanly.
    int close()
    {
        const int fd = std::exchange(fd_, -1);
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// A short name of its own beside the target, so that a target of the
// longest name the folder takes can be saved again.
QByteArray temporary_name()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = QByteArrayLiteral(".kx");
    for (int i = 0; i < 8; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

// All of bytes put through write into the open file fd, or EInOutError.
void put_bytes(int fd, std::string_view bytes, const std::string& cannot_write, Tfile_write write)
{
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        throw EInOutError(file_failure(cannot_write, file));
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
    if (file.error() != QFileDevice::NoError || (written == size && !file.flush()))
        throw EInOutError(file_failure(cannot_write, file));
    if (written != size)
        throw EInOutError(cannot_write + ": only " + std::to_string(written) + " of " + std::to_string(size) +
                          " bytes were taken");
}

} // namespace

void write_whole_file(const QString& path, std::string_view bytes, const std::string& kind, Tfile_write write,
                      Tlinks links)
{
    const std::string cannot_create = "Cannot create the " + kind + " file";
    const std::string cannot_write = "Cannot write the " + kind + " file";
    const QByteArray native = QFile::encodeName(path);
    const QByteArray target = links == Tlinks::follow ? followed(native, cannot_create) : native;
    const QByteArray name = name_of(target);

    // The temporary file and the rename go through one handle on the
    // folder: both happen in the folder the name had at the start.
    const Tdescriptor folder(::open(folder_of(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        throw EInOutError(cannot_create + ": " + system_reason(errno));
    // A name the folder cannot take (too long) fails before anything is written.
    struct stat old {};
    const bool found = ::fstatat(folder.get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found && errno != ENOENT)
        throw EInOutError(cannot_create + ": " + system_reason(errno));
    const bool replacing = found && S_ISREG(old.st_mode);

    // Created exclusively: nothing that stood at the name, a link neither,
    // is opened. The mode asked for is reduced by the umask.
    QByteArray temporary;
    int created = -1;
    for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
        temporary = temporary_name();
        created = ::openat(folder.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           0666);
        if (created < 0 && errno != EEXIST)
            break;
    }
    if (created < 0)
        throw EInOutError(cannot_create + ": " + system_reason(errno));
    Tdescriptor fd(created);
    try {
        if (replacing)
            ::fchmod(fd.get(), old.st_mode & 07777);
        put_bytes(fd.get(), bytes, cannot_write, write);
        // On the disk before it takes the old file's place, so that a crash
        // leaves the old file or the whole new one.
        if (::fsync(fd.get()) != 0)
            throw EInOutError(cannot_write + ": " + system_reason(errno));
        if (const int error = fd.close())
            throw EInOutError(cannot_write + ": " + system_reason(error));
        if (before_replace)
            before_replace(QFile::decodeName(target));
        if (::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0)
            throw EInOutError(cannot_write + ": " + system_reason(errno));
    } catch (...) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        throw;
    }
}

Tbefore_replace set_before_replace(Tbefore_replace hook)
{
    return std::exchange(before_replace, std::move(hook));
}
