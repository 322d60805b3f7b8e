/*
 * Registers a sealed class that adds no methods to those of its base renderer.
 */
#include "ScriptAPI/Rendering/MeshRenderer.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
CORVANE_DEFINE_CLASS(MeshRenderer, KestrumEngineAssembly, "KestrumEngine", "MeshRenderer",
                     corvane::kClassPublic | corvane::kClassSealed)
}
