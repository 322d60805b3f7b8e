/*
 * Binds script property accessors to the time manager through a table that pairs each script name
 * with a function address. The functions hold no state and forward straight to GetTimeManager(),
 * so a reading is as fresh as the manager's own clocks at the moment of the call.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"

// The script API's Time: the time manager's clocks as floats.
namespace
{
float GetTime()
{
    // A float has 24 significant bits, so from 16384 on neighbouring values are 1/512 apart, and
    // differences smaller than that between two readings are lost.
    return static_cast<float>(GetTimeManager().GetCurTime());
}

float GetDeltaTime()
{
    return GetTimeManager().GetDeltaTime();
}

float GetUnscaledTime()
{
    return static_cast<float>(GetTimeManager().GetRealtimeAtFrame());
}

float GetUnscaledDeltaTime()
{
    return static_cast<float>(GetTimeManager().GetRealDeltaTime());
}

float GetSmoothDeltaTime()
{
    return GetTimeManager().GetSmoothDeltaTime();
}

// Values outside 0 to 100 are refused (logged) by the manager.
void SetTimeScale(float scale)
{
    GetTimeManager().SetTimeScale(scale);
}

float GetTimeScale()
{
    return GetTimeManager().GetTimeScale();
}

int32_t GetFrameCount()
{
    return GetTimeManager().GetFrameCount();
}

float GetRealtimeSinceStartup()
{
    return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
}

// The cast to const void* drops the signature, so the compiler can't check it. A function's
// parameters and return type must be kept in step with the script declaration by hand.
const InternalCallEntry kTimeNatives[] = {
    {"KestrumEngine.Time::get_time", reinterpret_cast<const void*>(&GetTime)},
    {"KestrumEngine.Time::get_deltaTime", reinterpret_cast<const void*>(&GetDeltaTime)},
    {"KestrumEngine.Time::get_unscaledTime", reinterpret_cast<const void*>(&GetUnscaledTime)},
    {"KestrumEngine.Time::get_unscaledDeltaTime", reinterpret_cast<const void*>(&GetUnscaledDeltaTime)},
    {"KestrumEngine.Time::get_smoothDeltaTime", reinterpret_cast<const void*>(&GetSmoothDeltaTime)},
    {"KestrumEngine.Time::set_timeScale", reinterpret_cast<const void*>(&SetTimeScale)},
    {"KestrumEngine.Time::get_timeScale", reinterpret_cast<const void*>(&GetTimeScale)},
    {"KestrumEngine.Time::get_frameCount", reinterpret_cast<const void*>(&GetFrameCount)},
    {"KestrumEngine.Time::get_realtimeSinceStartup", reinterpret_cast<const void*>(&GetRealtimeSinceStartup)},
};
}

InternalCallFamily GetTimeNatives()
{
    return MakeInternalCallFamily(kTimeNatives);
}
