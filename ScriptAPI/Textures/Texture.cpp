#include "ScriptAPI/Textures/Texture.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

CORVANE_DEFINE_CLASS(KestrumEngine::Texture, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Texture",
                     corvane::kClassPublic)
