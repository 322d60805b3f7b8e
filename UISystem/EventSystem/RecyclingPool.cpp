/*
 * Holds the parts of the two pools that do not depend on an element type: the error for a double
 * release and the open generic definitions that each typed pool class names as its origin.
 */
#include "UISystem/EventSystem/RecyclingPool.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/EventSystem/SharedListPool.h"

namespace detail
{
// Reads the class name from the element, so it must not be null.
void LogReleasedTwice(corvane::Object* element)
{
    KestrumEngine::Debug::LogError(corvane::String::Concat(
        corvane::String::New("Trying to release an object that has already been released to the pool: "),
        corvane::String::New(element->GetClass().GetFullName())));
}
}

CORVANE_DEFINE_CLASS(RecyclingPoolDefinition, UISystemAssembly, "KestrumEngine.UI", "RecyclingPool`1",
                     corvane::kClassPublic | corvane::kClassAbstract, corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(SharedListPoolDefinition, UISystemAssembly, "KestrumEngine.UI", "SharedListPool`1",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     corvane::GenericDefinition(1))
