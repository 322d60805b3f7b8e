#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// What the engine calls to step coroutine enumerators and to call methods by name; game code does
// not call it.
class SetupCoroutine : public corvane::Object
{
    CORVANE_CLASS(SetupCoroutine, corvane::Object)
    // Steps the enumerator and stores the MoveNext result as one byte (1 or 0) at the address.
    static void InvokeMoveNext(corvane::Object* enumerator, void* returnValueAddress);
    // Calls the named instance method of the target, of any visibility, with the value as its one
    // argument, or without arguments when the value is null.
    static corvane::Object* InvokeMember(corvane::Object* target, corvane::String* name, corvane::Object* value);
};

// The reflection flags of InvokeMember: instance, public, non-public and invoke-method.
inline constexpr int32_t kInvokeMemberFlags = 308;
}
