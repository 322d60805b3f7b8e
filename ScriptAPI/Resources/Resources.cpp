/*
 * Passes resource lookups, unloading and text asset reads to engine functions named by signature
 * text. The one-argument and templated Load forms supply a type and end in the two-argument Load
 * here.
 */
#include "ScriptAPI/Resources/Resources.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
KestrumEngine::Object* Resources::Load(corvane::String* path, System::Type* type)
{
    // Inside this class a bare Object would mean the base class corvane::Object, so the engine's
    // Object is written with its namespace.
    return KS_INTERNAL_CALL("KestrumEngine.Resources::Load(System.String,System.Type)",
                            KestrumEngine::Object * (corvane::String*, System::Type*))(path, type);
}

corvane::ArrayBase* Resources::FindObjectsOfTypeAll(System::Type* type)
{
    return KS_INTERNAL_CALL("KestrumEngine.Resources::FindObjectsOfTypeAll(System.Type)",
                            corvane::ArrayBase * (System::Type*))(type);
}

// Returns before the work need be complete; the caller follows it through the returned operation.
AsyncOperation* Resources::UnloadUnusedAssets()
{
    return KS_INTERNAL_CALL("KestrumEngine.Resources::UnloadUnusedAssets()", AsyncOperation * ())();
}

corvane::String* TextAsset::get_text()
{
    return KS_INTERNAL_CALL("KestrumEngine.TextAsset::get_text()", corvane::String * (TextAsset*))(this);
}

corvane::Array<uint8_t>* TextAsset::get_bytes()
{
    return KS_INTERNAL_CALL("KestrumEngine.TextAsset::get_bytes()", corvane::Array<uint8_t> * (TextAsset*))(this);
}
}

// Abstract together with sealed is how .NET metadata marks a static class. Load is overloaded, so
// each entry needs a cast to pick one function; the templated Load is not registered.
CORVANE_DEFINE_CLASS(
    KestrumEngine::Resources, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Resources",
    corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
    CORVANE_METHOD_NAMED("Load", static_cast<KestrumEngine::Object* (*)(corvane::String*, System::Type*)>(
                                     &KestrumEngine::Resources::Load)),
    CORVANE_METHOD_NAMED("Load",
                         static_cast<KestrumEngine::Object* (*)(corvane::String*)>(&KestrumEngine::Resources::Load)),
    CORVANE_METHOD(FindObjectsOfTypeAll), CORVANE_METHOD(UnloadUnusedAssets))
CORVANE_DEFINE_CLASS(KestrumEngine::TextAsset, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "TextAsset",
                     corvane::kClassPublic, CORVANE_METHOD(get_text), CORVANE_METHOD(get_bytes),
                     CORVANE_METHOD(ToString))
