#include "scatter/point_file.h"

#include "app/point_arrays.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "mathlib/whole_files.h"

#include <QFile>

#include <istream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace {

const std::string too_many = "The file holds more than " + std::to_string(point_file_max_points) + " points";
const std::string too_large = "The file is larger than " + std::to_string(point_file_size_limit >> 20) + " MB";

bool blank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// One number of a pair and the rest of its line; false when unreadable.
bool read_value(TextReader& reader, extended& value)
{
    try {
        value = reader.read_real_line();
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}

Tpoint_file_write point_file_write = &device_write;

} // namespace

Tpoint_list read_points(std::istream& in)
{
    std::string text;
    text.reserve(4096);
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        if (static_cast<std::int64_t>(text.size()) == point_file_size_limit)
            throw EInOutError(too_large);
        text.push_back(*it);
    }
    // Nothing after the last number: blanks and line ends there add no point.
    std::size_t used = text.size();
    while (used > 0 && blank(text[used - 1]))
        --used;
    text.resize(used);

    std::istringstream body(text);
    TextReader reader(body);
    Tpoint_list points;
    while (!reader.eof()) {
        extended x = 0, y = 0;
        const bool x_read = read_value(reader, x);
        // A y missing at the end of the text is no number either.
        const bool y_read = !reader.eof() && read_value(reader, y);
        if (!x_read || !y_read)
            continue;
        if (static_cast<std::int32_t>(points.x.size()) == point_file_max_points)
            throw EInOutError(too_many);
        points.x.push_back(x);
        points.y.push_back(y);
    }
    return points;
}

void write_points(std::ostream& out, const Trealdata& xs, const Trealdata& ys, std::int32_t count)
{
    TextWriter writer(out);
    for (std::int32_t i = 0; i < count; ++i) {
        writer.write_real(xs[i]);
        writer.end_line();
        writer.write_real(ys[i]);
        writer.end_line();
    }
}

Tpoint_list read_point_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(file_failure("Cannot open the point file", file));
    // No more than the limit, also from a device that never ends.
    const QByteArray bytes = file.read(point_file_size_limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(file_failure("Cannot read the point file", file));
    if (bytes.size() > point_file_size_limit)
        throw EInOutError(too_large);
    std::istringstream in(bytes.toStdString());
    return read_points(in);
}

void write_point_file(const QString& path, const Trealdata& xs, const Trealdata& ys, std::int32_t count)
{
    std::ostringstream out;
    write_points(out, xs, ys, count);
    write_whole_file(path, out.str(), "point", point_file_write);
}

Tpoint_file_write set_point_file_write(Tpoint_file_write write)
{
    return std::exchange(point_file_write, write ? write : &device_write);
}
