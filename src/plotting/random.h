#pragma once

#include <cstdint>

// The program's one pseudo-random generator, a linear congruential generator
// X := X * 134775813 + 1 (mod 2^32). Its state starts at 0 and the program
// never reseeds it, so every run draws the same sequence.
extern std::uint32_t random_seed;

// Steps the generator once and maps the new state X to an integer
// 0 .. n - 1 as (X * n) >> 32: the high 32 bits of the 64-bit product, so
// each value of the range covers an equal slice of the state space. n <= 0
// still steps the generator and gives 0.
std::int32_t Random(std::int32_t n);
