/*
 * Forwards the time queries, and the one setter for the time scale, straight to the engine, which
 * owns the values; nothing is cached on this side. Each call pairs a managed signature string with
 * a C++ function type, and the two must describe the same engine function. The class definition at
 * the end publishes the same nine methods to the script runtime.
 */
#include "ScriptAPI/Services/Time.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
float Time::get_time()
{
    return KS_INTERNAL_CALL("KestrumEngine.Time::get_time()", float())();
}

float Time::get_deltaTime()
{
    return KS_INTERNAL_CALL("KestrumEngine.Time::get_deltaTime()", float())();
}

float Time::get_unscaledTime()
{
    return KS_INTERNAL_CALL("KestrumEngine.Time::get_unscaledTime()", float())();
}

float Time::get_unscaledDeltaTime()
{
    return KS_INTERNAL_CALL("KestrumEngine.Time::get_unscaledDeltaTime()", float())();
}

float Time::get_smoothDeltaTime()
{
    return KS_INTERNAL_CALL("KestrumEngine.Time::get_smoothDeltaTime()", float())();
}

// The range test is not made here and nothing is returned, so a caller learns of a refused scale
// by reading get_timeScale afterwards.
void Time::set_timeScale(float scale)
{
    KS_INTERNAL_CALL("KestrumEngine.Time::set_timeScale(System.Single)", void(float))(scale);
}

float Time::get_timeScale()
{
    return KS_INTERNAL_CALL("KestrumEngine.Time::get_timeScale()", float())();
}

int32_t Time::get_frameCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.Time::get_frameCount()", int32_t())();
}

float Time::get_realtimeSinceStartup()
{
    return KS_INTERNAL_CALL("KestrumEngine.Time::get_realtimeSinceStartup()", float())();
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::Time, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Time",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_time),
                     CORVANE_METHOD(get_deltaTime), CORVANE_METHOD(get_unscaledTime),
                     CORVANE_METHOD(get_unscaledDeltaTime), CORVANE_METHOD(get_smoothDeltaTime),
                     CORVANE_METHOD(set_timeScale), CORVANE_METHOD(get_timeScale), CORVANE_METHOD(get_frameCount),
                     CORVANE_METHOD(get_realtimeSinceStartup))
