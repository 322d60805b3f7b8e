/*
 * Lets the engine step an enumerator and call a method by name on any object. Stepping goes
 * through the interface's MoveNext and hands its result back through a raw address, while a named
 * call goes through reflection on the target's own class. Both check their pointers first and
 * raise instead of using a null one.
 */
#include "ScriptAPI/Coroutines/SetupCoroutine.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/MemberLookup.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cstdint>

namespace KestrumEngine
{
// The header spells the flags as a plain number; this stops the build if it ever differs from the
// named flags.
static_assert(kInvokeMemberFlags == (corvane::kBindingInstance | corvane::kBindingPublic | corvane::kBindingNonPublic |
                                     corvane::kBindingInvokeMethod));

void SetupCoroutine::InvokeMoveNext(corvane::Object* enumerator, void* returnValueAddress)
{
    if (returnValueAddress == nullptr)
    {
        auto* exception = static_cast<System::ArgumentException*>(corvane::CreateException(
            corvane::CoreLibrary().GetImage(), "System", "ArgumentException", "The result address is zero."));
        exception->SetParamName(corvane::String::New("returnValueAddress"));
        corvane::Raise(exception);
    }
    if (enumerator == nullptr)
        corvane::Raise(nullptr);
    // Looked up once on the interface, not on the enumerator's class, so one cached method serves
    // every enumerator.
    static const corvane::Method* const moveNext =
        corvane::ClassOf<System::Collections::IEnumerator>().FindMethod("MoveNext", 0);
    // The result lands in a local first, so the caller's byte is written only after MoveNext has
    // returned; if it raises, the byte keeps its old value.
    bool moved = false;
    corvane::InvokeMethod(*moveNext, enumerator, nullptr, &moved);
    *static_cast<uint8_t*>(returnValueAddress) = moved ? 1 : 0;
}

corvane::Object* SetupCoroutine::InvokeMember(corvane::Object* target, corvane::String* name, corvane::Object* value)
{
    if (target == nullptr)
        corvane::Raise(nullptr);
    corvane::Array<corvane::Object*>* arguments = nullptr;
    // A null value means no argument at all, so a null cannot be passed on to a method that takes
    // one parameter.
    if (value != nullptr)
    {
        arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = value;
    }
    auto* type = static_cast<System::Type*>(corvane::GetTypeObject(target->GetClass()));
    return type->InvokeMember(name, kInvokeMemberFlags, nullptr, target, arguments);
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::SetupCoroutine, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "SetupCoroutine", corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(InvokeMoveNext),
                     CORVANE_METHOD(InvokeMember))
