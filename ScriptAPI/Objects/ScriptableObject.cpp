/*
 * Creates script assets by forwarding to engine calls that are found by their signature text. Both
 * type-based CreateInstance forms in the header end in CreateInstanceFromType, and the template
 * form adds a strict cast to its result.
 */
#include "ScriptAPI/Objects/ScriptableObject.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
// Works on an instance that already exists, whereas the static forms hand back the object the
// engine returns.
void ScriptableObject::Internal_CreateScriptableObject()
{
    KS_INTERNAL_CALL("KestrumEngine.ScriptableObject::Internal_CreateScriptableObject(KestrumEngine.ScriptableObject)",
                     void(ScriptableObject*))
    (this);
}

ScriptableObject* ScriptableObject::CreateInstance(corvane::String* className)
{
    return KS_INTERNAL_CALL("KestrumEngine.ScriptableObject::CreateInstance(System.String)",
                            ScriptableObject * (corvane::String*))(className);
}

ScriptableObject* ScriptableObject::CreateInstanceFromType(System::Type* type)
{
    return KS_INTERNAL_CALL("KestrumEngine.ScriptableObject::CreateInstanceFromType(System.Type)",
                            ScriptableObject * (System::Type*))(type);
}
}

using KestrumEngine::ScriptableObject;

// CreateInstance is overloaded, so the casts pick which function each of the two entries with that
// name registers.
CORVANE_DEFINE_CLASS(
    KestrumEngine::ScriptableObject, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "ScriptableObject",
    corvane::kClassPublic | corvane::kClassSerializable, CORVANE_METHOD(Internal_CreateScriptableObject),
    CORVANE_METHOD_NAMED("CreateInstance",
                         static_cast<ScriptableObject* (*)(corvane::String*)>(&ScriptableObject::CreateInstance)),
    CORVANE_METHOD_NAMED("CreateInstance",
                         static_cast<ScriptableObject* (*)(System::Type*)>(&ScriptableObject::CreateInstance)),
    CORVANE_METHOD(CreateInstanceFromType))
