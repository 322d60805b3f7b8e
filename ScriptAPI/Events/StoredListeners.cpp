/*
 * Turns the listeners saved with an event into runtime calls. The event hands its group a call
 * list; the group goes through its entries in order, passes over those that cannot be used and
 * asks each other one for a call. The entry has the event find the method, then picks the call
 * class by its mode, with fixed arguments read from its argument record. The registrations at the
 * end tie the fields to their saved names.
 */
#include "ScriptAPI/Events/StoredListeners.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/TypeNames.h"
#include "ScriptAPI/Events/EventListenerCalls.h"
#include "ScriptAPI/Events/EventListenerList.h"
#include "ScriptAPI/Events/ScriptEventBase.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace KestrumEngine
{
namespace
{
// Stored type names are cut before the first of these.
constexpr std::u16string_view kArgumentTypeNameMarkers[] = {u", Version=", u", Culture=", u", PublicKeyToken="};
constexpr const char* kEngineAssemblySuffix = ", KestrumEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Fixed int, float and bool values are boxed because CachedArgumentCall is given its argument as
// an object. A string already is one and goes in directly.
template<class T>
corvane::Object* BoxFixedArgument(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

// The first class is the one wanted, the second that of the value: a derived value fits a base
// type, but not the reverse. Swapping the two would turn the check around.
bool IsAssignableFrom(const corvane::Class& type, const corvane::Class& from)
{
    return &type == &from || from.IsSubclassOf(type, true);
}
}

const corvane::Class* ResolveStoredArgumentType(corvane::String* name)
{
    if (name == nullptr)
        return nullptr;
    const std::string text = name->ToUtf8();
    // Names without an assembly part are tried in the engine's script assembly first.
    if (text.find(',') == std::string::npos)
    {
        if (const corvane::Class* found = corvane::FindClassByTypeName((text + kEngineAssemblySuffix).c_str()))
            return found;
    }
    // Reached by names that have an assembly part, unchanged, and by plain names the engine's
    // assembly does not have.
    return corvane::FindClassByTypeName(text.c_str());
}

StoredListenerArgument* StoredListenerArgument::New()
{
    return static_cast<StoredListenerArgument*>(corvane::NewObject(CorvaneStaticClass()));
}

void StoredListenerArgument::TrimArgumentTypeName()
{
    if (m_ObjectArgTypeName == nullptr || m_ObjectArgTypeName->get_Length() == 0)
        return;
    const std::u16string_view name(m_ObjectArgTypeName->GetChars(),
                                   static_cast<size_t>(m_ObjectArgTypeName->get_Length()));
    size_t cut = std::u16string_view::npos;
    for (std::u16string_view marker : kArgumentTypeNameMarkers)
        cut = std::min(cut, name.find(marker));
    // The view points into the old string's characters. The field still refers to that string
    // while the new one is made, as the assignment comes last. A name without a marker keeps its
    // string.
    if (cut != std::u16string_view::npos)
        m_ObjectArgTypeName = corvane::String::NewUtf16(name.data(), cut);
}

StoredListenerCall* StoredListenerCall::New()
{
    auto* made = static_cast<StoredListenerCall*>(corvane::NewObject(CorvaneStaticClass()));
    made->Construct();
    return made;
}

void StoredListenerCall::Construct()
{
    m_Args = StoredListenerArgument::New();
    // GetRuntimeCall refuses only state 0, so a new entry can be bound without further setup.
    m_RunState = 2;
}

bool StoredListenerCall::IsValid()
{
    // The engine's own inequality operator decides whether the target counts as null, not a plain
    // pointer comparison. FindValidMethod raises on a null target or name, so this test has to
    // come before binding; with it, a listener that lost its target is passed over and does not
    // stop the raise.
    return KestrumEngine::Object::op_Inequality(m_TargetObject, nullptr) && m_MethodToCall != nullptr &&
           m_MethodToCall->get_Length() > 0;
}

EventListenerCallBase* StoredListenerCall::GetRuntimeCall(ScriptEventBase* event)
{
    // A null result means that this listener adds no call, and Initialize goes on to the next one.
    // The same holds below for a method that is not found and for an unknown mode.
    if (event == nullptr || m_RunState == 0)
        return nullptr;
    // The lookup uses the same mode as the switch below, so the method found was already matched
    // against the argument the chosen call will carry. It also raises when m_Args is null, which
    // is why the cases below read m_Args without a test.
    const corvane::Method* method = event->FindMethod(this);
    if (method == nullptr)
        return nullptr;
    // An entry in FixedInt mode saved with 5 yields a call that is given a boxed 5, where
    // UseEventArguments lets the event make a call over its own argument types.
    switch (m_ListenerMode)
    {
    case StoredListenerMode::UseEventArguments: return event->GetDelegate(m_TargetObject, method);
    case StoredListenerMode::NoArguments: return EventListenerCall<>::New(m_TargetObject, method);
    case StoredListenerMode::FixedObject: return GetObjectCall(m_TargetObject, method, m_Args);
    case StoredListenerMode::FixedInt:
        return CachedArgumentCall<int32_t>::New(m_TargetObject, method, BoxFixedArgument(m_Args->m_IntArg));
    case StoredListenerMode::FixedFloat:
        return CachedArgumentCall<float>::New(m_TargetObject, method, BoxFixedArgument(m_Args->m_FloatArg));
    case StoredListenerMode::FixedString:
        return CachedArgumentCall<corvane::String*>::New(m_TargetObject, method, m_Args->m_StringArg);
    case StoredListenerMode::FixedBool:
        return CachedArgumentCall<bool>::New(m_TargetObject, method, BoxFixedArgument(m_Args->m_BoolArg));
    default: return nullptr;
    }
}

EventListenerCallBase* StoredListenerCall::GetObjectCall(KestrumEngine::Object* target, const corvane::Method* method,
                                                         StoredListenerArgument* arguments)
{
    if (arguments == nullptr)
        corvane::Raise(nullptr);
    // The same fallback as in ScriptEventBase::FindMethod. The two must agree, or the call would
    // be made for another argument type than the one the method was found with.
    const corvane::Class* argumentType = &corvane::ClassOf<KestrumEngine::Object>();
    corvane::String* typeName = arguments->m_ObjectArgTypeName;
    if (typeName != nullptr && typeName->get_Length() > 0)
    {
        if (const corvane::Class* resolved = ResolveStoredArgumentType(typeName))
            argumentType = resolved;
    }
    // A stored object argument is a reference; a method over a value type cannot take one.
    if (argumentType->IsValueType())
        return nullptr;
    KestrumEngine::Object* value = arguments->m_ObjectArg;
    // A saved object that does not fit the argument type is replaced by null, and the call is
    // still made. With the argument type Door, a saved Lamp that does not derive from it is passed
    // on as null, while a class derived from Door is kept.
    if (KestrumEngine::Object::op_Inequality(value, nullptr) && !IsAssignableFrom(*argumentType, value->GetClass()))
        value = nullptr;
    // One call class over System.Object serves every argument type: the method's parameter is
    // checked against the argument type when the callback is made.
    return CachedArgumentCall<corvane::Object*>::New(target, method, value, *argumentType);
}

StoredListenerGroup* StoredListenerGroup::New()
{
    auto* made = static_cast<StoredListenerGroup*>(corvane::NewObject(CorvaneStaticClass()));
    made->Construct();
    return made;
}

void StoredListenerGroup::Construct()
{
    // A new group starts with an empty list rather than none, since Initialize reads the count
    // without a null test.
    m_StoredCalls = Calls::New();
}

void StoredListenerGroup::Initialize(EventListenerList* list, ScriptEventBase* event)
{
    // Calls are appended in stored order, which becomes the order they run in. The caller must
    // have made sure that m_StoredCalls is not null, as RebuildStoredCallsIfDirty does.
    for (int32_t i = 0; i < m_StoredCalls->get_Count(); ++i)
    {
        StoredListenerCall* call = m_StoredCalls->get_Item(i);
        // An unusable entry drops out alone; the listeners after it are still bound.
        if (call == nullptr || !call->IsValid())
            continue;
        if (EventListenerCallBase* made = call->GetRuntimeCall(event))
            list->AddPersistentEventListenerCall(made);
    }
}

using corvane::Attribute;
using Serialization::FormerlySerializedAsAttribute;

// A new mode needs its value here and a case in both ScriptEventBase::FindMethod and
// GetRuntimeCall; without the cases their defaults return null and the listener is silently not
// bound. In the class registrations that follow, FormerlySerializedAs keeps the earlier field
// names known, so data saved under them can still be matched to the present fields; m_RunState has
// two such names.
CORVANE_DEFINE_ENUM(StoredListenerMode, KestrumEngineAssembly, "KestrumEngine.Events", "StoredListenerMode",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(UseEventArguments), CORVANE_ENUM_VALUE(NoArguments),
                    CORVANE_ENUM_VALUE(FixedObject), CORVANE_ENUM_VALUE(FixedInt), CORVANE_ENUM_VALUE(FixedFloat),
                    CORVANE_ENUM_VALUE(FixedString), CORVANE_ENUM_VALUE(FixedBool))

CORVANE_DEFINE_CLASS(StoredListenerArgument, KestrumEngineAssembly, "KestrumEngine.Events", "StoredListenerArgument",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
                     corvane::Implements<ISerializationCallbackReceiver>(),
                     CORVANE_FIELD(m_ObjectArg, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("objectArgument"), Attribute<SerializeField>()),
                     CORVANE_FIELD(m_ObjectArgTypeName, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("objectArgumentAssemblyTypeName"),
                               Attribute<SerializeField>()),
                     CORVANE_FIELD(m_IntArg, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("intArgument"), Attribute<SerializeField>()),
                     CORVANE_FIELD(m_FloatArg, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("floatArgument"), Attribute<SerializeField>()),
                     CORVANE_FIELD(m_StringArg, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("stringArgument"), Attribute<SerializeField>()),
                     CORVANE_FIELD(m_BoolArg, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_METHOD(TrimArgumentTypeName), CORVANE_METHOD(OnBeforeSerialize),
                     CORVANE_METHOD(OnAfterDeserialize))

CORVANE_DEFINE_CLASS(StoredListenerCall, KestrumEngineAssembly, "KestrumEngine.Events", "StoredListenerCall",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
                     CORVANE_FIELD(m_TargetObject, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("instance"), Attribute<SerializeField>()),
                     CORVANE_FIELD(m_MethodToCall, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("methodName"), Attribute<SerializeField>()),
                     CORVANE_FIELD(m_ListenerMode, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("mode"), Attribute<SerializeField>()),
                     CORVANE_FIELD(m_Args, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("arguments"), Attribute<SerializeField>()),
                     CORVANE_FIELD(m_RunState, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("enabled"),
                               Attribute<FormerlySerializedAsAttribute>("m_Enabled"), Attribute<SerializeField>()),
                     CORVANE_METHOD_NAMED(".ctor", &StoredListenerCall::Construct), CORVANE_METHOD(IsValid))

CORVANE_DEFINE_CLASS(StoredListenerGroup, KestrumEngineAssembly, "KestrumEngine.Events", "StoredListenerGroup",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
                     CORVANE_FIELD(m_StoredCalls, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("m_Listeners"), Attribute<SerializeField>()),
                     CORVANE_METHOD_NAMED(".ctor", &StoredListenerGroup::Construct))
}
