/*
 * Holds the parts of the typed object helpers that need no template parameter: the null check, the
 * type mismatch exception and a scene-wide component search by class. The search collects matches
 * in a list first, because the size of the result array is known only at the end.
 */
#include "ScriptAPI/Generics/ObjectUtilities.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericList.h"

#include <string>

namespace KestrumEngine::detail
{
void RaiseEventDataTypeMismatch(const corvane::Class& actual, const corvane::Class& wanted)
{
    const std::string message = std::string("Event data of type '") + actual.GetFullName() +
                                "' cannot be used where '" + wanted.GetFullName() + "' is expected.";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
}

corvane::ArrayBase* FindComponentsImplementing(const corvane::Class& wanted)
{
    corvane::Array<GameObject*>* found = FindActiveObjectsOfType<GameObject>();
    if (found == nullptr)
        corvane::Raise(nullptr);
    auto* kept = System::Collections::Generic::List<corvane::Object*>::New();
    for (GameObject* gameObject : *found)
    {
        // A null game object raises here, while a null component array or component is skipped.
        RequireReceiver(gameObject);
        corvane::Array<CorvaneBehaviour*>* components = gameObject->GetComponents<CorvaneBehaviour>();
        if (components == nullptr)
            continue;
        for (CorvaneBehaviour* component : *components)
        {
            if (component != nullptr && IsInstanceOf(component, wanted))
                kept->Add(component);
        }
    }
    // The element class is known only at run time, so references are written through raw element
    // addresses. No matches give an empty array.
    corvane::ArrayBase* result = corvane::NewArray(wanted, kept->get_Count());
    for (int32_t i = 0; i < kept->get_Count(); ++i)
        *static_cast<corvane::Object**>(result->GetElementAddress(static_cast<size_t>(i))) = kept->get_Item(i);
    return result;
}

void RequireReceiver(const void* receiver)
{
    if (receiver == nullptr)
        corvane::Raise(nullptr);
}
}
