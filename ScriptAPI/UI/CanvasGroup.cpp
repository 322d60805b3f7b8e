#include "ScriptAPI/UI/CanvasGroup.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
float CanvasGroup::get_alpha()
{
    return KS_INTERNAL_CALL("KestrumEngine.CanvasGroup::get_alpha", float(CanvasGroup*))(this);
}

void CanvasGroup::set_alpha(float value)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasGroup::set_alpha", void(CanvasGroup*, float))(this, value);
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::CanvasGroup, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "CanvasGroup",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_alpha),
                     CORVANE_METHOD(set_alpha))
