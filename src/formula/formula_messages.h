#pragma once

#include <string>

// Reports a failure of the formula engine in the numbered information box.
void report_formula_error(int number, const std::string& more_info, const std::string& message);
