#pragma once

#include "Platform/Corvane/Assembly.h"

#include <cstdint>

// A stand-in for the engine's script API assembly "KestrumEngine.dll": every class and method
// the core class table looks up (the StackTraceUtility, UnhandledExceptionHandler and
// KestrumException rows come from "ScriptingTests.dll"), plus the twins of a few engine classes.
// WaitForSeconds and Vector4 sit apart in "KestrumEngineExtras.dll", so a manager that leaves it
// out sees an API missing one logged and one silent class.
namespace EngineApiFixture
{
corvane::Assembly& EngineAssembly();
corvane::Assembly& EngineExtrasAssembly();
// The instance ID the last call of Camera.FireOnPreCull received.
int32_t LastPreCullInstanceID();
}
