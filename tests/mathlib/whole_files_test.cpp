#include "mathlib/whole_files.h"

#include "mathlib/errors.h"
#include "support/before_replace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class WholeFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + "/" + name; }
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

    // Every name in folder, hidden ones and links too.
    static QStringList everything_in(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static int mode_of(const QString& name)
    {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(name).constData(), &info), 0) << name.toStdString();
        return static_cast<int>(info.st_mode & 07777);
    }
    static bool is_link(const QString& name)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(name).constData(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    static void link(const QString& target, const QString& name)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()), 0)
            << name.toStdString();
    }

    QTemporaryDir dir;
};

// The umask of the process while the object lives.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

using support::BeforeReplace;

TEST_F(WholeFiles, WritesTheBytesInPlaceOfTheOldFile)
{
    write_whole_file(path("a.txt"), "the old text\n", "document", &device_write);
    write_whole_file(path("a.txt"), "new\r\nlines\n", "document", &device_write);
    EXPECT_EQ(contents(path("a.txt")), "new\r\nlines\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"a.txt"});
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
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"old.txt"});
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
}

TEST_F(WholeFiles, AFolderThatIsMissingCannotTakeTheFile)
{
    EXPECT_EQ(failure_of(path("missing/a.txt"), &device_write),
              "Cannot create the point file: No such file or directory");
    EXPECT_FALSE(QFile::exists(path("missing/a.txt")));
}

// A name as long as the folder takes can be written again and again: the
// file written first has a short name of its own. One byte longer, the
// system's reason is given.
TEST_F(WholeFiles, NamesUpToTheLongestTheFolderTakes)
{
    const long longest = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(longest, 8);
    for (const long length : {longest - 6, longest - 1, longest}) {
        SCOPED_TRACE(length);
        const QString name = path(QString(int(length) - 4, QLatin1Char('n')) + ".eqn");
        write_whole_file(name, "first\n", "equation", &device_write);
        write_whole_file(name, "second\n", "equation", &device_write);
        EXPECT_EQ(contents(name), "second\n");
        EXPECT_EQ(everything_in(dir.path()), QStringList{QFileInfo(name).fileName()});
        QFile::remove(name);
    }
    const QString too_long = path(QString(int(longest) + 1, QLatin1Char('n')));
    EXPECT_EQ(failure_of(too_long, &device_write), "Cannot create the point file: File name too long");
    EXPECT_EQ(everything_in(dir.path()), QStringList{});
}

// A new file gets 0666 less the umask; a replaced one keeps its mode.
TEST_F(WholeFiles, ModesAreThoseOfANewOrOfTheReplacedFile)
{
    for (const mode_t mask : {mode_t(022), mode_t(002), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const Umask umask(mask);
        const QString name = path("new.txt");
        write_whole_file(name, "new\n", "document", &device_write);
        EXPECT_EQ(mode_of(name), int(0666 & ~mask));
        for (const int kept : {0600, 0640, 0664, 0444}) {
            ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), mode_t(kept)), 0);
            write_whole_file(name, "again\n", "document", &device_write);
            EXPECT_EQ(mode_of(name), kept);
            EXPECT_EQ(contents(name), "again\n");
        }
        QFile::remove(name);
    }
}

// A link the user made to his own file is written through: the file it
// names gets the bytes, written beside it, and the link stays. With
// Tlinks::replace the link itself gives way and its target is untouched.
TEST_F(WholeFiles, LinksFollowedOrReplaced)
{
    const QString elsewhere = path("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = elsewhere + "/own.txt";
    struct Case {
        const char* name;
        QString link_text; // as the link holds it
        bool chain;        // a link to a link to the target
    } cases[] = {{"absolute", target, false}, {"relative", "elsewhere/own.txt", false}, {"chain", target, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_whole_file(target, "own file\n", "document", &device_write);
        const QString name = path("link.txt");
        if (c.chain) {
            link(c.link_text, path("middle.txt"));
            link("middle.txt", name);
        } else {
            link(c.link_text, name);
        }
        write_whole_file(name, "through the link\n", "document", &device_write);
        EXPECT_TRUE(is_link(name));
        EXPECT_EQ(contents(target), "through the link\n");
        EXPECT_EQ(everything_in(elsewhere), QStringList{"own.txt"});

        write_whole_file(name, "in the link's place\n", "page", &device_write, Tlinks::replace);
        EXPECT_FALSE(is_link(name));
        EXPECT_EQ(contents(name), "in the link's place\n");
        EXPECT_EQ(contents(target), "through the link\n");
        QFile::remove(name);
        QFile::remove(path("middle.txt"));
    }

    // A dangling link names the file to make; a loop of links is refused.
    link(elsewhere + "/made.txt", path("dangling.txt"));
    write_whole_file(path("dangling.txt"), "made\n", "document", &device_write);
    EXPECT_EQ(contents(elsewhere + "/made.txt"), "made\n");
    link("loop_b", path("loop_a"));
    link("loop_a", path("loop_b"));
    EXPECT_EQ(failure_of(path("loop_a"), &device_write),
              "Cannot create the point file: Too many levels of symbolic links");
}

// Whatever another process puts at the name while the bytes are written,
// a link to a file of the user's most of all, is replaced, never written
// through; the file the link names keeps its bytes.
TEST_F(WholeFiles, ALinkPutAtTheNameMeanwhileIsReplaced)
{
    const QString precious = path("precious.tl2");
    write_whole_file(precious, "precious\n", "document", &device_write);
    for (const Tlinks links : {Tlinks::follow, Tlinks::replace}) {
        const QString name = path("page1.tl2");
        write_whole_file(name, "old page\n", "document", &device_write, links);
        std::vector<QString> seen;
        {
            const BeforeReplace plant([&](const QString& target) {
                seen.push_back(target);
                QFile::remove(target);
                link(precious, target);
            });
            write_whole_file(name, "new page\n", "document", &device_write, links);
        }
        EXPECT_EQ(seen, std::vector<QString>{name});
        EXPECT_FALSE(is_link(name));
        EXPECT_EQ(contents(name), "new page\n");
        EXPECT_EQ(contents(precious), "precious\n");
        EXPECT_EQ(everything_in(dir.path()), (QStringList{"page1.tl2", "precious.tl2"}));
        QFile::remove(name);
    }
}

// A failure after the new file is complete (here in the hook) removes it
// and keeps the old one.
TEST_F(WholeFiles, AFailureBeforeTheReplaceLeavesNothingBehind)
{
    const QString name = path("a.txt");
    write_whole_file(name, "the old text\n", "point", &device_write);
    {
        const BeforeReplace fail([](const QString&) { throw EInOutError("stopped"); });
        EXPECT_THROW(write_whole_file(name, "new\n", "point", &device_write), EInOutError);
    }
    EXPECT_EQ(contents(name), "the old text\n");
    EXPECT_EQ(everything_in(dir.path()), QStringList{"a.txt"});
}

} // namespace
