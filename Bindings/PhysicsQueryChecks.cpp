/*
 * Screens script physics queries before they reach a module. The value checks log an error for
 * each failing call and return false, while the service lookups return the module or null. A
 * missing module is logged once for 3D and once for 2D, since each lookup keeps its own
 * process-long flag; later queries then fail quietly.
 */
#include "Bindings/PhysicsQueryChecks.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

#include <atomic>
#include <cmath>

namespace
{
template<class Service>
Service* ServiceOrLogOnce(Service* service, std::atomic<bool>& reported, const char* query, const char* module)
{
    // The flag is touched only when the service is missing. exchange sets it and returns the old
    // value in one step, so when several threads get here together just one logs.
    if (service == nullptr && !reported.exchange(true))
        ErrorStringF("%s cannot be answered: the %s is not running, so no query reports a hit", query, module);
    return service;
}

bool AllFinite(std::initializer_list<float> values)
{
    for (float value : values)
    {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

bool FiniteOrLog(const char* query, bool finite)
{
    if (!finite)
        ErrorStringF("%s was given an origin or direction that is not a finite number; no hit is reported", query);
    return finite;
}
}

IRaycast* GetPhysicsQueriesOrLog(const char* query)
{
    static std::atomic<bool> s_Reported{false};
    return ServiceOrLogOnce(GetPhysXRaycast(), s_Reported, query, "3D physics module");
}

IPhysics2D* GetPhysics2DQueriesOrLog(const char* query)
{
    static std::atomic<bool> s_Reported{false};
    return ServiceOrLogOnce(GetPhysics2DManager(), s_Reported, query, "2D physics module");
}

bool IsQueryRayFinite(const char* query, const Vector3f& origin, const Vector3f& direction)
{
    return FiniteOrLog(query, AllFinite({origin.x, origin.y, origin.z, direction.x, direction.y, direction.z}));
}

bool IsQueryRayFinite(const char* query, const Vector2f& origin, const Vector2f& direction)
{
    return FiniteOrLog(query, AllFinite({origin.x, origin.y, direction.x, direction.y}));
}

bool IsQueryDistanceANumber(const char* query, float distance)
{
    // Only NaN is refused; negative and infinite distances pass on to the caller.
    if (std::isnan(distance))
        ErrorStringF("%s was given a distance that is not a number; no hit is reported", query);
    return !std::isnan(distance);
}
