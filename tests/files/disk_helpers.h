#pragma once

// Whole files read and written by the tests, and places where saving fails:
// a small tmpfs of the test's own and a folder that refuses new files.

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <optional>

namespace support {

inline QByteArray contents(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

inline void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A small tmpfs of its own, unmounted with the object; mounted only where
// the process may mount (root in a container or on a build machine).
class SmallTmpfs {
public:
    explicit SmallTmpfs(const char* options)
    {
        if (!dir_.isValid())
            return;
        mounted_ = ::mount("tmpfs", native(), "tmpfs", 0, options) == 0;
    }
    ~SmallTmpfs()
    {
        if (mounted_)
            ::umount(native());
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    bool make_read_only() { return ::mount("tmpfs", native(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    const char* native()
    {
        native_ = dir_.path().toLocal8Bit();
        return native_.constData();
    }
    QTemporaryDir dir_;
    QByteArray native_;
    bool mounted_ = false;
};

// A folder holding old.tl2 with the given bytes that refuses new files:
// permissions, or for root (whom they do not stop) a read-only tmpfs. Root
// can make one only where the process may mount; available() says whether
// this process can, ready() whether the folder was made.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QByteArray& old_file)
    {
        if (::geteuid() != 0) {
            old_path_ = dir_.path() + "/old.tl2";
            put(old_path_, old_file);
            ready_ = QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        disk_.emplace("size=256k");
        old_path_ = disk_->path() + "/old.tl2";
        if (!disk_->mounted())
            return;
        put(old_path_, old_file);
        ready_ = disk_->make_read_only();
    }
    ~ReadOnlyFolder()
    {
        if (!disk_)
            QFile::setPermissions(dir_.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool available() const { return !disk_ || disk_->mounted(); }
    bool ready() const { return ready_; }
    const QString& old_path() const { return old_path_; }

private:
    QTemporaryDir dir_;
    std::optional<SmallTmpfs> disk_;
    QString old_path_;
    bool ready_ = false;
};

} // namespace support
