/*
 * Holds the untemplated half of the header's casts: the class test and the invalid-cast raise,
 * plus the type-object lookup behind TypeOf.
 */
#include "ScriptAPI/Objects/ObjectConversions.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/TypeObject.h"

#include <string>

namespace KestrumEngine
{
System::Type* TypeOfClass(const corvane::Class& klass)
{
    return System::Type::From(klass);
}
}

namespace KestrumEngine::detail
{
namespace
{
std::string FullName(const corvane::Class& klass)
{
    const std::string space = klass.GetNamespace();
    // A class without a namespace is named alone, so no message shows a leading dot.
    return space.empty() ? std::string(klass.GetName()) : space + "." + klass.GetName();
}
}

bool IsInstanceOf(const corvane::Object* object, const corvane::Class& klass)
{
    // Reads the object's class at once, so callers must rule out null first, as both casts do.
    return &object->GetClass() == &klass || object->GetClass().IsSubclassOf(klass, true);
}

void RaiseInvalidCast(const corvane::Class& actual, const corvane::Class& wanted)
{
    const std::string message =
        "Unable to cast object of type '" + FullName(actual) + "' to type '" + FullName(wanted) + "'.";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException", message.c_str());
}
}
