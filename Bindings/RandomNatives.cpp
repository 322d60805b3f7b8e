/*
 * Forwards script random calls to a single shared generator. Seeding and drawing act on the same
 * state, so repeating a sequence takes the same seed and the same calls in the same order.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/ScriptRandom.h"

// The script API's Random: the process-wide generator, so a seed replays the same sequence.
namespace
{
void SetSeed(int32_t seed)
{
    GetScriptRandom().SetSeed(seed);
}

float Range(float min, float max)
{
    // The bounds go on in the order given, without sorting or checking.
    return GetScriptRandom().RangeFloat(min, max);
}

int32_t RandomRangeInt(int32_t min, int32_t max)
{
    return GetScriptRandom().RangeInt(min, max);
}

float GetValue()
{
    return GetScriptRandom().GetFloat();
}

// The vector comes back through the pointer, which must be valid as it is written without a test.
void GetOnUnitSphere(Vector3f* result)
{
    *result = GetScriptRandom().OnUnitSphere();
}

const InternalCallEntry kRandomNatives[] = {
    {"KestrumEngine.Random::set_seed", reinterpret_cast<const void*>(&SetSeed)},
    {"KestrumEngine.Random::Range", reinterpret_cast<const void*>(&Range)},
    {"KestrumEngine.Random::RandomRangeInt", reinterpret_cast<const void*>(&RandomRangeInt)},
    {"KestrumEngine.Random::get_value", reinterpret_cast<const void*>(&GetValue)},
    {"KestrumEngine.Random::INTERNAL_get_onUnitSphere", reinterpret_cast<const void*>(&GetOnUnitSphere)},
};
}

InternalCallFamily GetRandomNatives()
{
    return MakeInternalCallFamily(kRandomNatives);
}
