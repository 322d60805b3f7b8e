#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class Object;
class EventListenerCallBase;
class EventListenerList;
class ScriptEventBase;

// How a stored listener's method is called; other values leave the listener inert.
enum class StoredListenerMode : int32_t
{
    UseEventArguments = 0,
    NoArguments = 1,
    FixedObject = 2,
    FixedInt = 3,
    FixedFloat = 4,
    FixedString = 5,
    FixedBool = 6,
};
CORVANE_DECLARE_ENUM(StoredListenerMode)

// The fixed arguments of one stored listener, as the owning object's data stores them.
class StoredListenerArgument final : public corvane::Object
{
    CORVANE_CLASS(StoredListenerArgument, corvane::Object)

    static StoredListenerArgument* New();

    // Cuts the stored type name before its version, culture or key part, so names stay the same
    // whatever build wrote them. Runs before every write and after every read.
    void TrimArgumentTypeName();
    void OnBeforeSerialize() { TrimArgumentTypeName(); }
    void OnAfterDeserialize() { TrimArgumentTypeName(); }

    KestrumEngine::Object* m_ObjectArg = nullptr;
    corvane::String* m_ObjectArgTypeName = nullptr;
    int32_t m_IntArg = 0;
    float m_FloatArg = 0.0f;
    corvane::String* m_StringArg = nullptr;
    bool m_BoolArg = false;
};

// One stored listener: a target engine object, a method name, how it is called and its fixed
// arguments. Its call is made when the event is first raised, not when it is loaded.
class StoredListenerCall final : public corvane::Object
{
    CORVANE_CLASS(StoredListenerCall, corvane::Object)

    static StoredListenerCall* New();
    // The script constructor: a new argument record, run state 2.
    void Construct();

    // The target still exists and a method is named.
    bool IsValid();
    // The call for this listener on the event; null when it is off, its mode is unknown or no
    // fitting method exists.
    EventListenerCallBase* GetRuntimeCall(ScriptEventBase* event);
    // A call with the record's fixed object, whose method takes the record's argument type. An
    // object of another type is passed as null.
    static EventListenerCallBase* GetObjectCall(KestrumEngine::Object* target, const corvane::Method* method,
                                                StoredListenerArgument* arguments);

    KestrumEngine::Object* m_TargetObject = nullptr;
    corvane::String* m_MethodToCall = nullptr;
    StoredListenerMode m_ListenerMode = StoredListenerMode::UseEventArguments;
    StoredListenerArgument* m_Args = nullptr;
    int32_t m_RunState = 2;
};

// The stored listeners of one event, in stored order.
class StoredListenerGroup final : public corvane::Object
{
    CORVANE_CLASS(StoredListenerGroup, corvane::Object)
    using Calls = System::Collections::Generic::List<StoredListenerCall*>;

    static StoredListenerGroup* New();
    // The script constructor: an empty list.
    void Construct();
    // Adds the call of every valid listener that finds its method to the list.
    void Initialize(EventListenerList* list, ScriptEventBase* event);

    Calls* m_StoredCalls = nullptr;
};

// The class a stored argument type name names among the registered classes (the engine's
// script assembly first for a name without an assembly part); null when none. Nothing is loaded.
const corvane::Class* ResolveStoredArgumentType(corvane::String* name);
}
