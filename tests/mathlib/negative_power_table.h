#pragma once

// Whole powers of negative bases against their exact values: each base as
// written and as the extended it rounds to, the exponent, and the exact
// power rounded to the nearest extended (64-bit significand, subnormals down
// to 2^-16445, ties to even) or an overflow. Computed outside the program
// with Python's mpmath at 2000 bits: the base rounded to 64 bits, raised to
// the exponent, rounded as above; the trailing comment is the exact power.

#include "mathlib/extended.h"

namespace negative_power_table {

struct Row {
    extended base;    // as written
    extended rounded; // the base as mpmath rounded it
    long exponent;
    extended value; // the nearest extended to the exact power
    bool overflow;
};

inline constexpr Row rows[] = {
    {-1e2460L, -0xf61a262f55225308p8108L, 2, 0xec96440ebeed5893p16280L, false}, // 1.0e+4920
    {-1e-2454L, -0xfdf5a7b8c36a7a5ap-8216L, 2, 0xfbef793da7c913f2p-16368L, false}, // 1.0e-4908
    {-1e-2470L, -0xe4bf1839e22209ddp-8269L, 2, 0x663278e62p-16445L, false}, // 1.0e-4940
    {-1e1640L, -0xf95bb07f70171b15p5384L, 3, -0xec96440ebeed5891p16280L, false}, // -1.0e+4920
    {-1e-100L, -0xdff9772470297ebdp-396L, 63, -0.0L, false}, // -1.0e-6300
    {-2.5L, -0xa000000000000000p-62L, -20001, -0.0L, false}, // -6.3370415e-7960
    {-3L, -0xc000000000000000p-62L, 65, -0x82047e0eae6b9677p40L, false}, // -1.0301051e+31
    {-2L, -0x8000000000000000p-62L, -1074, 0x8000000000000000p-1137L, false}, // 4.9406565e-324
    {-1e2466L, -0xeab388127bccaff7p8128L, 2, 0xd72cb2a95c7ef6cdp16320L, false}, // 1.0e+4932
    {-1.09e2466L, -0xffd30ca381d24f29p8128L, 2, 0xffa6212b92c8b6fcp16320L, false}, // 1.1881e+4932
    {-1.0908e2466L, -0x80018edf7b8877efp8129L, 2, 0, true}, // 1.1898446e+4932
    {-1.1e2466L, -0x8115f13d5db093fbp8129L, 2, 0, true}, // 1.21e+4932
    {-1e-2466L, -0x8b9da28954454685p-8255L, 2, 0x261247c8f29357f0p-16445L, false}, // 1.0e-4932
    {-1.9e-2475L, -0x8e6a6c812a13317ap-8284L, 2, 0xap-16445L, false}, // 3.61e-4950
    {-1e-2476L, -0xefdba94554563862p-8289L, 2, 0.0L, false}, // 1.0e-4952
    {-1e-2466L, -0x8b9da28954454685p-8255L, 3, -0.0L, false}, // -1.0e-7398
    {-1e1644L, -0x98323679c82a1a48p5398L, 3, -0xd72cb2a95c7ef6cep16320L, false}, // -1.0e+4932
    {-1.06e1644L, -0xa153f21072e4f2e6p5398L, 3, 0, true}, // -1.191016e+4932
    {-1e-1644L, -0xd74d161ca1a0850dp-5525L, -3, -0xd72cb2a95c7ef6ccp16320L, false}, // -1.0e+4932
    {-1.0001L, -0x800346dc5d638866p-63L, 20001, -0xec7325cd43552c7fp-61L, false}, // -7.3890561
    {-1.0001L, -0x800346dc5d638866p-63L, 20000, 0xec6d185bffd9e355p-61L, false}, // 7.3883173
    {-0.9999L, -0xfff972474538ef35p-64L, -20001, -0xec7f417625df42e6p-61L, false}, // -7.3905341
    {-0.9999L, -0xfff972474538ef35p-64L, -20000, 0xec79338dde08e3e5p-61L, false}, // 7.3897951
    {-1.5L, -0xc000000000000000p-63L, 20000, 0x9838540cef7f8da8p11636L, false}, // 6.6862269e+3521
    {-1.5L, -0xc000000000000000p-63L, 20001, -0xe4547e13673f547cp11636L, false}, // -1.002934e+3522
    {-1.7L, -0xd99999999999999ap-63L, -20001, -0xba0c843bf5cff4dcp-15375L, false}, // -6.1819219e-4610
    {-1.7L, -0xd99999999999999ap-63L, -20000, 0x9e243d32f75729bbp-15374L, false}, // 1.0509267e-4609
    {-0.7L, -0xb333333333333333p-64L, 20001, -0x81f6d4739db70945p-10355L, false}, // -6.3958508e-3099
    {-1.8L, -0xe666666666666666p-63L, 20001, 0, true}, // -5.0742817e+5105
    {-1.8L, -0xe666666666666666p-63L, -20001, -0.0L, false}, // -1.9707223e-5106
    {-1.2L, -0x999999999999999ap-63L, 12345, -0x8efcab0093593e8ap3184L, false}, // -3.1080104e+977
    {-1.3L, -0xa666666666666666p-63L, -9999, -0x998504c632242e5ep-3848L, false}, // -4.7909351e-1140
    {-1.1L, -0x8ccccccccccccccdp-63L, 64, 0xdee5521d7435cfedp-55L, false}, // 445.79157
    {-1.1L, -0x8ccccccccccccccdp-63L, 63, -0xcaa1ed8f23d3d44cp-55L, false}, // -405.26506
    {-1.1L, -0x8ccccccccccccccdp-63L, 65, -0xf52f73ed3307fe52p-55L, false}, // -490.37073
    {-0.3L, -0x999999999999999ap-65L, -64, 0x8f96b28edffb1931p48L, false}, // 2.9123241e+33
    {-0.3L, -0x999999999999999ap-65L, -65, -0xef507eee1ff7d4a7p49L, false}, // -9.7077469e+33
    {-7L, -0xe000000000000000p-61L, 33, -0xc7d76cca8d2b3b58p29L, false}, // -7.7309937e+27
    {-123.456L, -0xf6e978d4fdf3b646p-57L, 7, -0xc6c5ad3d6305e5d3p-15L, false}, // -4.3710463e+14
    {-0.1L, -0xcccccccccccccccdp-67L, 17, -0xb877aa3236a4b44cp-120L, false}, // -1.0e-17
    {-10L, -0xa000000000000000p-60L, 4931, -0xac23c22116cbf8a4p16317L, false}, // -1.0e+4931
    {-10L, -0xa000000000000000p-60L, 4933, 0, true}, // -1.0e+4933
    {-10L, -0xa000000000000000p-60L, -4950, 0x3p-16445L, false}, // 1.0e-4950
    {-10L, -0xa000000000000000p-60L, -4952, 0.0L, false}, // 1.0e-4952
    {-2L, -0x8000000000000000p-62L, 16383, -0x8000000000000000p16320L, false}, // -5.9486575e+4931
    {-2L, -0x8000000000000000p-62L, 16384, 0, true}, // 1.1897315e+4932
    {-2L, -0x8000000000000000p-62L, -16445, -0x1p-16445L, false}, // -3.6451995e-4951
    {-2L, -0x8000000000000000p-62L, -16446, 0.0L, false}, // 1.8225998e-4951
    {-1.0000001L, -0x800000d6bf94d5e5p-63L, 2146999999, -0xd6c3a1f5ac0af067p246L, false}, // -1.7499295e+93
};

} // namespace negative_power_table
