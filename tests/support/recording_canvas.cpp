/*
 * Supports drawing tests: RecordingCanvas pairs a bitmap with a list its canvas appends drawing
 * calls to, and the free functions build, count, compare and print QImage pixels for assertions
 * and failure messages.
 */
#include "support/recording_canvas.h"

#include <cstdint>

namespace support {

RecordingCanvas::RecordingCanvas(int width, int height) : bitmap(width, height)
{
    // The canvas writes each drawing call into calls through this pointer; calls_starting searches
    // that list.
    bitmap.canvas().record = &calls;
}

// An empty prefix matches every call; a call shorter than prefix never matches.
std::vector<std::string> RecordingCanvas::calls_starting(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0)
            out.push_back(c);
    return out;
}

QImage noise_image(int width, int height, unsigned seed)
{
    QImage img(width, height, QImage::Format_RGB32);
    // The start state depends only on seed, so the same seed always gives the same picture.
    uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            // The state's top 24 bits become the RGB value, and the alpha byte is forced to
            // opaque.
            img.setPixel(x, y, 0xFF000000u | (s >> 8));
        }
    return img;
}

int count_colour(const QImage& image, platform::Colour c, QRect area)
{
    if (area.isEmpty())
        area = image.rect();
    // Clipping keeps the inclusive right() and bottom() loops inside the image.
    area = area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (platform::from_rgb(image.pixel(x, y)) == c)
                ++n;
    return n;
}

std::vector<QPoint> pixels_not(const QImage& image, platform::Colour background)
{
    std::vector<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (platform::from_rgb(image.pixel(x, y)) != background)
                out.emplace_back(x, y);
    return out;
}

std::string image_difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return "first difference at (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return {};
}

std::string pixel_map(const QImage& image, const QRect& area, platform::Colour background)
{
    std::string s;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            s += (image.rect().contains(x, y) && platform::from_rgb(image.pixel(x, y)) != background) ? '#' : '.';
        s += '\n';
    }
    return s;
}

} // namespace support
