/*
 * Checks that a box may be read as the wanted class before its bytes are used, raising otherwise.
 */
#include "ScriptAPI/Generics/ValueCasts.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Metadata.h"

namespace KestrumEngine::detail
{
namespace
{
// An enumeration's underlying integer class; any other class is itself.
const corvane::Class& UnderlyingClass(const corvane::Class& klass)
{
    return klass.IsEnum() ? *klass.GetElementClass() : klass;
}
}

void RequireUnboxable(corvane::Object* value, const corvane::Class& wanted)
{
    if (value == nullptr)
        corvane::Raise(nullptr);
    const corvane::Class& actual = value->GetClass();
    if (&actual == &wanted)
        return;
    // An int32 box passes for an enumeration over int32, as do two enumerations with the same
    // underlying type; int32 against int64 fails.
    const bool enumerationPair = (actual.IsEnum() || wanted.IsEnum()) && actual.IsValueType() &&
                                 &UnderlyingClass(actual) == &UnderlyingClass(wanted);
    if (!enumerationPair)
        RaiseInvalidCast(actual, wanted);
}
}
