/*
 * Holds the checks that the typed event calls share, independent of their argument types.
 * MakeCallback runs when a call is bound to a target and method, and refuses a method that does
 * not fit. On each raise, EventListenerCall::Invoke checks the argument count, then the argument
 * types, and then asks CanInvokeDelegate whether the target still exists. Wrong arguments
 * therefore raise even when the callback would have been skipped.
 */
#include "ScriptAPI/Events/EventListenerCalls.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/MemberLookup.h"
#include "ScriptAPI/Objects/Object.h"

#include <string>

namespace KestrumEngine
{
namespace
{
[[noreturn]] void RaiseEventArgumentError(const std::string& message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
}

bool IsEngineObjectTarget(corvane::Object* target)
{
    // The base class is compared separately because the subclass test covers derived classes only.
    const corvane::Class& engineObject = corvane::ClassOf<KestrumEngine::Object>();
    return target != nullptr &&
           (&target->GetClass() == &engineObject || target->GetClass().IsSubclassOf(engineObject, false));
}
}

bool EventListenerCallBase::CanInvokeDelegate(System::MulticastDelegate* callback)
{
    if (callback == nullptr)
        corvane::Raise(nullptr);
    corvane::Object* target = callback->get_Target();
    // A target that is null or no engine object has no engine lifetime to ask about, so its
    // callback may run. This test also makes the cast below valid.
    if (!IsEngineObjectTarget(target))
        return true;
    // The engine's own comparison is needed here: a plain pointer test would pass for an object
    // that no longer exists in the engine, as its script twin is still there.
    return KestrumEngine::Object::op_Inequality(static_cast<KestrumEngine::Object*>(target), nullptr);
}

void EventListenerCallBase::CheckArgumentType(corvane::Object* value, const corvane::Class& expected)
{
    // Null passes even where a value type is expected; EventArgumentAs raises for it later, when
    // it unboxes the argument.
    if (value == nullptr || &value->GetClass() == &expected || value->GetClass().IsSubclassOf(expected, true))
        return;
    RaiseEventArgumentError(std::string("Passed argument 'args[0]' is of the wrong type. Type:") +
                            value->GetClass().GetFullName() + " Expected:" + expected.GetFullName());
}

void EventListenerCallBase::CheckArgumentCount(corvane::Array<corvane::Object*>* args, int32_t expected)
{
    if (args == nullptr)
        corvane::Raise(nullptr);
    // The count must match exactly: with 2 expected, arrays of 1 and of 3 both raise.
    if (args->get_Length() != expected)
        RaiseEventArgumentError("Passed argument 'args' is invalid size. Expected size is " + std::to_string(expected));
}

System::MulticastDelegate* EventListenerCallBase::MakeCallback(const corvane::Class& callbackClass,
                                                               corvane::Object* target, const corvane::Method* method,
                                                               const corvane::Class* const* parameterClasses, int count)
{
    if (target == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("target"));
    if (method == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("method"));
    // The count is tested before any parameter is read, which keeps the index in range. A method
    // with 1 parameter checked against 2 classes fails here, and the loop never runs.
    bool fits = !method->IsStatic() && method->GetParameterCount() == count;
    for (int i = 0; fits && i < count; ++i)
        fits = !method->parameters[static_cast<size_t>(i)].Resolve().IsByReference() &&
               corvane::ParameterAccepts(method->parameters[static_cast<size_t>(i)].Resolve(), parameterClasses[i]);
    if (!fits)
        RaiseEventArgumentError(std::string("Method ") + method->name + " does not fit the callback " +
                                callbackClass.GetFullName());
    return System::MulticastDelegate::New(callbackClass, target, *method);
}

CORVANE_DEFINE_CLASS(EventListenerCallBase, KestrumEngineAssembly, "KestrumEngine.Events", "EventListenerCallBase",
                     corvane::kClassPublic | corvane::kClassAbstract)
}
