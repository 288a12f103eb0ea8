// The point-file reader on any input: it reads within its bounds or fails
// through EInOutError, and what it reads is written and read back unchanged.
#include "app/point_arrays.h"
#include "mathlib/errors.h"
#include "scatter/point_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Tpoint_list points;
    try {
        // read_points either returns the list or throws EInOutError, the one failure allowed here;
        // any other exception leaves this function and counts as a crash.
        points = read_points(in);
    } catch (const EInOutError&) {
        return 0;
    }
    // The x and y lists must pair one to one and hold at most point_file_max_points; abort marks
    // either breach as a finding.
    if (points.x.size() != points.y.size() || points.x.size() > static_cast<std::size_t>(point_file_max_points))
        std::abort();
    const auto count = static_cast<std::int32_t>(points.x.size());
    Trealdata xs(0, 0, count, 1, false), ys(0, 0, count, 1, false);
    for (std::int32_t i = 0; i < count; ++i) {
        xs.add(points.x[static_cast<std::size_t>(i)]);
        ys.add(points.y[static_cast<std::size_t>(i)]);
    }
    std::ostringstream out;
    write_points(out, xs, ys, count);
    std::istringstream again(out.str());
    // Outside the try: text this code has just written must read back, so an EInOutError here
    // escapes as a failure.
    const Tpoint_list back = read_points(again);
    std::ostringstream out_again;
    Trealdata xs2(0, 0, count, 1, false), ys2(0, 0, count, 1, false);
    if (back.x.size() != points.x.size())
        std::abort();
    for (std::int32_t i = 0; i < count; ++i) {
        xs2.add(back.x[static_cast<std::size_t>(i)]);
        ys2.add(back.y[static_cast<std::size_t>(i)]);
    }
    write_points(out_again, xs2, ys2, count);
    // The text of the reread points must match the first write byte for byte, so the format is
    // stable after one round.
    if (out_again.str() != out.str())
        std::abort();
    return 0;
}
