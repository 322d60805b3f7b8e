/*
 * Does the type-independent work behind the dispatch templates: picking eligible receivers,
 * checking records, logging failures and holding the shared lists. The templates pass their
 * receiver interface in as a runtime class, so this code is not repeated per kind. A delivery
 * takes a list from the pool, fills it through Collect, runs the callbacks and gives the list
 * back.
 */
#include "UISystem/EventSystem/EventHandlerDispatch.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/UISystemAssembly.h"

#include <string>

namespace
{
System::Exception* NewSystemException(const char* name, const std::string& message)
{
    return corvane::CreateException(corvane::CoreLibrary().GetImage(), "System", name, message.c_str());
}

const char* ClassNameOf(corvane::Object* object)
{
    // A null object still gives a readable message, such as "Invalid type: null passed to event
    // expecting ...".
    return object != nullptr ? object->GetClass().GetFullName() : "null";
}
}

bool EventHandlerDispatch::IsEligible(KestrumEngine::Component* component, const corvane::Class& receiverClass)
{
    if (component == nullptr || !KestrumEngine::detail::IsInstanceOf(component, receiverClass))
        return false;
    // The soft cast gives null for a component that is not a behaviour. Such a component has no
    // enabled state to ask for, so it counts as eligible.
    auto* behaviour = KestrumEngine::SoftCast<KestrumEngine::Behaviour>(component);
    return behaviour == nullptr || behaviour->get_isActiveAndEnabled();
}

void EventHandlerDispatch::Collect(KestrumEngine::GameObject* gameObject, ReceiverList* results,
                                   const corvane::Class& receiverClass)
{
    // Checked before the game object, so a null list raises even when there is nothing to collect.
    if (results == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("results"));
    if (KestrumEngine::Object::op_Equality(gameObject, nullptr) || !gameObject->get_activeInHierarchy())
        return;
    // A pooled list, so that delivery allocates no component array per call.
    using ComponentListPool = SharedListPool<KestrumEngine::Component*>;
    ComponentListPool::PooledList* components = ComponentListPool::Get();
    gameObject->GetComponents<KestrumEngine::Component>(components);
    const int32_t count = components->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        KestrumEngine::Component* component = components->get_Item(i);
        if (IsEligible(component, receiverClass))
            results->Add(component);
    }
    // Given back only after the loop has copied the eligible components out, because the next
    // caller may get this same list.
    ComponentListPool::Release(components);
}

corvane::Object* EventHandlerDispatch::ValidateRecord(corvane::Object* record, const corvane::Class& recordType)
{
    if (record == nullptr || !KestrumEngine::detail::IsInstanceOf(record, recordType))
        corvane::Raise(NewSystemException("ArgumentException", std::string("Invalid type: ") + ClassNameOf(record) +
                                                                   " passed to event expecting " +
                                                                   recordType.GetFullName()));
    return record;
}

const corvane::Method& EventHandlerDispatch::ReceiverOperation(const corvane::Class& receiverClass,
                                                               const char* operation)
{
    // The 1 is the parameter count, as an operation takes just the record. The name must be one
    // the interface registered, since the result is dereferenced at once.
    return *receiverClass.FindMethod(operation, 1);
}

void EventHandlerDispatch::LogNotAReceiver(corvane::Object* receiver, const corvane::Class& receiverClass)
{
    // Attached below as the inner exception, so the log entry carries both the expected interface
    // and the failed cast.
    System::Exception* castError = NewSystemException(
        "InvalidCastException", std::string("Specified cast is not valid: ") + ClassNameOf(receiver) + ".");
    System::Exception* logged =
        NewSystemException("Exception", std::string("Type ") + receiverClass.GetFullName() + " expected " +
                                            ClassNameOf(receiver) + " received.");
    logged->SetInnerException(castError);
    KestrumEngine::Debug::LogException(logged);
}

void EventHandlerDispatch::LogReceiverException(const corvane::ScriptThrow& thrown)
{
    KestrumEngine::Debug::LogException(thrown.GetException());
}

RecyclingPool<ReceiverList*>* EventHandlerDispatch::ReceiverListPool()
{
    if (s_ReceiverListPool == nullptr)
    {
        using Pool = RecyclingPool<ReceiverList*>;
        // Found by name, so ClearReceiverList must stay registered in the class definition below.
        // It is static, hence the null target of the delegate.
        const corvane::Method& clear = *corvane::ClassOf<EventHandlerDispatch>().FindMethod("ClearReceiverList", 1);
        auto* onRelease = static_cast<Pool::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<Pool::Action>(), nullptr, clear));
        s_ReceiverListPool = Pool::New(nullptr, onRelease);
    }
    return s_ReceiverListPool;
}

TransformList* EventHandlerDispatch::AncestorChain()
{
    // One list can serve nested deliveries: receivers run only at the object where the walk ends,
    // and ExecuteUpHierarchy does not read the list after that. The 30 is a starting capacity, not
    // a limit on depth.
    if (s_AncestorChain == nullptr)
        s_AncestorChain = TransformList::New(30);
    return s_AncestorChain;
}

CORVANE_DEFINE_CLASS(EventHandlerDispatch, UISystemAssembly, "KestrumEngine.EventSystems", "EventHandlerDispatch",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD(ClearReceiverList))
