#include "ScriptAPI/Objects/Transform.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

CORVANE_DEFINE_CLASS(KestrumEngine::Transform, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Transform",
                     corvane::kClassPublic)
