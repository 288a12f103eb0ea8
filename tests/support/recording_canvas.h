#pragma once

#include "platform/bitmap.h"
#include "platform/canvas.h"

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

namespace support {

// An image canvas (white, of the given size) that also lists every drawing call made on it.
class RecordingCanvas {
public:
    explicit RecordingCanvas(int width = 200, int height = 150);
    platform::Canvas& canvas() { return bitmap.canvas(); }
    const QImage& image() const { return bitmap.image(); }
    platform::Colour pixel(int x, int y) const { return bitmap.canvas().pixel(x, y); }
    // The calls whose text begins with prefix.
    std::vector<std::string> calls_starting(const std::string& prefix) const;

    platform::Bitmap bitmap;
    std::vector<std::string> calls;
};

// A reproducible noisy picture to draw overlays on.
QImage noise_image(int width, int height, unsigned seed = 1);

// Number of pixels of colour c within area (the whole image when area is empty).
int count_colour(const QImage& image, platform::Colour c, QRect area = QRect());

// The pixels of image that differ from background, as a set of points (in row order).
std::vector<QPoint> pixels_not(const QImage& image, platform::Colour background);

// Empty when both images are equal; otherwise where they first differ.
std::string image_difference(const QImage& a, const QImage& b);

// Rows of '#' (not background) and '.' over area, for failure messages.
std::string pixel_map(const QImage& image, const QRect& area, platform::Colour background = platform::clWhite);

} // namespace support
