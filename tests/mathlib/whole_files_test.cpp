#include "mathlib/whole_files.h"

#include "mathlib/errors.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

class WholeFiles : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.path() + "/" + name; }
    static QByteArray contents(const QString& name)
    {
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    }
    // The message of the EInOutError that the write throws, "" when none.
    static std::string failure_of(const QString& name, Tfile_write write)
    {
        try {
            write_whole_file(name, "the new text\n", "point", write);
        } catch (const EInOutError& e) {
            return e.what();
        }
        return {};
    }

    QTemporaryDir dir;
};

TEST_F(WholeFiles, WritesTheBytesInPlaceOfTheOldFile)
{
    write_whole_file(path("a.txt"), "the old text\n", "document", &device_write);
    write_whole_file(path("a.txt"), "new\r\nlines\n", "document", &device_write);
    EXPECT_EQ(contents(path("a.txt")), "new\r\nlines\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

TEST_F(WholeFiles, AFailedWriteKeepsTheOldFileAndLeavesNothingElse)
{
    const auto refuse = [](QIODevice&, const char*, qint64) -> qint64 { return -1; };
    const auto half = [](QIODevice& device, const char* data, qint64 size) -> qint64 {
        device.write(data, size / 2);
        return size / 2;
    };
    for (const Tfile_write write : {Tfile_write(refuse), Tfile_write(half)}) {
        write_whole_file(path("old.txt"), "the old text\n", "point", &device_write);
        const std::string message = failure_of(path("old.txt"), write);
        EXPECT_EQ(message.rfind("Cannot write the point file: ", 0), 0u) << message;
        EXPECT_EQ(contents(path("old.txt")), "the old text\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.txt"});
    }
}

TEST_F(WholeFiles, AFailureAtTheFinalRenameIsReported)
{
    // While the bytes are written, a folder takes the file's name: the
    // written file cannot be put in its place.
    static QString target;
    target = path("a.txt");
    const auto folder_in_the_way = [](QIODevice& device, const char* data, qint64 size) -> qint64 {
        QFile::remove(target);
        QDir().mkpath(target + "/inside");
        return device.write(data, size);
    };
    write_whole_file(target, "the old text\n", "point", &device_write);
    const std::string message = failure_of(target, folder_in_the_way);
    EXPECT_EQ(message.rfind("Cannot write the point file: ", 0), 0u) << message;
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(WholeFiles, AFolderThatIsMissingCannotTakeTheFile)
{
    const std::string message = failure_of(path("missing/a.txt"), &device_write);
    EXPECT_EQ(message.rfind("Cannot create the point file: ", 0), 0u) << message;
    EXPECT_FALSE(QFile::exists(path("missing/a.txt")));
}

} // namespace
