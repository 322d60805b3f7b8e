/*
 * Forwards the clip length query to the engine and registers Motion and the sealed AnimationClip
 * with the scripting runtime; no length is computed or cached on this side.
 */
#include "ScriptAPI/Animation/AnimationClip.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
float AnimationClip::get_length()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationClip::get_length()", float(AnimationClip*))(this);
}

CORVANE_DEFINE_CLASS(Motion, KestrumEngineAssembly, "KestrumEngine", "Motion", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(AnimationClip, KestrumEngineAssembly, "KestrumEngine", "AnimationClip",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_length))
}
