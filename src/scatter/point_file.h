#pragma once

// Scatter point files (".crd"): for every point in order one line holding x,
// then one line holding y, each real in the 23-character form; no header and
// no count.

#include "mathlib/extended.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <iosfwd>
#include <vector>

class Trealdata;

// Points read from a file, not yet handed to the document.
struct Tpoint_list {
    std::vector<extended> x, y;
};

// Bounds of what a point file may hold: as many points as the scatter arrays
// take, and a size far above that many points in the written form.
inline constexpr std::int32_t point_file_max_points = 64000;
inline constexpr std::int64_t point_file_size_limit = 8 << 20;

// Reads a point file's text. Each point is an x line and a y line (the rest
// of each line ignored); a pair with an unreadable or missing number is
// skipped whole, and blanks at the end add no point. More than
// point_file_max_points points, or more than point_file_size_limit bytes,
// throw EInOutError saying so.
Tpoint_list read_points(std::istream& in);
// Writes the first count points of xs and ys. A failed write throws EInOutError.
void write_points(std::ostream& out, const Trealdata& xs, const Trealdata& ys, std::int32_t count);

// The same on a named file. Reading fails with EInOutError when the file
// cannot be opened or read. Writing replaces the file only when the whole
// text was written; otherwise it throws EInOutError and the old file stays.
Tpoint_list read_point_file(const QString& path);
void write_point_file(const QString& path, const Trealdata& xs, const Trealdata& ys, std::int32_t count);

class QIODevice;
// The call that writes a point file's bytes (QIODevice::write unless set);
// tests put a failing one in its place. Returns the one it replaces; null
// restores the default.
using Tpoint_file_write = qint64 (*)(QIODevice& device, const char* data, qint64 size);
Tpoint_file_write set_point_file_write(Tpoint_file_write write);
