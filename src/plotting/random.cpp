/*
 * Holds the generator's shared state and steps it on every call, scaling through a 64-bit product
 * so that nothing overflows.
 */
#include "plotting/random.h"

std::uint32_t random_seed = 0;

std::int32_t Random(std::int32_t n)
{
    random_seed = random_seed * 134775813u + 1u; // unsigned: wraps mod 2^32
    if (n <= 0)
        return 0;
    const std::uint64_t scaled = static_cast<std::uint64_t>(random_seed) * static_cast<std::uint64_t>(n);
    return static_cast<std::int32_t>(scaled >> 32);
}
