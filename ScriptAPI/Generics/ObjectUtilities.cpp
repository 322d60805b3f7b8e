#include "ScriptAPI/Generics/ObjectUtilities.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"

#include <string>

namespace KestrumEngine::detail
{
void RaiseEventDataTypeMismatch(const corvane::Class& actual, const corvane::Class& wanted)
{
    const std::string message = std::string("Event data of type '") + actual.GetFullName() +
                                "' cannot be used where '" + wanted.GetFullName() + "' is expected.";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
}

void RequireReceiver(const void* receiver)
{
    if (receiver == nullptr)
        corvane::Raise(nullptr);
}
}
