/*
 * Holds the engine's one callback registry in static storage and hands out a reference to it.
 */
#include "Runtime/ObjectModel/CallbackRegistry.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
// Constant-initialised: every list is empty before any static initialiser registers.
constinit EngineCallbackRegistry s_Registry;
}

void ReportCallbackRegistrationFailure()
{
    ErrorString("Callback registration failed. Increase kMaxCallback.");
}

EngineCallbackRegistry& GetEngineCallbackRegistry()
{
    return s_Registry;
}

// Stops the build when a list is added without raising kListCount, or when another member enlarges
// the registry.
static_assert(sizeof(EngineCallbackRegistry) == EngineCallbackRegistry::kListCount * sizeof(CallbackArray<>),
              "the registry holds exactly its numbered lists");
