/*
 * Creates the exception for a missing engine reference with its fixed message and registers the
 * class with the script runtime.
 */
#include "ScriptAPI/Logging/ReferenceMissingException.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
// Used for every object that New makes, since no overload takes a message.
constexpr char kDefaultMessage[] = "A reference the engine needs is missing.";
}

ReferenceMissingException* ReferenceMissingException::New()
{
    auto* exception =
        static_cast<ReferenceMissingException*>(corvane::NewObject(corvane::ClassOf<ReferenceMissingException>()));
    exception->SetMessage(corvane::String::New(kDefaultMessage));
    return exception;
}

CORVANE_DEFINE_CLASS(ReferenceMissingException, KestrumEngineAssembly, "KestrumEngine", "ReferenceMissingException",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED("New", &ReferenceMissingException::New))
}
