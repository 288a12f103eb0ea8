/*
 * Tests the File menu's picture exports of an 800×500 document: the BMP and JPEG files, a
 * cancelled dialog, the "Save as .SVG" item, and failures on a missing folder or a full disk. save
 * triggers a menu item while ScriptedDialogs answers the one save dialog, and it keeps that
 * dialog's request so the filter and default extension can be checked. rendered draws the same
 * picture with render_picture, which gives the exact image each saved file is compared against.
 * The layer test records the canvas calls instead of pixels and checks the order in which the
 * layers are drawn.
 */
#include "files/disk_helpers.h"
#include "files/picture_render.h"
#include "picture_fixture.h"
#include "platform/bitmap.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using support::count_colour;

class PictureExport : public support::PictureDocumentTest {
protected:
    void SetUp() override
    {
        PictureDocumentTest::SetUp();
        // Every test starts from the same 800×500 client area. The pixel positions and file sizes
        // below depend on it.
        make_document(800, 500);
    }

    QString path(const char* name) const { return home.filePath(name); }

    // Saves through the File menu's item, the save dialog answered with file.
    void save(QAction* item, const QString& file)
    {
        support::ScriptedDialogs script;
        script.expect_save_file(file);
        item->trigger();
        // Exactly one save dialog must have been shown. An ASSERT here ends only this helper, so
        // request then stays default-constructed.
        ASSERT_EQ(script.file_requests().size(), 1u);
        request = script.file_requests().front();
    }

    QImage rendered()
    {
        platform::Bitmap bitmap;
        render_picture(*form, bitmap);
        // Converting to RGB32 makes this picture comparable pixel by pixel with the images decoded
        // from the saved files.
        return bitmap.image().convertToFormat(QImage::Format_RGB32);
    }

    platform::FileDialogRequest request;
};

TEST_F(PictureExport, BitmapHoldsThePictureAtTheClientSize)
{
    const QString file = path("picture.bmp");
    save(form->Saveasbmp1, file);
    EXPECT_EQ(request.filter, "bitmap files|*.bmp");
    EXPECT_EQ(request.default_ext, ".bmp");
    EXPECT_EQ(form->picture_file_name, file);

    QImage image(file, "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 500));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray head = raw.read(30);
    // Byte 28 of a BMP header is the bit-count field, so the file must store 24 bits a pixel.
    EXPECT_EQ(std::uint8_t(head[28]), 24);
    image = image.convertToFormat(QImage::Format_RGB32);
    // image_difference gives an empty string when the two images are the same.
    EXPECT_EQ(support::image_difference(image, rendered()), "");

    // Paper, axes, curve, chalk and text box where they belong; no shading.
    EXPECT_EQ(QColor(image.pixel(pixel(-3, 3.5L))), QColor(Qt::white));
    EXPECT_TRUE(colour_near(image, pixel(0, 3.5L), form->axes_pen.colour, 1));
    for (const extended x : {-2.0L, 1.0L, 2.0L})
        EXPECT_TRUE(colour_near(image, pixel(x, std::sin(x)), curve_colour, 2)) << double(x);
    EXPECT_TRUE(colour_near(image, {100, 60}, chalk_colour, 1));
    EXPECT_TRUE(colour_near(image, {603, 43}, back_colour, 1));
    // The exported picture has no shading dots in the area, yet the window does (next check). The
    // export therefore leaves the shading out rather than missing it by position.
    EXPECT_EQ(count_colour(image, region_colour, region_area()), 0);
    // The shading is on the window, so the area does hold dots there.
    EXPECT_GT(count_colour(form->canvas().image(), region_colour, region_area()), 0);
}

TEST_F(PictureExport, CancelledDialogSavesNothing)
{
    form->picture_file_name = "kept.bmp";
    support::ScriptedDialogs script;
    // An empty file name is what a cancelled save dialog returns.
    script.expect_save_file("");
    form->Saveasbmp1->trigger();
    EXPECT_EQ(form->picture_file_name, "kept.bmp");
    EXPECT_TRUE(QDir(home.path()).entryList({"*.bmp", "*.jpg"}).isEmpty());
}

TEST_F(PictureExport, SaveAsSvgStandsInTheFileMenuAndDoesNothing)
{
    QStringList items;
    QAction* svg = nullptr;
    for (QAction* a : form->File1->actions()) {
        items << a->text();
        if (a->text() == "Save as .SVG")
            svg = a;
    }
    ASSERT_NE(svg, nullptr) << items.join(", ").toStdString();
    // The SVG item must come straight after the jpg item in the File menu.
    EXPECT_EQ(items.indexOf("Save as .SVG"), items.indexOf("Save as .jpg...") + 1);
    EXPECT_TRUE(svg->isEnabled());

    const QImage before = form->image().copy();
    const QStringList files = QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    // The script expects nothing, so any dialog the SVG item opened would be logged.
    support::ScriptedDialogs script;  // any dialog would fail the test
    svg->trigger();
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join("; ").toStdString();
    EXPECT_EQ(form->image(), before);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), files);
}

// The segments of a JPEG file up to the start of the scan: marker and contents.
std::vector<std::pair<int, QByteArray>> jpeg_segments(const QByteArray& data)
{
    std::vector<std::pair<int, QByteArray>> segments;
    // Parsing starts at offset 2 to skip the file's two opening marker bytes, which the test
    // checks on its own.
    qsizetype i = 2;
    while (i + 4 <= data.size() && std::uint8_t(data[i]) == 0xFF) {
        const int marker = std::uint8_t(data[i + 1]);
        // The two-byte big-endian length counts itself but not the marker. The contents are
        // therefore length - 2 bytes from i + 4, and the next segment starts 2 + length bytes on.
        // For example, a segment at 2 with length 67 has 65 bytes of contents from offset 6, and
        // the next segment starts at 71.
        const int length = std::uint8_t(data[i + 2]) * 256 + std::uint8_t(data[i + 3]);
        segments.emplace_back(marker, data.mid(i + 4, length - 2));
        // The loop stops at the scan's segment, because entropy-coded data follows it instead of
        // segments. It also stops when fewer than 4 bytes remain or the next byte is not 0xFF.
        if (marker == 0xDA)
            break;
        i += 2 + length;
    }
    return segments;
}

// The quantisation table of the usual libjpeg scaling at a quality, in zigzag order.
std::array<int, 64> quality_table(const std::array<int, 64>& base, int quality)
{
    static constexpr int natural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    // At quality 90 the scale is 200 - 180 = 20, so a base entry of 16 becomes (16·20 + 50)/100 =
    // 3. The + 50 rounds the division to the nearest whole number.
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::array<int, 64> table{};
    for (int k = 0; k < 64; ++k)
        table[k] = std::clamp((base[natural[k]] * scale + 50) / 100, 1, 255);
    return table;
}

constexpr std::array<int, 64> luminance = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24,  40, 57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35, 55, 64,
    81, 104, 113, 92, 49, 64, 78,  87,  103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};
constexpr std::array<int, 64> chrominance = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

TEST_F(PictureExport, JpegIsABaselinePictureOfQuality90)
{
    const QString file = path("picture.jpg");
    // The jpg item is used here; unlike the bitmap save, it must leave picture_file_name empty.
    save(form->Saveasjpg1, file);
    EXPECT_EQ(request.filter, "Jpeg files|*.jpg");
    EXPECT_EQ(request.default_ext, ".jpg");
    EXPECT_TRUE(form->picture_file_name.isEmpty());

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray data = raw.readAll();
    ASSERT_GT(data.size(), 4);
    EXPECT_EQ(std::uint8_t(data[0]), 0xFF);
    EXPECT_EQ(std::uint8_t(data[1]), 0xD8);
    std::vector<std::array<int, 64>> tables;
    bool baseline = false, progressive = false;
    for (const auto& [marker, body] : jpeg_segments(data)) {
        baseline |= marker == 0xC0;
        progressive |= marker == 0xC2;
        if (marker == 0xC0) {
            // These offsets follow the standard frame header: precision, then height, then width,
            // then the number of components.
            EXPECT_EQ(std::uint8_t(body[0]), 8);                                    // bits a sample
            EXPECT_EQ(std::uint8_t(body[1]) * 256 + std::uint8_t(body[2]), 500);   // height
            EXPECT_EQ(std::uint8_t(body[3]) * 256 + std::uint8_t(body[4]), 800);   // width
            EXPECT_EQ(std::uint8_t(body[5]), 3);                                    // colour components
        }
        if (marker == 0xDB)
            for (qsizetype i = 0; i + 65 <= body.size(); i += 65) {
                ASSERT_EQ(std::uint8_t(body[i]) >> 4, 0) << "8-bit table";
                std::array<int, 64> t{};
                for (int k = 0; k < 64; ++k)
                    t[k] = std::uint8_t(body[i + 1 + k]);
                tables.push_back(t);
            }
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);
    // The first table must match the luminance scaling and the second the chrominance scaling,
    // both at quality 90.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0], quality_table(luminance, 90));
    EXPECT_EQ(tables[1], quality_table(chrominance, 90));

    QImage image(file, "JPG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 500));
    image = image.convertToFormat(QImage::Format_RGB32);
    const QImage exact = rendered();
    // Within a JPEG's tolerance over the whole picture, closely on plain paper.
    std::int64_t total = 0;
    for (int y = 0; y < exact.height(); ++y)
        for (int x = 0; x < exact.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = exact.pixel(x, y);
            total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The mean absolute difference per channel over the whole picture must stay below 3, which
    // allows JPEG's loss while catching a wrong picture.
    EXPECT_LT(double(total) / (3.0 * exact.width() * exact.height()), 3.0);
    const QRgb paper = image.pixel(pixel(-3, 3.5L));
    // Plain white paper must come back nearly white, with every channel at 245 or above.
    EXPECT_GE(std::min({qRed(paper), qGreen(paper), qBlue(paper)}), 245);
}

TEST_F(PictureExport, SaveFailureReachesTheDefaultErrorMessage)
{
    support::ScriptedDialogs script;
    script.expect_save_file(home.filePath("missing/folder/picture.bmp"));
    // The missing folder makes the save fail, and the error must reach the caller as
    // std::runtime_error while the window stays shown.
    EXPECT_THROW(form->SaveasPicture(true, false, form->Saveasbmp1), std::runtime_error);
    EXPECT_TRUE(form->isVisible());
}

// A picture that cannot be written whole leaves the old one as it was, and
// the error says why in the system's words: whether the disk is full before
// the write begins or fills up during it.
TEST_F(PictureExport, FullDiskKeepsTheOldPictureAndSaysWhy)
{
    struct Case {
        bool bitmap;
        bool filled_first;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bitmap ? "bitmap" : "jpeg") + (c.filled_first ? ", full" : ", filling up"));
        // The pictures take some 1.2 MB as a bitmap and some 40 kB as JPEG.
        support::SmallTmpfs disk(c.bitmap ? "size=256k" : "size=16k");
        if (!disk.mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
        const QString file = disk.path() + (c.bitmap ? "/old.bmp" : "/old.jpg");
        // The old picture is 1000 bytes of 'o', so any change the failed save makes to it shows in
        // the comparison.
        const QByteArray old(1000, 'o');
        support::put(file, old);
        if (c.filled_first) {
            QFile filler(disk.path() + "/filler");
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(1024, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        support::ScriptedDialogs script;
        script.expect_save_file(file);
        std::string message;
        try {
            // As in the missing-folder test, the first flag is true for a bitmap; the second is
            // its opposite.
            form->SaveasPicture(c.bitmap, !c.bitmap, c.bitmap ? form->Saveasbmp1 : form->Saveasjpg1);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        // The message must carry the system's own text for a full disk in both cases, filled first
        // or filled by the save itself.
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
        EXPECT_EQ(support::contents(file), old);
        QStringList expected{QFileInfo(file).fileName()};
        // QDir sorts the listing by name, so "filler" comes before the old picture when it exists.
        if (c.filled_first)
            expected.prepend("filler");
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), expected);
    }
}

TEST_F(PictureExport, RenderingDrawsTheLayersInOrder)
{
    platform::Bitmap bitmap;
    std::vector<std::string> calls;
    bitmap.set_size(form->client_width(), form->client_height());
    // The canvas appends one text line to calls for each drawing call, so order can be checked
    // without looking at pixels.
    bitmap.canvas().record = &calls;
    render_picture(*form, bitmap);
    const auto first = [&](const std::string& text) {
        const auto it = std::find_if(calls.begin(), calls.end(),
                                     [&](const std::string& c) { return c.find(text) != std::string::npos; });
        // Gives the index of the first call containing text, or calls.size() when there is none.
        return it - calls.begin();
    };
    const auto hex = [](platform::Colour c) {
        char buf[16];
        // Formats the colour as six upper-case hex digits, as the recorded "pen=" and "brush="
        // texts show it; 0xC0F0FF becomes "C0F0FF".
        std::snprintf(buf, sizeof buf, "%06X", unsigned(c));
        return std::string(buf);
    };
    ASSERT_FALSE(calls.empty());
    // The first call must be the paper: a rectangle over the whole 800×500 picture.
    EXPECT_EQ(calls.front().rfind("rectangle 0 0 800 500", 0), 0u) << calls.front();
    const auto axes = first("pen=" + hex(form->axes_pen.colour));
    const auto chalk = first("pen=" + hex(chalk_colour));
    const auto curve = first("pen=" + hex(curve_colour));
    const auto region = first("pen=" + hex(region_colour));
    const auto box = first("brush=" + hex(back_colour));
    const auto end = std::ptrdiff_t(calls.size());
    EXPECT_LT(axes, chalk);
    EXPECT_LT(chalk, curve);
    EXPECT_LT(curve, region);
    EXPECT_LT(region, box);
    // The text box's brush must have been found at all. Through the chain of checks above, this
    // means every other layer was found too.
    EXPECT_LT(box, end);
}

} // namespace
