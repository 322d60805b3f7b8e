/*
 * Binds, resolves, compares and runs the callback entries that widgets keep in lists. An entry
 * starts from a receiver and method name or from a callback, and the first query or call that
 * needs the method looks it up by name and caches the outcome. A method without parameters is then
 * run through a bound callback, and one with parameters by reflection with values read from its
 * slots. Changing the receiver or name through the setters drops that cache, so the next use looks
 * again. The static list functions build on the matching and calling of single entries, and
 * CallAll must run on the kit's main thread.
 */
#include "WidgetKit/Core/EventDelegate.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Reflection.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitMainThread.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <string>

using KestrumEngine::CorvaneBehaviour;
using KestrumEngine::Debug;

namespace
{
constexpr const char* kSharedHashText = "EventDelegate";
constexpr const char* kDescribeSeparator = "/";
constexpr const char* kNoMethodSuffix = "[none]";
constexpr const char* kPlainCallbackText = "[callback]";

corvane::String* Text(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

bool IsInstanceOf(corvane::Object* value, const corvane::Class& klass)
{
    return value != nullptr && value->GetClass().IsSubclassOf(klass, false);
}

// The callback's target as a behaviour: null when it is none or no behaviour.
CorvaneBehaviour* TargetBehaviour(EventDelegate::Callback* callback)
{
    // The callback must not be null here. The instance test has to come before the static_cast,
    // which checks nothing itself.
    corvane::Object* target = callback->get_Target();
    return IsInstanceOf(target, corvane::ClassOf<CorvaneBehaviour>()) ? static_cast<CorvaneBehaviour*>(target)
                                                                      : nullptr;
}

bool SameObject(CorvaneBehaviour* a, CorvaneBehaviour* b)
{
    // Goes through the engine's own equality operator instead of comparing pointers, so a match
    // follows the engine's idea of the same object.
    return KestrumEngine::Object::op_Equality(a, b);
}

bool SameText(corvane::String* a, corvane::String* b)
{
    // A null text equals only another null, so an unset name and an empty one count as different.
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->Equals(b);
}

std::string ClassNameOf(corvane::Object* value)
{
    return value->GetClass().GetFullName();
}

// The message of the failure's inner cause when it has one, else its own.
std::string FailureMessage(System::Exception* failure)
{
    // Only one level of wrapping is removed: an inner cause nested deeper is not looked for. A
    // failure without a message is shown by its class name.
    System::Exception* shown = failure->get_InnerException() != nullptr ? failure->get_InnerException() : failure;
    corvane::String* message = shown->get_Message();
    return message != nullptr ? message->ToUtf8() : ClassNameOf(shown);
}
}

EventDelegate* EventDelegate::New()
{
    return static_cast<EventDelegate*>(corvane::NewObject(CorvaneStaticClass()));
}

EventDelegate* EventDelegate::New(Callback* callback)
{
    EventDelegate* entry = New();
    entry->BindCallback(callback);
    return entry;
}

EventDelegate* EventDelegate::New(CorvaneBehaviour* receiver, corvane::String* callName)
{
    EventDelegate* entry = New();
    entry->Bind(receiver, callName);
    return entry;
}

// Returns the entry to its unbound state but leaves removeAfterCall as it was, so rebinding a
// one-shot entry keeps it one-shot.
void EventDelegate::Reset()
{
    receiver = nullptr;
    callName = nullptr;
    argumentSlots = nullptr;
    isPlainCallback = false;
    boundCallback = nullptr;
    isResolved = false;
    m_ResolvedMethod = nullptr;
    m_CallValues = nullptr;
}

// Nothing is looked up here, so a wrong name is reported at the first use and not while binding.
void EventDelegate::Bind(CorvaneBehaviour* newReceiver, corvane::String* newCallName)
{
    Reset();
    receiver = newReceiver;
    callName = newCallName;
}

// A callback on a live behaviour is broken down into receiver and method name, the same form that
// scene data uses, and the callback object itself is not kept. Any other callback is held as it
// is. A null callback, or one without a method, leaves the entry empty.
void EventDelegate::BindCallback(Callback* callback)
{
    Reset();
    if (!HasMethod(callback))
        return;
    CorvaneBehaviour* target = TargetBehaviour(callback);
    // Also false for a null target, so a callback whose target is no behaviour takes the plain
    // path below.
    if (KestrumEngine::Object::op_Implicit(target))
    {
        receiver = target;
        callName = MethodNameOf(callback);
        isPlainCallback = false;
        return;
    }
    isPlainCallback = true;
    boundCallback = callback;
    callName = nullptr;
}

// Forgets what was derived from the old receiver or name, including the argument slots, since
// those belong to the old method's parameters. Unlike Reset it keeps the receiver and name, and it
// leaves the value buffer, whose length is checked before each use.
void EventDelegate::ClearResolution()
{
    boundCallback = nullptr;
    isPlainCallback = false;
    isResolved = false;
    argumentSlots = nullptr;
    m_ResolvedMethod = nullptr;
}

void EventDelegate::set_receiver(CorvaneBehaviour* value)
{
    receiver = value;
    ClearResolution();
}

void EventDelegate::set_callName(corvane::String* value)
{
    callName = value;
    ClearResolution();
}

corvane::Array<EventDelegate::Argument*>* EventDelegate::get_argumentSlots()
{
    if (!isResolved)
        Resolve();
    return argumentSlots;
}

bool EventDelegate::ReceiverIsLive()
{
    return KestrumEngine::Object::op_Implicit(receiver);
}

// The query may itself trigger the lookup, so a missing method can be logged from here before
// anything is called. A plain callback needs no receiver; any other entry needs a live one and a
// name.
bool EventDelegate::get_isCallable()
{
    if (!isResolved)
        Resolve();
    if (isPlainCallback && boundCallback != nullptr)
        return true;
    if (!ReceiverIsLive())
        return false;
    return !corvane::String::IsNullOrEmpty(callName);
}

// A plain callback has no behaviour that could be disabled, so it counts as enabled. An entry
// without a live receiver counts as disabled.
bool EventDelegate::get_isTargetEnabled()
{
    if (!isResolved)
        Resolve();
    if (isPlainCallback && boundCallback != nullptr)
        return true;
    if (!ReceiverIsLive())
        return false;
    return receiver->get_enabled();
}

bool EventDelegate::Matches(corvane::Object* value)
{
    // Null stands for "nothing to call", so it matches an entry that is not callable.
    if (value == nullptr)
        return !get_isCallable();
    // The casts select the typed overloads; passing the value on as a plain object would call this
    // function again. Objects of other classes never match.
    if (IsInstanceOf(value, corvane::ClassOf<Callback>()))
        return Matches(static_cast<Callback*>(value));
    if (IsInstanceOf(value, CorvaneStaticClass()))
        return Matches(static_cast<EventDelegate*>(value));
    return false;
}

bool EventDelegate::Matches(Callback* callback)
{
    if (callback == nullptr)
        return !get_isCallable();
    // Covers plain callbacks, and receiver entries whose bound callback has already been made.
    if (boundCallback != nullptr && boundCallback->Equals(callback))
        return true;
    // Compares by target and name, so an entry that is not yet resolved matches too: one bound to
    // a behaviour and "Open" matches a callback made from that behaviour's Open method.
    return SameObject(TargetBehaviour(callback), receiver) && SameText(callName, MethodNameOf(callback));
}

bool EventDelegate::Matches(EventDelegate* other)
{
    if (other == nullptr)
        return !get_isCallable();
    return SameObject(receiver, other->receiver) && SameText(callName, other->callName);
}

// Equal objects must have equal hashes, but equality here rests on a receiver and name that can
// change. One shared value keeps the hash stable through such changes, at the price that all
// entries fall into the same bucket of a hashed container.
int32_t EventDelegate::GetHashCode()
{
    static const int32_t sharedHash = corvane::String::New(kSharedHashText)->GetHashCode();
    return sharedHash;
}

corvane::String* EventDelegate::Describe()
{
    if (!ReceiverIsLive())
        return isPlainCallback ? Text(kPlainCallbackText) : nullptr;
    std::string name = ClassNameOf(receiver);
    // Cuts the namespace off: a class "Game.Menu.Door" with the method "Open" gives "Door/Open",
    // and with no method name "Door/[none]". A dot in first place is not treated as a separator.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name = name.substr(dot + 1);
    name += kDescribeSeparator;
    name += corvane::String::IsNullOrEmpty(callName) ? std::string(kNoMethodSuffix) : callName->ToUtf8();
    return Text(name);
}

// The callback must have passed HasMethod, or be known to have a method, because the result is
// read without a check.
corvane::String* EventDelegate::MethodNameOf(Callback* callback)
{
    return corvane::String::New(callback->GetMethod()->name);
}

bool EventDelegate::HasMethod(Callback* callback)
{
    return callback != nullptr && callback->GetMethod() != nullptr;
}

// Walks from the receiver's own class up towards the behaviour base and takes the first class that
// declares exactly one instance method of that name. The caller must have checked that the
// receiver is live and the name is not empty.
const corvane::Method* EventDelegate::FindReceiverMethod()
{
    // Only the receiver's own script classes: the engine's behaviour base and what lies below it
    // are never searched, and neither are static methods, so scene data can reach nothing else.
    const std::string name = callName->ToUtf8();
    const corvane::Class& scriptBase = corvane::ClassOf<CorvaneBehaviour>();
    for (const corvane::Class* klass = &receiver->GetClass(); klass != nullptr && klass != &scriptBase;
         klass = klass->GetParent())
    {
        std::vector<const corvane::Method*> methods;
        // Declared-only keeps inherited methods out of the list, so the match count below is for
        // this class alone. With two Play overloads in the derived class and a single Play in its
        // parent, the parent's is returned.
        corvane::CollectMethods(*klass,
                                corvane::kBindingInstance | corvane::kBindingPublic | corvane::kBindingNonPublic |
                                    corvane::kBindingDeclaredOnly,
                                methods);
        const corvane::Method* found = nullptr;
        int matches = 0;
        for (const corvane::Method* method : methods)
        {
            if (!method->IsStatic() && name == method->name)
            {
                found = method;
                ++matches;
            }
        }
        // Overloads make the name ambiguous in this class: its base classes may still have one.
        if (matches == 1)
            return found;
    }
    return nullptr;
}

void EventDelegate::Resolve()
{
    // Set before the work, so a failed lookup is not repeated and its error not logged again on
    // every call. Clearing the resolution or resetting the entry allows another try.
    isResolved = true;
    if (isPlainCallback)
        return;
    // A bound callback that still fits the receiver and name is kept instead of being looked up
    // again.
    if (boundCallback != nullptr && SameObject(TargetBehaviour(boundCallback), receiver) &&
        SameText(MethodNameOf(boundCallback), callName))
        return;
    // An entry that is not filled in is no error, so nothing is logged.
    if (!ReceiverIsLive() || corvane::String::IsNullOrEmpty(callName))
        return;

    m_ResolvedMethod = FindReceiverMethod();
    const std::string className = ClassNameOf(receiver);
    if (m_ResolvedMethod == nullptr)
    {
        Debug::LogError(Text("Could not find method '" + callName->ToUtf8() + "' on " + className), receiver);
        return;
    }
    if (m_ResolvedMethod->resultKind != corvane::ResultKind::kVoid)
    {
        // A value-returning method is refused: the entry stays uncallable.
        Debug::LogError(Text(className + "." + m_ResolvedMethod->name + " returns a value; event callbacks must not"),
                        receiver);
        m_ResolvedMethod = nullptr;
        return;
    }
    const int count = m_ResolvedMethod->GetParameterCount();
    // Without parameters the method can be wrapped as an ordinary callback, which Call then
    // invokes directly without slots or reflection.
    if (count == 0)
    {
        boundCallback = static_cast<Callback*>(
            System::MulticastDelegate::New(corvane::ClassOf<Callback>(), receiver, *m_ResolvedMethod));
        m_CallValues = nullptr;
        argumentSlots = nullptr;
        return;
    }
    // Call tries the bound callback first, so it must be null for the slots to be used.
    boundCallback = nullptr;
    // Slots that already fit in number are kept with their contents, which preserves those copied
    // in by Add. Otherwise they are all replaced: three slots for a method with two parameters
    // become two fresh, empty ones.
    if (argumentSlots == nullptr || argumentSlots->get_Length() != count)
    {
        argumentSlots = corvane::Array<Argument*>::New(count);
        for (int i = 0; i < count; ++i)
            (*argumentSlots)[i] = Argument::New();
    }
    for (int i = 0; i < count; ++i)
    {
        if (Argument* slot = (*argumentSlots)[i])
            slot->declaredType = &m_ResolvedMethod->parameters[i].Resolve();
    }
}

// Runs the bound callback if there is one, else the resolved method, and returns false when the
// lookup left neither. Script exceptions pass through to the caller; CallAll is where they are
// caught.
bool EventDelegate::Call()
{
    if (!isResolved)
        Resolve();
    if (boundCallback != nullptr)
    {
        boundCallback->Invoke();
        return true;
    }
    if (m_ResolvedMethod == nullptr)
        return false;
    if (argumentSlots != nullptr && argumentSlots->get_Length() > 0)
    {
        InvokeWithSlots();
        return true;
    }
    corvane::GetMethodInfo(*m_ResolvedMethod)->Invoke(receiver, nullptr);
    return true;
}

void EventDelegate::InvokeWithSlots()
{
    const int count = argumentSlots->get_Length();
    // The buffer is reused between calls and made anew only when the number of slots changes.
    if (m_CallValues == nullptr || m_CallValues->get_Length() != count)
        m_CallValues = corvane::Array<corvane::Object*>::New(count);
    for (int i = 0; i < count; ++i)
        (*m_CallValues)[i] = corvane::Required((*argumentSlots)[i]).get_currentValue();

    // Values that do not fit their parameters are reported here rather than raised from the call,
    // so that a failure inside the called method is never mistaken for one.
    bool fits = count == m_ResolvedMethod->GetParameterCount();
    // Testing fits first ends the loop at the first mismatch, and also keeps it from indexing the
    // parameters when the counts differ. A null value is accepted for any parameter.
    for (int i = 0; fits && i < count; ++i)
    {
        corvane::Object* value = (*m_CallValues)[i];
        const corvane::Type plain(m_ResolvedMethod->parameters[i].ResolveClass(), false);
        fits = value == nullptr || corvane::ParameterAccepts(plain, &value->GetClass());
    }
    if (fits)
        corvane::GetMethodInfo(*m_ResolvedMethod)->Invoke(receiver, m_CallValues);
    else
        LogArgumentMismatch();

    // Copies by-reference values back into their slots, so what the method wrote can be read
    // there, and later calls pass it on because a slot prefers its stored value. Each buffer
    // element is then cleared so that the reused array does not keep the arguments alive.
    for (int i = 0; i < count && i < m_ResolvedMethod->GetParameterCount(); ++i)
    {
        if (m_ResolvedMethod->parameters[i].byReference)
            (*argumentSlots)[i]->storedValue = (*m_CallValues)[i];
        (*m_CallValues)[i] = nullptr;
    }
}

// Lists expected and received types in separate loops, so a difference in count shows up as well
// as one in type. Without a live receiver only the method name is given.
void EventDelegate::LogArgumentMismatch()
{
    std::string text = "Could not call ";
    text += ReceiverIsLive() ? ClassNameOf(receiver) + "." + m_ResolvedMethod->name : m_ResolvedMethod->name;
    text += ": the arguments do not fit its parameters\n  Expected: ";
    for (int i = 0; i < m_ResolvedMethod->GetParameterCount(); ++i)
        text += std::string(i > 0 ? ", " : "") + m_ResolvedMethod->parameters[i].ResolveClass().GetFullName();
    text += "\n  Received: ";
    for (int i = 0; i < argumentSlots->get_Length(); ++i)
    {
        const corvane::Class* type = (*argumentSlots)[i]->get_valueType();
        text += std::string(i > 0 ? ", " : "") + (type != nullptr ? type->GetFullName() : "null");
    }
    Debug::LogError(Text(text), receiver);
}

// Replaces the whole list with one new entry, which is returned so that the caller can go on to
// adjust it.
EventDelegate* EventDelegate::Set(List* list, Callback* callback)
{
    if (list == nullptr)
        return nullptr;
    EventDelegate* entry = New(callback);
    list->Clear();
    list->Add(entry);
    return entry;
}

// Stores the given entry itself, unlike Add, which stores a copy; later changes to it therefore
// affect the list.
void EventDelegate::Set(List* list, EventDelegate* entry)
{
    if (list == nullptr)
        return;
    list->Clear();
    list->Add(entry);
}

EventDelegate* EventDelegate::Add(List* list, Callback* callback, bool removeAfterCall)
{
    if (list == nullptr)
    {
        Debug::LogWarning(Text("A callback was added to an event list that does not exist"));
        return nullptr;
    }
    const int32_t count = list->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        EventDelegate* present = list->get_Item(i);
        // A callback that is already listed is not added twice. The present entry is returned with
        // its own removeAfterCall unchanged, whatever was passed in.
        if (present != nullptr && present->Matches(callback))
            return present;
    }
    EventDelegate* entry = New(callback);
    entry->removeAfterCall = removeAfterCall;
    list->Add(entry);
    return entry;
}

void EventDelegate::Add(List* list, EventDelegate* entry)
{
    // Takes the one-shot flag from the entry itself.
    Add(list, entry, corvane::Required(entry).removeAfterCall);
}

void EventDelegate::Add(List* list, EventDelegate* entry, bool removeAfterCall)
{
    corvane::Required(entry);
    // Such an entry cannot be copied by receiver and name, so its callback is handed to the other
    // overload, which does its own checks for a missing list and duplicates.
    if (entry->isPlainCallback || !entry->ReceiverIsLive() || corvane::String::IsNullOrEmpty(entry->callName))
    {
        Add(list, entry->boundCallback, removeAfterCall);
        return;
    }
    if (list == nullptr)
    {
        Debug::LogWarning(Text("A callback was added to an event list that does not exist"));
        return;
    }
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        EventDelegate* present = list->get_Item(i);
        if (present != nullptr && present->Matches(entry))
            return;
    }
    // The slots have to be copied after this, because binding resets the new entry. The copy
    // starts unresolved and looks its method up on first use.
    EventDelegate* copy = New(entry->receiver, entry->callName);
    copy->removeAfterCall = removeAfterCall;
    if (entry->argumentSlots != nullptr && entry->argumentSlots->get_Length() > 0)
    {
        const int32_t slots = entry->argumentSlots->get_Length();
        copy->argumentSlots = corvane::Array<Argument*>::New(slots);
        // The array is new but the slot objects are shared, so a value stored in a slot is seen by
        // both entries.
        for (int32_t i = 0; i < slots; ++i)
            (*copy->argumentSlots)[i] = (*entry->argumentSlots)[i];
    }
    list->Add(copy);
}

// Removes the first match only and tells whether there was one.
bool EventDelegate::Erase(List* list, Callback* callback)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        EventDelegate* present = list->get_Item(i);
        if (present != nullptr && present->Matches(callback))
        {
            list->RemoveAt(i);
            return true;
        }
    }
    return false;
}

bool EventDelegate::Erase(List* list, EventDelegate* entry)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        EventDelegate* present = list->get_Item(i);
        if (present != nullptr && present->Matches(entry))
        {
            list->RemoveAt(i);
            return true;
        }
    }
    return false;
}

void EventDelegate::CallAll(List* list)
{
    // Checked before the null test, so a call from the wrong thread is noticed even when there is
    // no list.
    AssertKitMainThread();
    if (list == nullptr)
        return;
    // By index over the live list: entries may remove themselves or add others while they run.
    int32_t i = 0;
    while (i < list->get_Count())
    {
        EventDelegate* entry = list->get_Item(i);
        if (entry == nullptr)
        {
            ++i;
            continue;
        }
        // Only script exceptions are caught. The code below still runs after one, so a one-shot
        // entry that failed is removed like any other.
        try
        {
            entry->Call();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            Debug::LogError(Text(FailureMessage(thrown.GetException())));
        }
        // The entry may have shortened the list, so the index must be checked before it is read
        // again.
        if (i >= list->get_Count())
            break;
        // Another entry has moved into this place, so the index stays. In a list A, B, C where A
        // erases itself, index 0 now holds B, which runs next; stepping on would skip it.
        if (list->get_Item(i) != entry)
            continue;
        if (entry->removeAfterCall)
            list->RemoveAt(i);
        else
            ++i;
    }
}

// Stops at the first callable entry. Asking an entry may resolve it, and so may log a missing
// method.
bool EventDelegate::AnyCallable(List* list)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        EventDelegate* present = list->get_Item(i);
        if (present != nullptr && present->get_isCallable())
            return true;
    }
    return false;
}

// Overloaded functions are registered by an explicit name, and the cast picks which overload each
// line means, since the bare name would be ambiguous.
CORVANE_DEFINE_CLASS(
    EventDelegate, WidgetKitAssembly, "", "EventDelegate", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(receiver, corvane::kFieldPublic), CORVANE_FIELD(callName, corvane::kFieldPublic),
    CORVANE_FIELD(argumentSlots, corvane::kFieldPublic), CORVANE_FIELD(removeAfterCall, corvane::kFieldPublic),
    CORVANE_FIELD(boundCallback, corvane::kFieldPrivate), CORVANE_FIELD(isPlainCallback, corvane::kFieldPrivate),
    CORVANE_FIELD(isResolved, corvane::kFieldPrivate), CORVANE_METHOD(Call), CORVANE_METHOD(Describe),
    CORVANE_METHOD(get_isCallable), CORVANE_METHOD(get_isTargetEnabled),
    CORVANE_METHOD_NAMED("Add", static_cast<EventDelegate* (*)(List*, Callback*)>(&EventDelegate::Add)),
    CORVANE_METHOD_NAMED("Add", static_cast<EventDelegate* (*)(List*, Callback*, bool)>(&EventDelegate::Add)),
    CORVANE_METHOD_NAMED("Add", static_cast<void (*)(List*, EventDelegate*)>(&EventDelegate::Add)),
    CORVANE_METHOD_NAMED("Add", static_cast<void (*)(List*, EventDelegate*, bool)>(&EventDelegate::Add)),
    CORVANE_METHOD(AnyCallable), CORVANE_METHOD(Bind), CORVANE_METHOD(BindCallback), CORVANE_METHOD(CallAll),
    CORVANE_METHOD_NAMED("Erase", static_cast<bool (*)(List*, Callback*)>(&EventDelegate::Erase)),
    CORVANE_METHOD_NAMED("Erase", static_cast<bool (*)(List*, EventDelegate*)>(&EventDelegate::Erase)),
    CORVANE_METHOD(HasMethod),
    CORVANE_METHOD_NAMED("Matches", static_cast<bool (EventDelegate::*)(corvane::Object*)>(&EventDelegate::Matches)),
    CORVANE_METHOD_NAMED("Matches", static_cast<bool (EventDelegate::*)(Callback*)>(&EventDelegate::Matches)),
    CORVANE_METHOD_NAMED("Matches", static_cast<bool (EventDelegate::*)(EventDelegate*)>(&EventDelegate::Matches)),
    CORVANE_METHOD(MethodNameOf), CORVANE_METHOD(Reset), CORVANE_METHOD(Resolve),
    CORVANE_METHOD_NAMED("Set", static_cast<EventDelegate* (*)(List*, Callback*)>(&EventDelegate::Set)),
    CORVANE_METHOD_NAMED("Set", static_cast<void (*)(List*, EventDelegate*)>(&EventDelegate::Set)))
