/*
 * Holds an RGB32 image that starts white, together with its canvas, and writes it as an
 * uncompressed 24-bit BMP. bmp_bytes builds a 54-byte header followed by padded bottom-up rows.
 * write_bmp passes those bytes to write_whole_file.
 */
#include "platform/bitmap.h"

#include "mathlib/whole_files.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

QImage white_image(int width, int height)
{
    // Negative sizes become an empty image.
    QImage img(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

void put16(std::string& s, uint16_t v)
{
    s += char(v & 0xFF);
    s += char(v >> 8);
}

void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}

} // namespace

Bitmap::Bitmap(int width, int height) : image_(white_image(width, height)), canvas_(image_) {}

void Bitmap::set_size(int width, int height)
{
    QImage next = white_image(width, height);
    {
        QPainter p(&next);
        // Source mode copies the pixels as they are; areas outside the old picture keep the white
        // of white_image.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image_);
    }
    // Assigns into the same image_ object that the canvas was built on.
    image_ = next;
}

void Bitmap::save_to_file(const std::string& path) const
{
    write_bmp(image_, QString::fromStdString(path));
}

std::string bmp_bytes(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const uint32_t w = uint32_t(image.width()), h = uint32_t(image.height());
    // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, padded to 16.
    const uint32_t row = (w * 3 + 3) & ~3u;
    const uint32_t data = row * h;
    std::string s;
    s.reserve(54 + data);
    s += "BM";
    // The file size is the header plus the pixel data: a 5x2 image gives 54 + 32 = 86.
    put32(s, 54 + data);
    put32(s, 0);
    put32(s, 54);
    put32(s, 40); // BITMAPINFOHEADER
    put32(s, w);
    put32(s, h); // bottom-up rows
    put16(s, 1);
    put16(s, 24);
    put32(s, 0); // no compression
    put32(s, data);
    put32(s, 3780); // 96 pixels an inch
    put32(s, 3780);
    put32(s, 0);
    put32(s, 0);
    // A positive height in the header means the last image row comes first.
    for (int y = int(h) - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (uint32_t x = 0; x < w; ++x) {
            // Each pixel is stored as blue, green, red; alpha is dropped.
            s += char(qBlue(line[x]));
            s += char(qGreen(line[x]));
            s += char(qRed(line[x]));
        }
        s.append(row - w * 3, '\0');
    }
    return s;
}

void write_bmp(const QImage& image, const QString& path)
{
    // "picture" becomes the kind in the error text, as in "Cannot write the picture file".
    write_whole_file(path, bmp_bytes(image), "picture", &device_write);
}

} // namespace platform
