/*
 * Builds KestrumException objects: the shorter factories fill in the missing arguments and pass on
 * to the longest one, which allocates the object and sets message, inner exception and HResult.
 */
#include "ScriptAPI/Logging/KestrumException.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
constexpr char kDefaultExceptionMessage[] = "A KestrumEngine error occurred.";
}

KestrumException* KestrumException::New()
{
    return New(corvane::String::New(kDefaultExceptionMessage));
}

KestrumException* KestrumException::New(corvane::String* message)
{
    return New(message, nullptr);
}

// Stores both arguments as given; the shorter overloads arrive with a null innerException, meaning
// no cause.
KestrumException* KestrumException::New(corvane::String* message, System::Exception* innerException)
{
    auto* exception = static_cast<KestrumException*>(corvane::NewObject(corvane::ClassOf<KestrumException>()));
    exception->SetMessage(message);
    exception->SetInnerException(innerException);
    exception->set_HResult(kHResult);
    return exception;
}

CORVANE_DEFINE_CLASS(KestrumException, KestrumEngineAssembly, "KestrumEngine", "KestrumException",
                     corvane::kClassPublic | corvane::kClassSerializable)
}
