#pragma once

// JPEG files through libjpeg: 24-bit colour, baseline, the library's default
// settings at quality 90.

#include <QImage>
#include <QString>

#include <string>

namespace platform {

inline constexpr int default_jpeg_quality = 90;

// The bytes of a JPEG file holding the image; throws std::runtime_error when
// the image is empty or the library reports an error.
std::string jpeg_bytes(const QImage& image, int quality = default_jpeg_quality);

// Writes the image as a JPEG file atomically: a file already there is
// replaced only once the new one is complete. Throws EInOutError ("Cannot
// write the JPEG file: " and the system's reason) or std::runtime_error for
// an image the library refuses, and leaves an existing file whole on failure.
void write_jpeg(const QImage& image, const QString& path, int quality = default_jpeg_quality);

} // namespace platform
