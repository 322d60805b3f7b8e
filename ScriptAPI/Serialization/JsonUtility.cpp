/*
 * Converts script objects to JSON text and back by way of two engine natives. The shorter
 * overloads in the header end up in the two functions defined here, so they share one path into
 * the engine.
 */
#include "ScriptAPI/Serialization/JsonUtility.h"

#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
corvane::String* JsonUtility::ToJson(corvane::Object* object, bool prettyPrint)
{
    // The native takes the flag as a 32-bit value.
    return KS_INTERNAL_CALL("KestrumEngine.JsonUtility::ToJson(System.Object,System.Boolean)",
                            corvane::String * (corvane::Object*, int32_t))(object, prettyPrint ? 1 : 0);
}

// Returns a plain object, so callers cast or unbox it themselves, as the template overload does.
corvane::Object* JsonUtility::FromJson(corvane::String* json, System::Type* type)
{
    return KS_INTERNAL_CALL("KestrumEngine.JsonUtility::FromJson(System.String,System.Type)",
                            corvane::Object * (corvane::String*, System::Type*))(json, type);
}
}

// Abstract and sealed together make a static class. The casts choose between overloads, whose bare
// names would be ambiguous.
CORVANE_DEFINE_CLASS(
    KestrumEngine::JsonUtility, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "JsonUtility",
    corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
    CORVANE_METHOD_NAMED(
        "ToJson", static_cast<corvane::String* (*)(corvane::Object*, bool)>(&KestrumEngine::JsonUtility::ToJson)),
    CORVANE_METHOD_NAMED("ToJson",
                         static_cast<corvane::String* (*)(corvane::Object*)>(&KestrumEngine::JsonUtility::ToJson)),
    CORVANE_METHOD_NAMED("FromJson", static_cast<corvane::Object* (*)(corvane::String*, System::Type*)>(
                                         &KestrumEngine::JsonUtility::FromJson)))
