#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Generics/ValueCasts.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"
#include "UISystem/EventSystem/EventChain.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/RecyclingPool.h"

// Delivery of UI events to the receiver components of a game object or of the nearest ancestor
// that has one. A kind is a receiver interface T; its dispatch function checks the record's type
// and calls the receiver's operation. Receivers that raise are logged and the others still run.

// A receiver as C++ code holds it: a pointer to its class, or an object for an interface.
template<class T>
using HandlerPointer = KestrumEngine::ScriptReference<T>;

// What an event does to one receiver of kind T with the event's record.
template<class T>
using HandlerCallback = void (*)(HandlerPointer<T> receiver, corvane::Object* record);

using ReceiverList = System::Collections::Generic::List<corvane::Object*>;

class EventHandlerDispatch : public corvane::Object
{
    CORVANE_CLASS(EventHandlerDispatch, corvane::Object)

    // A component implementing T that is not a behaviour, or a behaviour that is active and enabled.
    template<class T>
    static bool ShouldDeliverTo(KestrumEngine::Component* component)
    {
        return IsEligible(component, corvane::ClassOf<T>());
    }

    // Appends the game object's eligible T components in component order; a null, destroyed or
    // inactive object adds none. A null list raises the argument exception.
    template<class T>
    static void CollectReceivers(KestrumEngine::GameObject* gameObject, ReceiverList* results)
    {
        Collect(gameObject, results, corvane::ClassOf<T>());
    }

    // Runs the kind's callback on each receiver of kind T on the object itself; what a receiver
    // raises is logged and the next one still runs. True when there was a receiver.
    template<class T>
    static bool ExecuteOn(KestrumEngine::GameObject* target, corvane::Object* record, HandlerCallback<T> callback)
    {
        ReceiverList* receivers = ReceiverListPool()->Get();
        CollectReceivers<T>(target, receivers);
        const int32_t count = receivers->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            corvane::Object* receiver = receivers->get_Item(i);
            if (!KestrumEngine::detail::IsInstanceOf(receiver, corvane::ClassOf<T>()))
            {
                LogNotAReceiver(receiver, corvane::ClassOf<T>());
                continue;
            }
            RunGuarded([&] { callback(static_cast<HandlerPointer<T>>(receiver), record); });
        }
        ReceiverListPool()->Release(receivers);
        return count > 0;
    }

    // Delivers to the first object from the root up that has a receiver of kind T; that object, or
    // null when none has.
    template<class T>
    static KestrumEngine::GameObject* ExecuteUpHierarchy(KestrumEngine::GameObject* root, corvane::Object* record,
                                                         HandlerCallback<T> callback)
    {
        TransformList* chain = AncestorChain();
        CollectAncestorChain(root, chain);
        for (int32_t i = 0; i < chain->get_Count(); ++i)
        {
            KestrumEngine::GameObject* gameObject = chain->get_Item(i)->get_gameObject();
            if (ExecuteOn<T>(gameObject, record, callback))
                return gameObject;
        }
        return nullptr;
    }

    // The nearest object from the root up that has a receiver of kind T; null when none has or the
    // root is null or destroyed. Nothing is delivered.
    template<class T>
    static KestrumEngine::GameObject* FindReceiverUpHierarchy(KestrumEngine::GameObject* root)
    {
        if (KestrumEngine::Object::op_Equality(root, nullptr))
            return nullptr;
        for (KestrumEngine::Transform* transform = root->get_transform();
             !KestrumEngine::Object::op_Equality(transform, nullptr); transform = transform->get_parent())
        {
            KestrumEngine::GameObject* gameObject = transform->get_gameObject();
            if (HasReceiver<T>(gameObject))
                return gameObject;
        }
        return nullptr;
    }

    template<class T>
    static bool HasReceiver(KestrumEngine::GameObject* gameObject)
    {
        ReceiverList* receivers = ReceiverListPool()->Get();
        CollectReceivers<T>(gameObject, receivers);
        const bool found = receivers->get_Count() != 0;
        ReceiverListPool()->Release(receivers);
        return found;
    }

    // The root's transform and all its parents, nearest first; empty for a null or destroyed root.
    static void CollectAncestorChain(KestrumEngine::GameObject* root, TransformList* list)
    {
        CollectTransformChain(root, list);
    }

    // The record as the record type; a record of another type raises the argument exception.
    static corvane::Object* ValidateRecord(corvane::Object* record, const corvane::Class& recordType);

    // The dispatch function of kind T: validates the record when the kind asks for it, then calls
    // the receiver's operation.
    template<class T>
    static void DispatchKind(corvane::Object* receiver, corvane::Object* record)
    {
        if constexpr (T::kValidatesRecord)
            record = ValidateRecord(record, corvane::ClassOf<typename T::Record>());
        static const corvane::Method& operation = ReceiverOperation(corvane::ClassOf<T>(), T::kOperation);
        void* arguments[] = {record};
        corvane::InvokeMethod(operation, receiver, arguments, nullptr);
    }

    // The seventeen kinds, in table order.
    static HandlerCallback<IPointerEnterReceiver> pointerEnterHandler() { return &DispatchKind<IPointerEnterReceiver>; }
    static HandlerCallback<IPointerExitReceiver> pointerExitHandler() { return &DispatchKind<IPointerExitReceiver>; }
    static HandlerCallback<IPointerDownReceiver> pointerDownHandler() { return &DispatchKind<IPointerDownReceiver>; }
    static HandlerCallback<IPointerUpReceiver> pointerUpHandler() { return &DispatchKind<IPointerUpReceiver>; }
    static HandlerCallback<IPointerClickReceiver> pointerClickHandler() { return &DispatchKind<IPointerClickReceiver>; }
    static HandlerCallback<IPotentialDragReceiver> potentialDragHandler()
    {
        return &DispatchKind<IPotentialDragReceiver>;
    }
    static HandlerCallback<IDragBeginReceiver> dragBeginHandler() { return &DispatchKind<IDragBeginReceiver>; }
    static HandlerCallback<IDragReceiver> dragHandler() { return &DispatchKind<IDragReceiver>; }
    static HandlerCallback<IDragEndReceiver> dragEndHandler() { return &DispatchKind<IDragEndReceiver>; }
    static HandlerCallback<IDropReceiver> dropHandler() { return &DispatchKind<IDropReceiver>; }
    static HandlerCallback<IScrollReceiver> scrollHandler() { return &DispatchKind<IScrollReceiver>; }
    static HandlerCallback<ISelectedUpdateReceiver> selectedUpdateHandler()
    {
        return &DispatchKind<ISelectedUpdateReceiver>;
    }
    static HandlerCallback<ISelectReceiver> selectHandler() { return &DispatchKind<ISelectReceiver>; }
    static HandlerCallback<IDeselectReceiver> deselectHandler() { return &DispatchKind<IDeselectReceiver>; }
    static HandlerCallback<IMoveReceiver> moveHandler() { return &DispatchKind<IMoveReceiver>; }
    static HandlerCallback<ISubmitReceiver> submitHandler() { return &DispatchKind<ISubmitReceiver>; }
    static HandlerCallback<ICancelReceiver> cancelHandler() { return &DispatchKind<ICancelReceiver>; }

    // Receiver lists, cleared when they come back (ClearReceiverList is the pool's release action).
    static void ClearReceiverList(ReceiverList* list) { list->Clear(); }
    static RecyclingPool<ReceiverList*>* ReceiverListPool();
    // The transforms of the walk up from the last root.
    static TransformList* AncestorChain();

private:
    static bool IsEligible(KestrumEngine::Component* component, const corvane::Class& receiverClass);
    static void Collect(KestrumEngine::GameObject* gameObject, ReceiverList* results,
                        const corvane::Class& receiverClass);
    static const corvane::Method& ReceiverOperation(const corvane::Class& receiverClass, const char* operation);
    static void LogNotAReceiver(corvane::Object* receiver, const corvane::Class& receiverClass);
    // Runs the call; a script exception it raises is logged, not passed on.
    template<class Call>
    static void RunGuarded(Call call)
    {
        try
        {
            call();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            LogReceiverException(thrown);
        }
    }
    static void LogReceiverException(const corvane::ScriptThrow& thrown);

    static inline RecyclingPool<ReceiverList*>* s_ReceiverListPool = nullptr;
    static inline TransformList* s_AncestorChain = nullptr;
};
