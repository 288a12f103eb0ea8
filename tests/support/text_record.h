#pragma once

// The text a record writer produces, for exact-text checks of file records.

#include "mathlib/text_values.h"

#include <sstream>
#include <string>

namespace support {

template <typename Write>
std::string written(Write write)
{
    std::ostringstream out;
    TextWriter file(out);
    write(file);
    return out.str();
}

} // namespace support
