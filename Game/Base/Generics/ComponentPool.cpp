/*
 * Registers the generic definition behind the component pools and reports a prefab whose copy
 * lacks the pooled component.
 */
#include "Game/Base/Generics/ComponentPool.h"

#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace ComponentPoolParts
{
void LogPrefabWithoutComponent(KestrumEngine::GameObject* prefab, const corvane::Class& wanted)
{
    const std::string message = "A component pool's prefab '" + prefab->get_name()->ToUtf8() +
                                "' gives copies without a " + wanted.GetName() + " component";
    // CreateInstance returns null right after this log, and Grow then raises the null-reference
    // exception.
    KestrumEngine::Debug::LogError(corvane::String::New(message.c_str()), prefab);
}
}

CORVANE_DEFINE_CLASS(ComponentPoolDefinition, GameAssembly, "", "ComponentPool`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
