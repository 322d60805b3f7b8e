/*
 * Creates one shared callback list on the first call.
 */
#include "Runtime/CoreServices/Lifecycle/GraphicsCleanupCallbacks.h"

CallbackArray<>& GetGraphicsCleanupCallbacks()
{
    static CallbackArray<> s_Callbacks;
    return s_Callbacks;
}
