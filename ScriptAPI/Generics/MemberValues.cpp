/*
 * Reads a member through reflection, choosing the lookup by kind, and returns the result as an
 * object for the typed template to convert.
 */
#include "ScriptAPI/Generics/MemberValues.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"

namespace KestrumEngine::detail
{
namespace
{
// A member that was not found is used as the script code uses it: through a null reference.
template<class Member>
Member* Found(Member* member)
{
    if (member == nullptr)
        corvane::Raise(nullptr);
    return member;
}
}

corvane::Object* GetMemberValueBoxed(corvane::Object* target, corvane::String* name, MemberValueKind kind)
{
    if (target == nullptr)
        corvane::Raise(nullptr);
    // The search starts from the target's runtime class, whatever type the caller holds it as.
    System::Type* type = TypeOfClass(target->GetClass());
    switch (kind)
    {
    case MemberValueKind::Field: return Found(type->GetField(name))->GetValue(target);
    case MemberValueKind::Property: return Found(type->GetProperty(name))->GetValue(target, nullptr);
    case MemberValueKind::Method:
        // The empty type array selects the overload without parameters, so other overloads of the
        // name do not matter.
        return Found(type->GetMethod(name, corvane::Array<System::Type*>::New(0)))->Invoke(target, nullptr);
    }
    return nullptr;
}
}
