#pragma once

#include <cstdint>

// The rounding float-to-half conversion of the pixel converters and the exact half-to-float
// widening. The tables are built by a static initialiser, before any image code runs.

// Rounds to nearest (halves upwards, a carry may raise the exponent). Zero of either sign gives +0;
// values too large give infinity and raise the floating-point overflow flag; NaN keeps its top
// mantissa bits.
uint16_t FloatToHalf(float value);
// The out-of-table cases of FloatToHalf, from the float's bits.
uint16_t FloatToHalfSlow(uint32_t bits);
// Exact: denormals are normalised, infinity and NaN keep their mantissa.
float HalfToFloat(uint16_t half);
