#pragma once

#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
// The engine's one random generator: every caller draws from the same state, and a seed replays
// the same sequence.
class Random : public corvane::Object
{
    CORVANE_CLASS(Random, corvane::Object)
    static void set_seed(int32_t seed);
    // A float in [0, 1], both ends included.
    static float get_value();
    // Runs from max to min, both ends included; min > max is allowed.
    static float Range(float min, float max);
    // [min, max) when min < max, (max, min] when min > max, min itself (drawing nothing) when equal.
    static int32_t Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
    static int32_t RandomRangeInt(int32_t min, int32_t max);
    static Vector3 get_onUnitSphere();
    static void INTERNAL_get_onUnitSphere(Vector3* value);
};
}
