#include "UISystem/EventSystem/EventHandlerDispatch.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/UISystemAssembly.h"

bool EventHandlerDispatch::IsEligible(KestrumEngine::Component* component, const corvane::Class& handlerClass)
{
    if (component == nullptr || !KestrumEngine::detail::IsInstanceOf(component, handlerClass))
        return false;
    auto* behaviour = KestrumEngine::SoftCast<KestrumEngine::Behaviour>(component);
    return behaviour == nullptr || behaviour->get_isActiveAndEnabled();
}

void EventHandlerDispatch::Collect(KestrumEngine::GameObject* gameObject, HandlerList* results,
                                   const corvane::Class& handlerClass)
{
    if (results == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("results"));
    if (KestrumEngine::Object::op_Equality(gameObject, nullptr) || !gameObject->get_activeInHierarchy())
        return;
    corvane::Array<KestrumEngine::Component*>* components = gameObject->GetComponents<KestrumEngine::Component>();
    if (components == nullptr)
        return;
    for (size_t i = 0; i < components->GetLength(); ++i)
    {
        KestrumEngine::Component* component = (*components)[i];
        if (IsEligible(component, handlerClass))
            results->Add(component);
    }
}

void EventHandlerDispatch::LogHandlerException(const corvane::ScriptThrow& thrown)
{
    KestrumEngine::Debug::LogException(thrown.GetException());
}

CORVANE_DEFINE_INTERFACE(IEventHandler, UISystemAssembly, "KestrumEngine.EventSystems", "IEventHandler",
                         corvane::kClassPublic)
