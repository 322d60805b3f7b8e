/*
 * Turns the method names of stored listeners into methods and drives a raise. A dirty flag links
 * the two: construction and loading set it, and the next raise has the listener group bind its
 * entries into the call list before that list runs. Binding comes back here through FindMethod,
 * which takes the argument classes from the listener's mode and searches the target's class chain.
 * The call list is made on demand, so a null list means that no call has been added and the
 * removing operations have nothing to do.
 */
#include "ScriptAPI/Events/ScriptEventBase.h"

#include "Platform/Corvane/MemberLookup.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/TypeNames.h"
#include "ScriptAPI/Events/EventListenerList.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"

#include <mutex>
#include <string>
#include <vector>

namespace KestrumEngine
{
namespace
{
// One parameter of a bound method against its argument type: a primitive type on exactly one
// side rejects the method.
bool PrimitiveKindsDiffer(const corvane::Method& method, const corvane::Class* const* argumentTypes, int count)
{
    // With a count of zero the loop does not run, so argumentTypes may be null, as it is for the
    // NoArguments mode. An int parameter against an object argument is rejected; two different
    // primitive types pass here, and telling them apart is left to SelectMethod.
    for (int i = 0; i < count; ++i)
    {
        const corvane::Class& parameter = method.parameters[static_cast<size_t>(i)].ResolveClass();
        if (parameter.IsPrimitive() != argumentTypes[i]->IsPrimitive())
            return true;
    }
    return false;
}

// The instance methods of the name and parameter count that the class declares or inherits,
// except those of the root object class.
std::vector<const corvane::Method*> EventMethodCandidates(const corvane::Class& klass, const std::string& name,
                                                          int count)
{
    std::vector<const corvane::Method*> methods;
    corvane::CollectMethods(klass, corvane::kBindingInstance | corvane::kBindingPublic | corvane::kBindingNonPublic,
                            methods);
    // Overloads with the same parameter count all stay in; SelectMethod chooses among them by
    // argument type.
    std::vector<const corvane::Method*> candidates;
    for (const corvane::Method* method : methods)
    {
        if (name == method->name && !method->IsStatic() && method->GetParameterCount() == count &&
            method->declaringClass != &corvane::ClassOf<corvane::Object>())
            candidates.push_back(method);
    }
    return candidates;
}

// The assembly-qualified name of each event class, made once: every event of a load takes its name
// at construction and again after its fields are read, and the text never changes. Strings are
// immutable, so the events of one class share one. Events may be made on a loading thread.
corvane::String* AssemblyQualifiedNameOf(const corvane::Class& klass)
{
    static std::mutex mutex;
    // The map is allocated and never deleted, so no static destructor ends it at exit while an
    // event may still ask for a name.
    static corvane::RootedUnorderedMap<const corvane::Class*, corvane::String*>& names =
        *new corvane::RootedUnorderedMap<const corvane::Class*, corvane::String*>;
    std::lock_guard<std::mutex> lock(mutex);
    // A class seen for the first time gets a null entry, which is filled through this reference.
    // The lock is held from lookup to fill, so two threads cannot make two strings for one class.
    corvane::String*& name = names[&klass];
    if (name == nullptr)
        name = corvane::String::New(corvane::GetAssemblyQualifiedName(klass).c_str());
    return name;
}
}

void ScriptEventBase::Construct()
{
    // Dirty from the start, so listeners put into the group before the first raise are bound by
    // that raise. The call list stays null here.
    m_StoredCallsDirty = true;
    m_StoredListeners = StoredListenerGroup::New();
    RenewEventTypeName();
}

EventListenerList* ScriptEventBase::GetCallList()
{
    if (m_CallList == nullptr)
        m_CallList = EventListenerList::New();
    return m_CallList;
}

void ScriptEventBase::RenewEventTypeName()
{
    m_EventTypeName = AssemblyQualifiedNameOf(GetClass());
}

void ScriptEventBase::Invoke(corvane::Array<corvane::Object*>* args)
{
    // Binding comes first because it may create the call list. Were the null test made before it,
    // an event with only stored listeners would call nothing on its first raise.
    RebuildStoredCallsIfDirty();
    if (m_CallList != nullptr)
        m_CallList->Invoke(args);
}

void ScriptEventBase::AddCall(EventListenerCallBase* call)
{
    GetCallList()->AddListener(call);
}

// Without a call list there is no call to remove or clear.
void ScriptEventBase::RemoveListener(corvane::Object* target, const corvane::Method* method)
{
    if (m_CallList != nullptr)
        m_CallList->RemoveListener(target, method);
}

void ScriptEventBase::RemoveAllListeners()
{
    if (m_CallList != nullptr)
        m_CallList->Clear();
}

void ScriptEventBase::MarkStoredCallsDirty()
{
    // The bound calls have to go, because Initialize only appends: a rebuild on top of them would
    // leave each stored listener in the list twice. Without a call list nothing has been bound
    // yet, and the flag alone is enough.
    if (m_CallList != nullptr)
        m_CallList->ClearPersistent();
    m_StoredCallsDirty = true;
}

void ScriptEventBase::RebuildStoredCallsIfDirty()
{
    if (!m_StoredCallsDirty)
        return;
    // An event without stored listeners skips Initialize, and with it GetCallList, which would
    // create a list for nothing. The flag is cleared either way, so later raises return at the
    // first test.
    StoredListenerGroup::Calls* stored = m_StoredListeners->m_StoredCalls;
    if (stored != nullptr && stored->get_Count() > 0)
        m_StoredListeners->Initialize(GetCallList(), this);
    m_StoredCallsDirty = false;
}

const corvane::Method* ScriptEventBase::FindMethod(StoredListenerCall* call)
{
    if (call->m_Args == nullptr)
        corvane::Raise(nullptr);
    // This type matters only to the FixedObject mode; the other modes ignore it. An empty name, or
    // one that resolves to no class, leaves the engine's Object as the argument type.
    const corvane::Class* argumentType = &corvane::ClassOf<KestrumEngine::Object>();
    corvane::String* typeName = call->m_Args->m_ObjectArgTypeName;
    if (typeName != nullptr && typeName->get_Length() > 0)
    {
        if (const corvane::Class* resolved = ResolveStoredArgumentType(typeName))
            argumentType = resolved;
    }
    return FindMethod(call->m_MethodToCall, call->m_TargetObject, call->m_ListenerMode, argumentType);
}

const corvane::Method* ScriptEventBase::FindMethod(corvane::String* name, corvane::Object* target,
                                                   StoredListenerMode mode, const corvane::Class* argumentType)
{
    // Stays null only for the modes that return from the switch. A FixedInt listener, for example,
    // ends in a search for a method with one int parameter, while UseEventArguments leaves the
    // parameter list to the derived event.
    const corvane::Class* fixedType = nullptr;
    switch (mode)
    {
    case StoredListenerMode::UseEventArguments: return FindEventMethod(name, target);
    case StoredListenerMode::NoArguments: return FindValidMethod(target, name, nullptr, 0);
    case StoredListenerMode::FixedObject:
        fixedType = argumentType != nullptr ? argumentType : &corvane::ClassOf<KestrumEngine::Object>();
        break;
    case StoredListenerMode::FixedInt: fixedType = &corvane::ClassOf<int32_t>(); break;
    case StoredListenerMode::FixedFloat: fixedType = &corvane::ClassOf<float>(); break;
    case StoredListenerMode::FixedString: fixedType = &corvane::ClassOf<corvane::String>(); break;
    case StoredListenerMode::FixedBool: fixedType = &corvane::ClassOf<bool>(); break;
    // A mode value outside the enum, which loaded data could hold, binds nothing.
    default: return nullptr;
    }
    return FindValidMethod(target, name, &fixedType, 1);
}

const corvane::Method* ScriptEventBase::FindValidMethod(corvane::Object* target, corvane::String* name,
                                                        const corvane::Class* const* argumentTypes, int count)
{
    if (target == nullptr || name == nullptr)
        corvane::Raise(nullptr);
    const std::string methodName = name->ToUtf8();
    const corvane::Class& root = corvane::ClassOf<corvane::Object>();
    // Starts at the target's own class, so the most derived acceptable match wins. Candidates
    // already include inherited methods; going on to the parent helps when the choice at this
    // level was refused for its primitive kinds, because the smaller candidate set there can lead
    // to another overload.
    for (const corvane::Class* type = &target->GetClass(); type != nullptr && type != &root; type = type->GetParent())
    {
        const std::vector<const corvane::Method*> candidates = EventMethodCandidates(*type, methodName, count);
        const corvane::Method* found = corvane::SelectMethod(candidates, argumentTypes, count);
        if (found != nullptr && !PrimitiveKindsDiffer(*found, argumentTypes, count))
            return found;
    }
    return nullptr;
}

void ScriptEventBase::OnAfterDeserialize()
{
    // Loading may have replaced both the stored listeners and the saved type name, so calls bound
    // from the earlier listeners are dropped and the name is taken again from the actual class.
    MarkStoredCallsDirty();
    RenewEventTypeName();
}

corvane::String* ScriptEventBase::ToString()
{
    // The full name appears twice, so a class Game.HitEvent gives "Game.HitEvent Game.HitEvent".
    const std::string name = GetClass().GetFullName();
    return corvane::String::New((name + " " + name).c_str());
}

// Only the stored listeners and the type name carry SerializeField. The call list and the dirty
// flag are state of the running event, not part of its data.
CORVANE_DEFINE_CLASS(
    ScriptEventBase, KestrumEngineAssembly, "KestrumEngine.Events", "ScriptEventBase",
    corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
    corvane::Implements<ISerializationCallbackReceiver>(), CORVANE_FIELD(m_CallList, corvane::kFieldPrivate),
    CORVANE_FIELD(m_StoredListeners, corvane::kFieldPrivate)
        .With(corvane::Attribute<Serialization::FormerlySerializedAsAttribute>("m_PersistentListeners"),
              corvane::Attribute<SerializeField>()),
    CORVANE_FIELD(m_EventTypeName, corvane::kFieldPrivate).With(corvane::Attribute<SerializeField>()),
    CORVANE_FIELD(m_StoredCallsDirty, corvane::kFieldPrivate),
    CORVANE_METHOD_NAMED(".ctor", &ScriptEventBase::Construct), CORVANE_METHOD(OnBeforeSerialize),
    CORVANE_METHOD(OnAfterDeserialize), CORVANE_METHOD(ToString), CORVANE_METHOD(RemoveAllListeners))
}
