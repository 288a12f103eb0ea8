/*
 * Encodes a QImage as JPEG bytes in memory with libjpeg and writes them to a file. jpeg_bytes
 * converts the image to packed 24-bit RGB, then compress drives the library with two callback
 * structs: a destination that appends 16384-byte chunks to a string, and an error manager whose
 * error_exit jumps back into compress instead of ending the process. write_jpeg hands the finished
 * bytes to write_whole_file.
 */
#include "platform/jpeg.h"

#include "mathlib/whole_files.h"

#include <algorithm>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace platform {

namespace {

constexpr std::size_t output_chunk = 16384;

// Error manager whose failure returns to the compressing function.
struct ErrorManager {
    // base must stay the first member: the callbacks cast the library's err pointer straight back
    // to ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void error_exit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    // Returns into compress at its setjmp with value 1; message already holds the formatted text
    // for the exception.
    std::longjmp(manager->jump, 1);
}

// Empty, so warnings and trace messages are dropped instead of going to the standard error stream.
void output_message(j_common_ptr) {}

// Destination manager collecting the compressed bytes in memory.
struct Destination {
    // As with ErrorManager, base comes first so info->dest can be cast back to Destination.
    jpeg_destination_mgr base;
    std::string* bytes;
    std::vector<JOCTET> buffer;
};

void init_destination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Destination*>(info->dest);
    dest->base.next_output_byte = dest->buffer.data();
    dest->base.free_in_buffer = dest->buffer.size();
}

boolean empty_output_buffer(j_compress_ptr info)
{
    // The whole buffer is due, whatever free_in_buffer says.
    auto* dest = reinterpret_cast<Destination*>(info->dest);
    // Appends all 16384 bytes, then hands the same buffer back as empty.
    dest->bytes->append(reinterpret_cast<const char*>(dest->buffer.data()), dest->buffer.size());
    dest->base.next_output_byte = dest->buffer.data();
    dest->base.free_in_buffer = dest->buffer.size();
    return TRUE;
}

void term_destination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Destination*>(info->dest);
    // Only the used part: the buffer size minus what is still free.
    dest->bytes->append(reinterpret_cast<const char*>(dest->buffer.data()),
                        dest->buffer.size() - dest->base.free_in_buffer);
}

// Compresses rows of packed RGB; false with the library's message on failure.
// No object with a destructor lives between setjmp and the jump back.
bool compress(const unsigned char* rgb, int width, int height, int quality, Destination& dest,
              ErrorManager& errors)
{
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = error_exit;
    errors.base.output_message = output_message;
    // setjmp gives 0 on the first pass and 1 after error_exit; in that case the struct is
    // destroyed and the failure reported.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &dest.base;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        // The library takes a non-const row pointer; the rows are only read.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string jpeg_bytes(const QImage& image, int quality)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw std::runtime_error("Cannot make a JPEG image of an empty picture");
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width(), height = rgb.height();
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // Rows of the image may be padded; the compressor gets them packed.
    std::vector<unsigned char> packed(stride * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uchar* line = rgb.constScanLine(y);
        // Copies stride bytes of each line, e.g. 15 for width 5, leaving out the padding byte of
        // its 16-byte QImage line.
        std::copy(line, line + stride, packed.begin() + static_cast<std::ptrdiff_t>(stride * y));
    }

    std::string bytes;
    Destination dest{};
    dest.bytes = &bytes;
    dest.buffer.resize(output_chunk);
    dest.base.init_destination = init_destination;
    dest.base.empty_output_buffer = empty_output_buffer;
    dest.base.term_destination = term_destination;
    ErrorManager errors{};
    if (!compress(packed.data(), width, height, quality, dest, errors))
        throw std::runtime_error(std::string("Cannot make the JPEG image: ") + errors.message);
    return bytes;
}

void write_jpeg(const QImage& image, const QString& path, int quality)
{
    write_whole_file(path, jpeg_bytes(image, quality), "JPEG", &device_write);
}

} // namespace platform
