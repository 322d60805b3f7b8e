/*
 * Passes seeding and draws to the engine's generator; the state lives there, so the order of calls
 * decides which value each caller gets.
 */
#include "ScriptAPI/Services/Random.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void Random::set_seed(int32_t seed)
{
    KS_INTERNAL_CALL("KestrumEngine.Random::set_seed(System.Int32)", void(int32_t))(seed);
}

float Random::get_value()
{
    return KS_INTERNAL_CALL("KestrumEngine.Random::get_value()", float())();
}

float Random::Range(float min, float max)
{
    return KS_INTERNAL_CALL("KestrumEngine.Random::Range(System.Single,System.Single)", float(float, float))(min, max);
}

// Also serves the integer Range in the header. With min 0 and max 3 it can give 0, 1 or 2; with 3
// and 0 it can give 3, 2 or 1.
int32_t Random::RandomRangeInt(int32_t min, int32_t max)
{
    return KS_INTERNAL_CALL("KestrumEngine.Random::RandomRangeInt(System.Int32,System.Int32)",
                            int32_t(int32_t, int32_t))(min, max);
}

// The engine writes the vector through a pointer, so a local receives it and is then returned by
// value.
Vector3 Random::get_onUnitSphere()
{
    Vector3 point{};
    INTERNAL_get_onUnitSphere(&point);
    return point;
}

void Random::INTERNAL_get_onUnitSphere(Vector3* value)
{
    KS_INTERNAL_CALL("KestrumEngine.Random::INTERNAL_get_onUnitSphere(KestrumEngine.Vector3&)", void(Vector3*))
    (value);
}
}

using KestrumEngine::Random;

// The casts separate the float and integer Range overloads, which share one script name.
CORVANE_DEFINE_CLASS(KestrumEngine::Random, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Random",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(set_seed), CORVANE_METHOD(get_value),
                     CORVANE_METHOD_NAMED("Range", static_cast<float (*)(float, float)>(&Random::Range)),
                     CORVANE_METHOD_NAMED("Range", static_cast<int32_t (*)(int32_t, int32_t)>(&Random::Range)),
                     CORVANE_METHOD(RandomRangeInt), CORVANE_METHOD(get_onUnitSphere))
