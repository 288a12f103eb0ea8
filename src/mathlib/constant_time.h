#pragma once

// Comparing secrets (password digests) in a time that does not depend on
// where they differ.

#include <string_view>

// Whether a and b hold the same bytes. Every byte of the longer one is
// looked at, with no early exit, so the time taken depends only on the
// lengths.
bool equal_in_constant_time(std::string_view a, std::string_view b);
