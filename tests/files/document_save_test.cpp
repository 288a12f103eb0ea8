#include "files/document_fixture.h"

#include "mathlib/errors.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace {

class DocumentSave : public support::DocumentTest {
protected:
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Saving fails, and the old file stays byte for byte.
    void expect_failed_save_keeps(const QString& path)
    {
        const QByteArray before = contents(path);
        EXPECT_THROW(write_document_file(path, form), EInOutError);
        EXPECT_EQ(contents(path), before);
    }
};

// A small tmpfs of its own, unmounted with the object; mounted only where
// the process may mount (root in a container or on a build machine).
class SmallTmpfs {
public:
    explicit SmallTmpfs(const char* options)
    {
        if (!dir_.isValid())
            return;
        mounted_ = ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallTmpfs()
    {
        if (mounted_)
            ::umount(dir_.path().toLocal8Bit().constData());
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    bool make_read_only()
    {
        return ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

TEST_F(DocumentSave, SavedFileReadsBack)
{
    fill_document();
    const QString path = home.path() + "/whole.tl2";
    write_document_file(path, form);
    EXPECT_EQ(contents(path).toStdString(), document_text(form));
    TForm2 other;
    other.create();
    read_document_file(path, other, false);
    EXPECT_EQ(document_text(other), document_text(form));
    // Saving again replaces the file.
    form.scan_interval = 4;
    write_document_file(path, form);
    EXPECT_EQ(contents(path).toStdString(), document_text(form));
}

TEST_F(DocumentSave, WriteFailingPartWayKeepsTheOldFile)
{
    const QString path = home.path() + "/old.tl2";
    put(path, "the old document\n");
    const auto half = [](QIODevice& device, const char* data, qint64 size) -> qint64 {
        device.write(data, size / 2);
        return -1;
    };
    const Tdocument_write previous = set_document_write(half);
    expect_failed_save_keeps(path);
    set_document_write(previous);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"old.tl2"});
}

TEST_F(DocumentSave, ReadOnlyFolderKeepsTheOldFile)
{
    if (::geteuid() != 0) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/old.tl2";
        put(path, "the old document\n");
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        expect_failed_save_keeps(path);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return;
    }
    // Permissions do not stop root: a read-only file system does.
    SmallTmpfs disk("size=256k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString path = disk.path() + "/old.tl2";
    put(path, "the old document\n");
    ASSERT_TRUE(disk.make_read_only());
    expect_failed_save_keeps(path);
}

TEST_F(DocumentSave, FullDiskKeepsTheOldFile)
{
    SmallTmpfs disk("size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString path = disk.path() + "/old.tl2";
    put(path, "the old document\n");
    // The rest of the disk filled up.
    {
        QFile filler(disk.path() + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    expect_failed_save_keeps(path);
    // No half-written file is left behind.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), (QStringList{"filler", "old.tl2"}));
}

TEST_F(DocumentSave, MissingAndEndlessFilesFailToOpen)
{
    const std::string before = document_text(form);
    EXPECT_THROW(read_document_file(home.path() + "/none.tl2", form, false), EInOutError);
    // A device that never ends is read no further than the size limit.
    EXPECT_THROW(read_document_file("/dev/zero", form, false), EInOutError);
    EXPECT_EQ(document_text(form), before);
}

} // namespace
