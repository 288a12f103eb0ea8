#include "scatter/point_file.h"

#include "app/point_arrays.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "mathlib/whole_files.h"

#include <QFile>

#include <algorithm>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

const std::string too_many = "The file holds more than " + std::to_string(point_file_max_points) + " points";
const std::string too_large = "The file is larger than " + std::to_string(point_file_size_limit >> 20) + " MB";

bool blank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// The text's values as TextReader's read_real_line reads them, straight
// from the text: blanks and line ends up to a token, the token (0 when the
// text ends first), then the rest of its line; a malformed token leaves the
// rest of its line to be read.
class Values {
public:
    explicit Values(std::string_view text) : text_(text) {}

    bool at_end() const { return at_ == text_.size(); }

    // One number of a pair; false when unreadable.
    bool read(extended& value)
    {
        while (at_ < text_.size() && blank(text_[at_]))
            ++at_;
        const std::size_t start = at_;
        while (at_ < text_.size() && !blank(text_[at_]))
            ++at_;
        if (at_ == start) {
            value = 0;
        } else {
            const std::optional<extended> v = parse_real_token(text_.substr(start, at_ - start));
            if (!v)
                return false;
            value = *v;
        }
        skip_line();
        return true;
    }

private:
    void skip_line()
    {
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '\n')
                return;
            if (c == '\r') {
                if (at_ < text_.size() && text_[at_] == '\n')
                    ++at_;
                return;
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

Tpoint_file_write point_file_write = &device_write;

} // namespace

Tpoint_list read_points(std::istream& in)
{
    // At most one character beyond the limit, read in blocks.
    std::string text;
    for (char block[65536];;) {
        const std::int64_t room = point_file_size_limit + 1 - static_cast<std::int64_t>(text.size());
        in.read(block, static_cast<std::streamsize>(std::min<std::int64_t>(room, sizeof block)));
        text.append(block, static_cast<std::size_t>(in.gcount()));
        if (static_cast<std::int64_t>(text.size()) > point_file_size_limit)
            throw EInOutError(too_large);
        if (in.gcount() == 0 || !in)
            break;
    }
    // Nothing after the last number: blanks and line ends there add no point.
    std::size_t used = text.size();
    while (used > 0 && blank(text[used - 1]))
        --used;

    Values values(std::string_view(text).substr(0, used));
    Tpoint_list points;
    while (!values.at_end()) {
        extended x = 0, y = 0;
        const bool x_read = values.read(x);
        // A y missing at the end of the text is no number either.
        const bool y_read = !values.at_end() && values.read(y);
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
