#pragma once

// The hook run just before a written file takes its target's place, removed
// with the object.

#include "mathlib/whole_files.h"

#include <utility>

namespace support {

class BeforeReplace {
public:
    explicit BeforeReplace(Tbefore_replace hook) { set_before_replace(std::move(hook)); }
    ~BeforeReplace() { set_before_replace({}); }
    BeforeReplace(const BeforeReplace&) = delete;
    BeforeReplace& operator=(const BeforeReplace&) = delete;
};

} // namespace support
