#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>
#include <type_traits>

// The random number generator behind the script API's Random class: a 128-bit xorshift state, so that a
// seed gives the same sequence on every run. One instance per process (GetScriptRandom), seeded from the
// calendar time at start-up. Main thread only: there is no lock.
class ScriptRandom
{
public:
    void SetSeed(int32_t seed);
    uint32_t NextUInt32();
    // In [0, 1], both ends included.
    float GetFloat();
    // Between the bounds, both included; the bounds may come in either order.
    float RangeFloat(float min, float max);
    // min < max: [min, max - 1]; min > max: [max + 1, min]; min == max: min, without stepping.
    int32_t RangeInt(int32_t min, int32_t max);
    // A uniformly distributed unit vector; consumes exactly two words.
    Vector3f OnUnitSphere();

    // The four state words, in order.
    uint32_t x, y, z, w;
};

static_assert(std::is_standard_layout_v<ScriptRandom> && std::is_trivial_v<ScriptRandom>);

ScriptRandom& GetScriptRandom();
