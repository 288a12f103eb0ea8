/*
 * Tests that a document saved to disk reads back the same, and that every failed save or read
 * leaves things as they were. A save must throw EInOutError and leave the old file byte for byte
 * when a write stops part way, the folder is read-only or the disk is full, and it must leave no
 * extra file behind. A read must throw for a missing file or a device that never ends, and leave
 * the form's document unchanged.
 */
#include "files/disk_helpers.h"
#include "files/document_fixture.h"

#include "mathlib/errors.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <gtest/gtest.h>

#include <string>

namespace {

using support::contents;
using support::put;

class DocumentSave : public support::DocumentTest {
protected:
    // Saving fails, and the old file stays byte for byte.
    void expect_failed_save_keeps(const QString& path)
    {
        // The bytes are read before the save so that any change the failed save makes to the old
        // file shows in the comparison.
        const QByteArray before = contents(path);
        EXPECT_THROW(write_document_file(path, form), EInOutError);
        EXPECT_EQ(contents(path), before);
    }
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
    // The write hook writes half the data and then reports failure with -1, so the save fails
    // after it has already put bytes on the device.
    const auto half = [](QIODevice& device, const char* data, qint64 size) -> qint64 {
        device.write(data, size / 2);
        return -1;
    };
    // set_document_write returns the hook it replaces, and the test puts it back afterwards.
    // EXPECT_THROW does not return on failure, so the restore always runs.
    const Tdocument_write previous = set_document_write(half);
    expect_failed_save_keeps(path);
    set_document_write(previous);
    // Only the old file is listed, so a save that fails part way leaves no second file in the
    // folder.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"old.tl2"});
}

TEST_F(DocumentSave, ReadOnlyFolderKeepsTheOldFile)
{
    support::ReadOnlyFolder folder("the old document\n");
    if (!folder.available())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    ASSERT_TRUE(folder.ready());
    expect_failed_save_keeps(folder.old_path());
}

TEST_F(DocumentSave, FullDiskKeepsTheOldFile)
{
    support::SmallTmpfs disk("size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString path = disk.path() + "/old.tl2";
    put(path, "the old document\n");
    // The rest of the disk filled up.
    {
        QFile filler(disk.path() + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        // Writes 1 KiB blocks until a write or a flush falls short. The flush makes the data reach
        // the disk, so the loop stops only once the small tmpfs is really full.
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
    // Neither failed read may change the document, so its text must match the text taken before
    // them.
    EXPECT_EQ(document_text(form), before);
}

} // namespace
