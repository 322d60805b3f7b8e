/*
 * Registers a value type whose Add ignores its three arguments, null included, and keeps no
 * reference, so Clear has nothing to undo.
 */
#include "ScriptAPI/UI/RectDriverTracker.h"

#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Transform.h"

namespace KestrumEngine
{
void RectDriverTracker::Add(Object*, Transform*, int32_t) {}

void RectDriverTracker::Clear() {}

CORVANE_DEFINE_VALUE_TYPE(RectDriverTracker, 1, KestrumEngineAssembly, "KestrumEngine", "RectDriverTracker",
                          corvane::kClassPublic, CORVANE_METHOD(Add), CORVANE_METHOD(Clear))
}
