/*
 * Turns typed calls on delegate types into the untyped argument arrays that the script runtime's
 * InvokeInto takes, and registers those types with the runtime. Callbacks go through CallEach,
 * which runs the listeners one at a time and logs the script exceptions they throw. Queries go
 * through Answer, which calls the delegate once and copies its return value out of a result slot.
 * Both paths share one convention: a script object goes in as its own pointer, while a number,
 * flag or struct goes in as the address of a local holding it.
 */
#include "WidgetKit/Input/UICameraCallbacks.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <cstring>
#include <string>

using KestrumEngine::GameObject;
using KestrumEngine::Vector2;

namespace
{
// Each listener on its own: one that fails is reported and the others still hear of the event,
// and the pointer step that called them goes on.
void CallEach(System::MulticastDelegate* list, void** arguments)
{
    // The entries are fetched once, before the first call, and the loop walks that array.
    corvane::Array<System::MulticastDelegate*>* entries = list->GetInvocationList();
    for (System::MulticastDelegate* entry : *entries)
    {
        // The try sits inside the loop, so a throw ends just this entry's turn. Only ScriptThrow
        // is caught; any other C++ exception leaves CallEach and the remaining entries are not
        // called.
        try
        {
            // The null second argument means that no result is wanted, which fits the void
            // signatures of the callbacks.
            entry->InvokeInto(arguments, nullptr);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            // An exception may carry no message; the log line then shows a question mark in its
            // place.
            corvane::String* message = thrown.GetException()->get_Message();
            const std::string text =
                "An event camera listener failed: " + (message != nullptr ? message->ToUtf8() : std::string("?"));
            KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()));
        }
    }
}
}

// An object reference is already a pointer, so it fills its array slot directly. Passing its
// address instead would hand listeners a pointer to the pointer.
void ObjectCallback::Invoke(GameObject* object)
{
    void* arguments[] = {object};
    CallEach(this, arguments);
}

void ObjectFlagCallback::Invoke(GameObject* object, bool state)
{
    // The flag is passed by address. The parameter lives until Invoke returns, so the address
    // stays valid through every listener's turn.
    void* arguments[] = {object, &state};
    CallEach(this, arguments);
}

void ObjectFloatCallback::Invoke(GameObject* object, float value)
{
    // The order of the array must match the parameter order registered for this type at the end of
    // the file: object first, then value.
    void* arguments[] = {object, &value};
    CallEach(this, arguments);
}

void ObjectVectorCallback::Invoke(GameObject* object, Vector2 value)
{
    // A struct follows the rule for numbers: one slot holds the address of the whole vector, not
    // one slot for each component.
    void* arguments[] = {object, &value};
    CallEach(this, arguments);
}

void ObjectPairCallback::Invoke(GameObject* object, GameObject* other)
{
    // Both parameters are references, so neither slot takes an address.
    void* arguments[] = {object, other};
    CallEach(this, arguments);
}

void ObjectKeyCallback::Invoke(GameObject* object, int32_t key)
{
    // The key is a plain number and goes by address, unlike the object beside it.
    void* arguments[] = {object, &key};
    CallEach(this, arguments);
}

void MoveCallback::Invoke(Vector2 delta)
{
    // Even a lone value needs the array, because InvokeInto expects a list of slots.
    void* arguments[] = {&delta};
    CallEach(this, arguments);
}

void SimpleCallback::Invoke()
{
    // With no parameters there is no array to build, and null stands for the empty list.
    CallEach(this, nullptr);
}

namespace
{
// Runs a query and reads its result as Result, which must be trivially copyable, fit in the slot
// and match the registered return type. Nothing is caught here, so an exception from the query's
// target reaches the caller instead of being logged.
template<class Result>
Result Answer(System::MulticastDelegate* query, void** arguments)
{
    corvane::ResultSlot slot{};
    query->InvokeInto(arguments, &slot);
    Result result;
    // The slot holds raw bytes. Copying them into a typed local avoids reading the buffer through
    // a pointer of another type.
    std::memcpy(&result, slot.bytes, sizeof(Result));
    return result;
}
}

// The template argument must agree with the bool return type registered below, since it decides
// how many bytes are read.
bool KeyStateQuery::Invoke(int32_t key)
{
    void* arguments[] = {&key};
    return Answer<bool>(this, arguments);
}

// The axis name is a script object, so its pointer goes in as it is.
float AxisQuery::Invoke(corvane::String* axis)
{
    void* arguments[] = {axis};
    return Answer<float>(this, arguments);
}

int32_t TouchCountQuery::Invoke()
{
    return Answer<int32_t>(this, nullptr);
}

// The touch comes back by value: Answer copies the whole struct out of the slot, so the caller's
// copy does not depend on the slot's lifetime.
InjectedTouch TouchQuery::Invoke(int32_t index)
{
    void* arguments[] = {&index};
    return Answer<InjectedTouch>(this, arguments);
}

// The 20 is the struct's size in bytes: 4 for finger, 4 for stage, 8 for the two floats of
// screenPosition and 4 for taps. A field added to or removed from InjectedTouch has to change both
// this number and the field list.
CORVANE_DEFINE_VALUE_TYPE(InjectedTouch, 20, WidgetKitAssembly, "", "InjectedTouch", corvane::kClassPublic,
                          CORVANE_FIELD(finger, corvane::kFieldPublic), CORVANE_FIELD(stage, corvane::kFieldPublic),
                          CORVANE_FIELD(screenPosition, corvane::kFieldPublic),
                          CORVANE_FIELD(taps, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(KeyStateQuery, WidgetKitAssembly, "", "KeyStateQuery",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<bool(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(AxisQuery, WidgetKitAssembly, "", "AxisQuery", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<float(corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(TouchCountQuery, WidgetKitAssembly, "", "TouchCountQuery",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<int32_t()>("Invoke"))
CORVANE_DEFINE_CLASS(TouchQuery, WidgetKitAssembly, "", "TouchQuery", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<InjectedTouch(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectCallback, WidgetKitAssembly, "", "ObjectCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectFlagCallback, WidgetKitAssembly, "", "ObjectFlagCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, bool)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectFloatCallback, WidgetKitAssembly, "", "ObjectFloatCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, float)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectVectorCallback, WidgetKitAssembly, "", "ObjectVectorCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, Vector2)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectPairCallback, WidgetKitAssembly, "", "ObjectPairCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, GameObject*)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectKeyCallback, WidgetKitAssembly, "", "ObjectKeyCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(MoveCallback, WidgetKitAssembly, "", "MoveCallback", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(Vector2)>("Invoke"))
CORVANE_DEFINE_CLASS(SimpleCallback, WidgetKitAssembly, "", "SimpleCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
