// Scatter point files: reading, writing and their bounds.
#include "app/point_arrays.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "scatter/point_file.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<extended, extended>>;

// Pairs list.x[i] with list.y[i], taking the length from x.
Points pairs(const Tpoint_list& list)
{
    Points out;
    for (std::size_t i = 0; i < list.x.size(); ++i)
        out.emplace_back(list.x[i], list.y[i]);
    return out;
}

// Runs read_points on a string stream, so each case can be written as plain text.
Points read_text(const std::string& text)
{
    std::istringstream in(text);
    return pairs(read_points(in));
}

// Builds the pair of Trealdata arrays that write_points and write_point_file take, from a list of
// points.
struct Arrays {
    Trealdata x{0, 0, 16, 16, true};
    Trealdata y{0, 0, 16, 16, true};

    explicit Arrays(const Points& points)
    {
        for (const auto& [a, b] : points) {
            x.add(a);
            y.add(b);
        }
    }
};

TEST(PointFile, EachPointIsAnXLineAndAYLine)
{
    struct Case {
        const char* name;
        std::string text;
        Points points;
    };
    // A line that does not parse drops its whole pair, whichever half fails. A lone last x is
    // dropped, trailing blank lines are skipped, and text after the first field of a line is
    // ignored.
    const std::vector<Case> cases = {
        {"four lines", "1\n2\n3\n4\n", {{1, 2}, {3, 4}}},
        {"no line end at the end", "1\n2\n3\n4", {{1, 2}, {3, 4}}},
        {"a trailing empty line", "1\n2\n3\n4\n\n", {{1, 2}, {3, 4}}},
        {"blank lines and blanks at the end", "1\n2\n3\n4\n \n\t\n\n", {{1, 2}, {3, 4}}},
        {"CRLF line ends", "1\r\n2\r\n3\r\n4\r\n\r\n", {{1, 2}, {3, 4}}},
        {"the rest of a line ignored", "1 9\n2 x\n3\n4\n", {{1, 2}, {3, 4}}},
        {"a word for a y skips its pair", "1\n2\n3\nfour\n5\n6\n", {{1, 2}, {5, 6}}},
        {"a word for an x skips its pair", "1\n2\nthree\n4\n5\n6\n", {{1, 2}, {5, 6}}},
        {"no nan, inf or hex", "nan\n1\ninf\n2\n0x10\n3\n7\n8\n", {{7, 8}}},
        {"a value beyond the range", "1e5000\n1\n2\n3\n", {{2, 3}}},
        {"an x without its y", "1\n2\n3\n", {{1, 2}}},
        {"the written form", " 1.50000000000000E+0000\n-2.25000000000000E-0003\n", {{1.5L, -2.25e-3L}}},
        {"an empty file", "", {}},
        {"only blanks", "\n\n  \r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_text(c.text), c.points);
    }
}

TEST(PointFile, MoreThanTheArraysTakeOrAnOversizedTextIsRefused)
{
    std::string full;
    // Exactly point_file_max_points pairs is accepted; one pair more throws EInOutError with 64000
    // in its message.
    for (int i = 0; i < point_file_max_points; ++i)
        full += "1\n2\n";
    std::istringstream in(full);
    EXPECT_EQ(read_points(in).x.size(), static_cast<std::size_t>(point_file_max_points));

    std::istringstream one_more(full + "3\n4\n");
    try {
        read_points(one_more);
        FAIL() << "64001 points read";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("64000"), std::string::npos) << e.what();
    }

    // A text one byte over point_file_size_limit is refused even though it holds only blanks and
    // no point.
    std::istringstream huge(std::string(static_cast<std::size_t>(point_file_size_limit) + 1, ' '));
    EXPECT_THROW(read_points(huge), EInOutError);
}

TEST(PointFile, WrittenPointsReadBackInTheWrittenForm)
{
    // The values include 1e-300 and -7e4000L, the second outside double's range, so the round trip
    // also checks the precision of extended in the written form.
    const Points points = {{1, 2}, {-0.1L, 1e-300L}, {3.14159265358979323846L, -7e4000L}, {0, 0}};
    const Arrays arrays(points);
    std::ostringstream out;
    write_points(out, arrays.x, arrays.y, arrays.x.size);
    // The first 48 characters are the first two lines of 24 characters each: a sign column, 15
    // digits, and an exponent of four digits.
    EXPECT_EQ(out.str().substr(0, 48), " 1.00000000000000E+0000\n 2.00000000000000E+0000\n");

    const Points back = read_text(out.str());
    ASSERT_EQ(back.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Values are compared through real_to_text, the form both sides are printed in.
        EXPECT_EQ(real_to_text(back[i].first), real_to_text(points[i].first));
        EXPECT_EQ(real_to_text(back[i].second), real_to_text(points[i].second));
    }
}

// Each test gets a fresh QTemporaryDir. put and contents write and read whole files through QFile,
// and fail the test if the file cannot be opened.
class PointFileOnDisk : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(name); }

    static void put(const QString& name, const QByteArray& bytes)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray contents(const QString& name)
    {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
};

TEST_F(PointFileOnDisk, AFileIsWrittenAndReadBack)
{
    const Arrays arrays({{1, 2}, {3, 4}});
    write_point_file(path("a.crd"), arrays.x, arrays.y, 2);
    EXPECT_EQ(pairs(read_point_file(path("a.crd"))), (Points{{1, 2}, {3, 4}}));
}

TEST_F(PointFileOnDisk, AMissingOrOversizedFileFailsSayingWhy)
{
    try {
        read_point_file(path("missing.crd"));
        FAIL() << "a missing file was read";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot open"), std::string::npos) << e.what();
    }
    // The file is 10 bytes over the limit and holds only line ends, so its size alone makes it
    // fail.
    put(path("big.crd"), QByteArray(static_cast<int>(point_file_size_limit) + 10, '\n'));
    try {
        read_point_file(path("big.crd"));
        FAIL() << "an oversized file was read";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
    }
}

// A write hook that writes half the bytes and then reports failure with -1, modelling a write cut
// off part way.
qint64 half_write(QIODevice& device, const char* data, qint64 size)
{
    device.write(data, size / 2);
    return -1;
}

TEST_F(PointFileOnDisk, AFailedWriteLeavesTheOldFileWhole)
{
    const QString name = path("old.crd");
    put(name, "5\n6\n");
    const Arrays arrays({{1, 2}, {3, 4}});
    // set_point_file_write returns the hook it replaces, and that hook is put back after the write
    // so later tests use the normal writer.
    const Tpoint_file_write before = set_point_file_write(&half_write);
    EXPECT_THROW(write_point_file(name, arrays.x, arrays.y, 2), EInOutError);
    set_point_file_write(before);
    // The old file's bytes are unchanged after the failed write.
    EXPECT_EQ(contents(name), QByteArray("5\n6\n"));
}

TEST_F(PointFileOnDisk, AReadOnlyFolderRefusesTheWriteAndKeepsTheOldFile)
{
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString name = folder + "/old.crd";
    put(name, "5\n6\n");
    // The folder is left with owner read and execute only. If a probe file can still be created
    // there, the permission has no effect and the test is skipped.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QFile(folder + "/probe").open(QIODevice::WriteOnly))
        GTEST_SKIP() << "the folder stays writable (running as root)";
    const Arrays arrays({{1, 2}});
    EXPECT_THROW(write_point_file(name, arrays.x, arrays.y, 1), EInOutError);
    EXPECT_EQ(contents(name), QByteArray("5\n6\n"));
    // Write permission is restored so the temporary directory can be removed afterwards.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
