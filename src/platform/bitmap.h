#pragma once

#include "platform/canvas.h"

#include <QImage>

#include <string>

namespace platform {

// An off-screen picture with a canvas; new bitmaps and newly added parts are white.
class Bitmap {
public:
    Bitmap(int width = 0, int height = 0);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    // Changes the size, keeping the picture at the top-left corner.
    void set_size(int width, int height);

    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    // Writes the picture as a 24-bit Windows bitmap file (write_bmp).
    void save_to_file(const std::string& path) const;

private:
    QImage image_;
    Canvas canvas_;
};

// The bytes of a 24-bit Windows bitmap file holding the image.
std::string bmp_bytes(const QImage& image);

// Writes a picture as a 24-bit Windows bitmap file. The file takes the place
// of an old one only once it is whole; a failure throws EInOutError and
// leaves the old file as it was.
void write_bmp(const QImage& image, const QString& path);

} // namespace platform
