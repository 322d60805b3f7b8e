#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"

namespace
{
// Constant-initialised: every list is empty before any static initialiser registers.
constinit EngineCallbackRegistry s_Registry;

// The log sits below the registry and is told where the log-message list is.
const bool s_LogMessageListInstalled = (SetLogMessageCallbacks(&s_Registry.logMessage), true);
}

EngineCallbackRegistry& GetEngineCallbackRegistry()
{
    return s_Registry;
}

static_assert(sizeof(EngineCallbackRegistry) == EngineCallbackRegistry::kListCount * sizeof(CallbackArray<>),
              "the registry holds exactly its numbered lists");
