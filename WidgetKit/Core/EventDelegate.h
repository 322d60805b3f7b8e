#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "WidgetKit/Core/EventDelegateArgument.h"

#include <vector>

namespace KestrumEngine
{
class CorvaneBehaviour;
}
namespace System
{
class Action;
}

// The widget kit's callback entry: a behaviour and the name of one of its methods (found at run
// time, so scene data can name it), with argument slots for its parameters, or a plain callback
// whose target is no behaviour. Widgets hold lists of entries and run them with CallAll.
class EventDelegate : public corvane::Object
{
    CORVANE_CLASS(EventDelegate, corvane::Object)

    using Callback = System::Action;
    using Argument = EventDelegateArgument;
    using List = System::Collections::Generic::List<EventDelegate*>;

    static EventDelegate* New();
    static EventDelegate* New(Callback* callback);
    static EventDelegate* New(KestrumEngine::CorvaneBehaviour* receiver, corvane::String* callName);

    void Bind(KestrumEngine::CorvaneBehaviour* receiver, corvane::String* callName);
    void BindCallback(Callback* callback);
    void Reset();

    KestrumEngine::CorvaneBehaviour* get_receiver() { return receiver; }
    void set_receiver(KestrumEngine::CorvaneBehaviour* value);
    corvane::String* get_callName() { return callName; }
    void set_callName(corvane::String* value);
    // Resolves first, so the slots match the method's parameters.
    corvane::Array<Argument*>* get_argumentSlots();

    bool get_isCallable();
    bool get_isTargetEnabled();
    bool Matches(corvane::Object* value);
    bool Matches(Callback* callback);
    bool Matches(EventDelegate* other);
    bool Equals(corvane::Object* other) override { return Matches(other); }
    int32_t GetHashCode() override;
    // "Class/method" for a receiver entry; null without a live receiver unless it wraps a callback.
    corvane::String* Describe();

    // Calls the entry once; true when a call was made.
    bool Call();

    static corvane::String* MethodNameOf(Callback* callback);
    static bool HasMethod(Callback* callback);

    static EventDelegate* Set(List* list, Callback* callback);
    static void Set(List* list, EventDelegate* entry);
    static EventDelegate* Add(List* list, Callback* callback) { return Add(list, callback, false); }
    static EventDelegate* Add(List* list, Callback* callback, bool removeAfterCall);
    static void Add(List* list, EventDelegate* entry);
    static void Add(List* list, EventDelegate* entry, bool removeAfterCall);
    static bool Erase(List* list, Callback* callback);
    static bool Erase(List* list, EventDelegate* entry);
    // Calls every entry by index; entries may change the list meanwhile, and one entry's failure
    // is logged without stopping the others.
    static void CallAll(List* list);
    static bool AnyCallable(List* list);

    KestrumEngine::CorvaneBehaviour* receiver = nullptr;
    corvane::String* callName = nullptr;
    corvane::Array<Argument*>* argumentSlots = nullptr;
    bool removeAfterCall = false;
    Callback* boundCallback = nullptr;
    bool isPlainCallback = false;
    bool isResolved = false;

private:
    bool ReceiverIsLive();
    void Resolve();
    const corvane::Method* FindReceiverMethod();
    void InvokeWithSlots();
    void LogArgumentMismatch();
    void ClearResolution();

    const corvane::Method* m_ResolvedMethod = nullptr;
    corvane::Array<corvane::Object*>* m_CallValues = nullptr;
};
