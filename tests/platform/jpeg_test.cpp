// The JPEG writer's output ends at its end-of-image marker, for pictures
// whose compressed bytes fill less than one output buffer, several, or one
// and a bit, and the file written holds the same bytes.

#include "platform/jpeg.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace {

// A picture whose compressed size grows with its noisy share.
QImage picture(int width, int height, int noisy_rows)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::mt19937 random(7);
    for (int y = 0; y < std::min(noisy_rows, height); ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    return image;
}

// Where the first end-of-image marker ends: after the start of the scan an
// 0xFF in the data is followed by 0x00 (a stuffed byte) or a restart marker.
std::size_t end_of_image(const std::string& bytes)
{
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    std::size_t i = 2;
    while (i + 4 <= bytes.size() && at(i) == 0xFF && at(i + 1) != 0xDA)
        i += 2 + at(i + 2) * 256u + at(i + 3);
    for (; i + 1 < bytes.size(); ++i)
        if (at(i) == 0xFF && at(i + 1) == 0xD9)
            return i + 2;
    return std::string::npos;
}

TEST(JpegOutput, TheBytesEndAtTheEndOfImageMarker)
{
    constexpr std::size_t buffer = 16384;
    const struct {
        const char* name;
        QImage image;
        std::size_t at_least, below; // the size of the bytes
    } cases[] = {
        {"one pixel", picture(1, 1, 0), 0, buffer},
        {"plain", picture(800, 500, 0), 0, buffer},
        {"a few kilobytes", picture(200, 100, 20), 1000, buffer},
        {"just over one buffer", picture(200, 200, 90), buffer, 2 * buffer},
        {"several buffers", picture(300, 300, 300), 3 * buffer, 100 * buffer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = platform::jpeg_bytes(c.image);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 0xFF);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), 0xD8);
        EXPECT_EQ(end_of_image(bytes), bytes.size()) << bytes.size() << " bytes";
        EXPECT_GE(bytes.size(), c.at_least);
        EXPECT_LT(bytes.size(), c.below);
        const QImage back = QImage::fromData(QByteArray::fromStdString(bytes), "JPG");
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), c.image.size());
    }
}

TEST(JpegOutput, TheFileHoldsExactlyTheBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QImage& image : {picture(40, 30, 0), picture(300, 300, 300)}) {
        const QString path = dir.path() + "/picture.jpg";
        platform::write_jpeg(image, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_EQ(data.toStdString(), platform::jpeg_bytes(image));
        ASSERT_GE(data.size(), 2);
        EXPECT_EQ(static_cast<std::uint8_t>(data[data.size() - 2]), 0xFF);
        EXPECT_EQ(static_cast<std::uint8_t>(data[data.size() - 1]), 0xD9);
    }
}

} // namespace
