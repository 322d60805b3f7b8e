#include "ScriptAPI/Resources/Resources.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
KestrumEngine::Object* Resources::Load(corvane::String* path, System::Type* type)
{
    return KS_INTERNAL_CALL("KestrumEngine.Resources::Load(System.String,System.Type)",
                            KestrumEngine::Object * (corvane::String*, System::Type*))(path, type);
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::Resources, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Resources",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD_NAMED("Load",
                                          static_cast<KestrumEngine::Object* (*)(corvane::String*, System::Type*)>(
                                              &KestrumEngine::Resources::Load)))
