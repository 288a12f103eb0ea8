#pragma once

#include "mathlib/extended.h"

// The two main-window settings that evaluation reads.
struct Tevaluation_settings {
    bool angle_in_degrees = false;    // trigonometric functions and their inverses
    extended integer_latitude = 0.3L; // how near a value must lie to a whole number
};
